#pragma once

// The StormOfStrikeBack linkage effects.
class StormOfStrikeBack {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
