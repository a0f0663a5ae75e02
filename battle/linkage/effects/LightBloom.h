#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// A blast whose damage comes from the element rate alone; the stronger variants restore energy to the
// owner, the strongest also to the friends around.
class LightBloom : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Fire(const EffectFrame& frame);
};
