#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// The summon's hits deal extra element damage alone; variant 5 also puts buff i0 on the units hit.
class CorrodeEnchant : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Enchant(const EffectFrame& frame);
};
