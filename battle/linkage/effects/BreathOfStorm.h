#pragma once

// The BreathOfStorm linkage effects.
class BreathOfStorm {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
