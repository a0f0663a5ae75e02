#pragma once

#include "battle/linkage/effects/BuffEffect.h"

// A buff for the owner, carried by couriers to the friends in the domain by the higher variants;
// while it lasts, a final-ability cast of the buffed unit may refund part of its energy cost.
class OmenOfLight : BuffEffect {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Watch(const UpdateFrame& frame);
};
