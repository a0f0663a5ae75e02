#include "battle/linkage/effects/ToughGuard.h"

#include "battle/linkage/LinkageEffectFactory.h"

void ToughGuard::Register() {}
