#include "battle/linkage/effects/DefendOfWater.h"

#include "battle/linkage/LinkageEffectFactory.h"

void DefendOfWater::Register() {}
