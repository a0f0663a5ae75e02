#pragma once

// The FirePillar linkage effects.
class FirePillar {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
