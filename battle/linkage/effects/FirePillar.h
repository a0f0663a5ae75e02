#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// A pillar of fire strikes the opposing side around the trigger; from variant 3 on it also burns every unit
// it hits, and variant 5 leaves an updater that raises waves of four pillars moving outward along a cross.
class FirePillar : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

    // One pillar at `center` (f0, f1 rates, f2 radius, p0 effect) struck by `striker` with the frame's
    // property; with `burns`, each unit not missed gets buff i0 of (f3, f4) from the striker.
    static void Pillar(const Frame& frame, Entity striker, float2 center, bool burns);
    // The plain pillar at the trigger.
    static void Strike(const EffectFrame& frame);

private:
    static void Fire(const EffectFrame& frame);
    static void Waves(const UpdateFrame& frame);
};
