#pragma once

// The CorrodeEnchant linkage effects.
class CorrodeEnchant {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
