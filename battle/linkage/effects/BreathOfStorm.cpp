#include "battle/linkage/effects/BreathOfStorm.h"

#include "battle/linkage/LinkageEffectFactory.h"

void BreathOfStorm::Register() {}
