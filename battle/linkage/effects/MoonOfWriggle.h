#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// A fan of spinning moons flies outward from the trigger's owner, laid out around the heading toward the
// trigger, and damages the enemies they meet. The three variants differ only in their data.
class MoonOfWriggle : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Fire(const EffectFrame& frame);
};
