#pragma once

// The ShadowOfViolent linkage effects.
class ShadowOfViolent {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();
};
