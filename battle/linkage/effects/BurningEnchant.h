#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// The summon's hits deal extra damage of the domain's element; from variant 3 on they also put buff i0 on
// the units hit, and variant 5 also strikes the enemies around the summon when it disappears.
class BurningEnchant : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Enchant(const EffectFrame& frame);
};
