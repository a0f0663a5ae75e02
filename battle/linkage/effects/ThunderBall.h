#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// A ball of lightning rolls from the trigger in a random direction and strikes the enemies around it at
// intervals; variant 5 also throws lightning beams from the ball in random directions while it lives.
class ThunderBall : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    // The ball, as recorded; null when its template is unknown.
    static Entity Ball(const EffectFrame& frame);
    static void Beams(const UpdateFrame& frame);
};
