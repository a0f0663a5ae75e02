#pragma once

#include "battle/linkage/effects/BuffEffect.h"

// A buff for the owner, carried by couriers to the friends in the domain by the higher variants;
// when it ends normally a vortex stands where the unit was, which in the pulling form travels, pulls, and
// hits harder for every attack the unit blocks.
class StormOfStrikeBack : BuffEffect {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Watch(const UpdateFrame& frame);
    static void Release(const UpdateFrame& frame);
    static void Strengthen(const UpdateFrame& frame);
};
