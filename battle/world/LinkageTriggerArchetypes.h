#pragma once

#include "platform/ecs/TypeSet.h"

// The archetypes of burst and slash trigger entities, valid once the linkage effect system has been
// created. The system builds them and exposes them under its own names; they live here because the
// event hub and the action consumers, below the linkage, create triggers from them.
struct LinkageTriggerArchetypes {
    // Bursts are tested by their point, slashes by their placed shape.
    static inline Ecs::Archetype s_burstEffectArchetype;
    static inline Ecs::Archetype s_slashEffectArchetype;

    static void Build();
};
