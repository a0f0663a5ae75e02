#pragma once

// The BladeOfStorm linkage effects.
class BladeOfStorm {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
