#pragma once

// The BurningEnchant linkage effects.
class BurningEnchant {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
