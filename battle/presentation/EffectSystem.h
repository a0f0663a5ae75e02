#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/EventComponents.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Query.h"

// The battle's visual effects: pooled entities instantiated from the effect templates, one pool per
// effect id. The event hub spawns and recycles them on the main thread; each frame this system advances
// their flipbooks and asks, through the next frame's commands, for the return of every effect that ended.
class EffectSystem final : public BattleSystem, public IListenerSystem {
public:
    EffectSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<WorldRenderSystemGroup>(); }

    // A pooled (enabled again) or new effect of the id, still carrying the values of its last use; null
    // when no template has the id, which is logged once per id and battle.
    Ecs::Entity Spawn(int32_t id);
    // The requested effect, set up from the request; null when its id names no template.
    Ecs::Entity Spawn(const SpawnEffectEvent& request);
    // Disables the effect at once and pools it under its id. An effect already pooled, or gone, is left.
    void Recycle(Ecs::Entity entity);

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    // Pools every live effect; the pools stay.
    void OnResetGame() override;

    // Effect id to its pool, from battle entry to exit.
    static inline std::unordered_map<int32_t, SimpleEntityRecycler> s_effectRecyclers;

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    static SimpleEntityRecycler& Pool(int32_t id);

    Ecs::Archetype m_recycleArchetype;
    Ecs::Query m_flipbookQuery;
    Ecs::Query m_cycleQuery;
    std::unordered_set<int32_t> m_missingTemplates;
};
