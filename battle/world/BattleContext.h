#pragma once

#include "battle/world/ValidTargetTables.h"
#include "platform/ecs/Math.h"

// The event hub's per-frame state that the battle world reads. The hub (AfterBeginSimulationSystem)
// owns and writes it and exposes it under its own names; it lives here because the battle world sits
// below the hub.
struct BattleContext {
    // This frame's target tables (those of the last unpaused frame while paused).
    static inline ValidTargetTables s_validTargetTables;
    // Power-saver mode, set by the interpreted code: the bar and animation views stop.
    static inline bool s_inSuperPowerSaver = false;
    // The in-screen rectangle in world units (left, top, right, bottom) and 1 / its height, rewritten by
    // the end-of-frame upkeep; zero before the first battle update.
    static inline Ecs::Math::float4 s_inOfScreenRect;
    static inline float s_invInOfScreenHeight = 0.0f;
};
