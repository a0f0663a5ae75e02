#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/TypeSet.h"

// Owns the pool of the drops lying on the battlefield, which the end-of-frame upkeep makes; a reset
// takes every drop back into it. A drop is neither moved nor picked up here, so nothing per frame.
class DropSystem final : public BattleSystem, public IListenerSystem {
public:
    // Items and resources alike, from battle entry to exit.
    static inline SimpleEntityRecycler s_dropRecycler;

    DropSystem() : BattleSystem({.needsInGame = false, .stopsWhilePaused = false, .time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<WorldRenderSystemGroup>(); }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    // Pools every drop on the field without its data component: items first, each kind from its last
    // queried drop to its first.
    void OnResetGame() override;

protected:
    void OnCreate() override;

private:
    template <class Data>
    void PoolDrops(const Ecs::Query& drops);

    Ecs::Query m_itemQuery;
    Ecs::Query m_resourceQuery;
};
