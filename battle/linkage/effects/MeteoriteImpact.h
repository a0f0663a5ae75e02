#pragma once

// The MeteoriteImpact linkage effects.
class MeteoriteImpact {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
