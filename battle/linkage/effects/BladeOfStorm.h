#pragma once

#include "battle/linkage/effects/BuffEffect.h"

// A buff for the owner, sent by couriers to the friends in the domain by the strongest variant;
// while it lasts, each basic attack of the buffed unit launches a flying blade.
class BladeOfStorm : BuffEffect {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Watch(const UpdateFrame& frame);
};
