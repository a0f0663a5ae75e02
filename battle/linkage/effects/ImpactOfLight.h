#pragma once

// The ImpactOfLight linkage effects.
class ImpactOfLight {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
