#pragma once

// The DarkRing linkage effects.
class DarkRing {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
