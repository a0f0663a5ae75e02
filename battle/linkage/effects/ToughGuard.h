#pragma once

// The ToughGuard linkage effects.
class ToughGuard {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
