#include "battle/linkage/effects/ShadowOfViolent.h"

#include "battle/linkage/LinkageEffectFactory.h"

void ShadowOfViolent::Register() {}
