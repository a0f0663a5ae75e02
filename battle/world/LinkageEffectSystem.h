#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/TypeSet.h"

// Elemental linkage domains and triggers.
class LinkageEffectSystem final : public BattleSystem {
public:
    LinkageEffectSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<LinkageEffectSystemGroup>().First(); }

    // The trigger entities the domains test in the next frame: bursts by their point, slashes by their
    // placed shape.
    static inline Ecs::Archetype s_burstEffectArchetype;
    static inline Ecs::Archetype s_slashEffectArchetype;

protected:
    void OnCreate() override;
};
