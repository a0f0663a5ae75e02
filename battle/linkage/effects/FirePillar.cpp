#include "battle/linkage/effects/FirePillar.h"

#include "battle/linkage/LinkageEffectFactory.h"

void FirePillar::Register() {}
