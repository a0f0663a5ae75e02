#pragma once

// The BreathOfWaterMoon linkage effects.
class BreathOfWaterMoon {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
