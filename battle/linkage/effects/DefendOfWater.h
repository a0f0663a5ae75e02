#pragma once

// The DefendOfWater linkage effects.
class DefendOfWater {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
