#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/TypeSet.h"

class AbilityUpdateSystem;

// Ticks every buff of every unit once a frame: fires it on time, counts its control effects, ends it
// and, at the tick after, undoes what it added. A second pass strips the buffs of units that died.
// Both passes run in parallel, each unit on one thread writing only its own components.
class BuffUpdateSystem final : public BattleSystem {
public:
    BuffUpdateSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<CoreSystemGroup>().After<AbilityUpdateSystem>();
    }

    // A buff's effect-holder entity: a position and LivingProof.
    static inline Ecs::Archetype s_livingProofArchetype;

    void UpdateBuff_Alive(float deltaTime, Ecs::CommandBuffer::ParallelWriter& ecb);
    void UpdateBuff_Dead(float deltaTime, Ecs::CommandBuffer::ParallelWriter& ecb);

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Ecs::Query m_aliveQuery;
    Ecs::Query m_deadQuery;
    uint32_t m_seed = 1;
};
