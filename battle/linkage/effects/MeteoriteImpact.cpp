#include "battle/linkage/effects/MeteoriteImpact.h"

#include "battle/linkage/LinkageEffectFactory.h"

void MeteoriteImpact::Register() {}
