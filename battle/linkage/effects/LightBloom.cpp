#include "battle/linkage/effects/LightBloom.h"

#include "battle/linkage/LinkageEffectFactory.h"

void LightBloom::Register() {}
