#include "battle/linkage/effects/ThunderBall.h"

#include "battle/linkage/LinkageEffectFactory.h"

void ThunderBall::Register() {}
