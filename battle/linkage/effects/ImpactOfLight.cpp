#include "battle/linkage/effects/ImpactOfLight.h"

#include "battle/linkage/LinkageEffectFactory.h"

void ImpactOfLight::Register() {}
