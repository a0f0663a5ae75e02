#pragma once

#include "battle/linkage/effects/BuffEffect.h"

// A buff for the owner and, in the higher variants, the friends the trigger touches; while it lasts,
// the buffed unit strikes around itself at a fixed interval.
class DarkSublime : BuffEffect {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Watch(const UpdateFrame& frame);
};
