#pragma once

#include "battle/linkage/effects/BuffEffect.h"

// A buff of an effect value for the owner, carried by couriers to the friends in the domain by the
// higher variants; the watcher strikes around its unit once when the buff ends without interruption.
class DefendOfWater : BuffEffect {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Watch(const UpdateFrame& frame);
};
