#pragma once

#include "battle/linkage/effects/BuffEffect.h"

// A buff for the owner, carried by couriers to the friends in the domain by the higher variants;
// while it lasts, the buffed unit gains element damage of its own element sized by the firing block value.
class ToughGuard : BuffEffect {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Watch(const UpdateFrame& frame);
};
