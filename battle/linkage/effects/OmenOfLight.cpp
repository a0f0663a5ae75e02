#include "battle/linkage/effects/OmenOfLight.h"

#include "battle/linkage/LinkageEffectFactory.h"

void OmenOfLight::Register() {}
