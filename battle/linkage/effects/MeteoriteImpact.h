#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// A blast where the linkage fired; the strongest variant also leaves a burning zone that carries a new
// Area domain for as long as it stands.
class MeteoriteImpact : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Fire(const EffectFrame& frame);
};
