#include "battle/linkage/effects/MoonOfWriggle.h"

#include "battle/linkage/LinkageEffectFactory.h"

void MoonOfWriggle::Register() {}
