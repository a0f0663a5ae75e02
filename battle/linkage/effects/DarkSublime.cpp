#include "battle/linkage/effects/DarkSublime.h"

#include "battle/linkage/LinkageEffectFactory.h"

void DarkSublime::Register() {}
