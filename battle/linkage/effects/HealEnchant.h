#pragma once

// The HealEnchant linkage effects.
class HealEnchant {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
