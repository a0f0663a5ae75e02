#include "battle/linkage/effects/HealEnchant.h"

#include "battle/linkage/LinkageEffectFactory.h"

void HealEnchant::Register() {}
