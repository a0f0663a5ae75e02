#pragma once

// The FireBurst linkage effects.
class FireBurst {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
