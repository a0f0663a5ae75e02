#pragma once

// The LightBloom linkage effects.
class LightBloom {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
