#pragma once

// The DarkSublime linkage effects.
class DarkSublime {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
