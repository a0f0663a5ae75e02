#include "battle/linkage/effects/BurningEnchant.h"

#include "battle/linkage/LinkageEffectFactory.h"

void BurningEnchant::Register() {}
