#include "battle/linkage/effects/BreathOfWaterMoon.h"

#include "battle/linkage/LinkageEffectFactory.h"

void BreathOfWaterMoon::Register() {}
