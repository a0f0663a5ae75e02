#include "battle/linkage/effects/DarkRing.h"

#include "battle/linkage/LinkageEffectFactory.h"

void DarkRing::Register() {}
