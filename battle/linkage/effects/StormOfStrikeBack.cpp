#include "battle/linkage/effects/StormOfStrikeBack.h"

#include "battle/linkage/LinkageEffectFactory.h"

void StormOfStrikeBack::Register() {}
