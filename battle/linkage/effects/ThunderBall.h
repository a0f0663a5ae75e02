#pragma once

// The ThunderBall linkage effects.
class ThunderBall {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
