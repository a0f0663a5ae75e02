#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/TypeSet.h"

class AbilityUpdateSystem;

// Buff timers and effects.
class BuffUpdateSystem final : public BattleSystem {
public:
    BuffUpdateSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<CoreSystemGroup>().After<AbilityUpdateSystem>();
    }

    // A buff's effect-holder entity: a position and LivingProof.
    static inline Ecs::Archetype s_livingProofArchetype;

protected:
    void OnCreate() override;
};
