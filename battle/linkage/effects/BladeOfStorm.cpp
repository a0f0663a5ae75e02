#include "battle/linkage/effects/BladeOfStorm.h"

#include "battle/linkage/LinkageEffectFactory.h"

void BladeOfStorm::Register() {}
