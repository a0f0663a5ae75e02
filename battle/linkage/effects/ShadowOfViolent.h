#pragma once

#include "battle/linkage/effects/BuffEffect.h"

// A buff for the owner and, in the higher variants, the friends the trigger touches; while it
// lasts, a basic attack of the buffed unit may reset its own cooldown and restore energy.
class ShadowOfViolent : BuffEffect {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Watch(const UpdateFrame& frame);
};
