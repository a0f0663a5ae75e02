#include "battle/linkage/effects/CorrodeEnchant.h"

#include "battle/linkage/LinkageEffectFactory.h"

void CorrodeEnchant::Register() {}
