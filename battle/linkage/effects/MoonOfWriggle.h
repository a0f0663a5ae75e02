#pragma once

// The MoonOfWriggle linkage effects.
class MoonOfWriggle {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
