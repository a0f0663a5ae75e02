#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// A vortex on the domain that pulls enemies in along a spiral and keeps damaging them; the strongest
// variant strikes once more when it ends.
class BreathOfStorm : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    // The vortex as recorded, null when its template is unknown.
    static Entity Fire(const EffectFrame& frame);
};
