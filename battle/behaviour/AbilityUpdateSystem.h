#pragma once

#include "battle/world/BaseComponentData.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Query.h"

// The ability runtime, first of the core group: the spell handshake advances every casting unit's
// spell state in parallel, then one single-worker job runs every ability of every unit, unit after
// unit and each unit's abilities from the last to the first, with one command buffer and one shared
// random generator; then one more runs every equipped item's routine the same way, with its own.
class AbilityUpdateSystem final : public BattleSystem {
public:
    AbilityUpdateSystem() : BattleSystem({}) {}
    // The handshake is scheduled with or without casting units.
    static Ecs::Placement Place() { return Ecs::Placement::In<CoreSystemGroup>().First().AlwaysUpdate(); }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    void ScheduleSpellHandshake(float deltaTime);
    // The interrupt rule, the one-frame flags, the dispatch, removal and bookkeeping of one unit.
    static void Update(BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Entity e);
    // The routines of one unit's items and its item list's equip and unequip flags.
    static void UpdateItems(BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Entity e);
    Ecs::Query m_abilityQuery;
    Ecs::Query m_itemQuery;
    Ecs::Query m_eventQuery;
    Ecs::Query m_spellQuery;
};
