#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// With a chance, homing missiles fly from the trigger to the enemies around it, walking the list from a
// random start and wrapping, and damage them on arrival. The three variants differ only in their data.
class FireBurst : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Fire(const EffectFrame& frame);
};
