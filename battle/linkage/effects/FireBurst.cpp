#include "battle/linkage/effects/FireBurst.h"

#include "battle/linkage/LinkageEffectFactory.h"

void FireBurst::Register() {}
