#pragma once

#include "battle/linkage/effects/BuffEffect.h"

// A buff for the owner and, in the strongest variant, the friends the trigger touches; while it
// lasts, each final-ability cast of the buffed unit launches a flying wave that also debuffs.
class BreathOfWaterMoon : BuffEffect {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Watch(const UpdateFrame& frame);
};
