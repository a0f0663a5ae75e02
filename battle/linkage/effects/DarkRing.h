#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// A ring grows at the trigger along authored curves and pulses damage, and optionally a buff, on the
// units in its rim. The three variants differ only in their data.
class DarkRing : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Ring(const EffectFrame& frame);
    static void Pulse(const UpdateFrame& frame);
    // The curve of `curveId`; empty (logged once per id) when the curve map lacks it.
    static Ecs::BlobRef<BlobCurveData> Curve(const UpdateFrame& frame, int32_t curveId);
};
