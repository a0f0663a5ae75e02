#pragma once

// The OmenOfLight linkage effects.
class OmenOfLight {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
