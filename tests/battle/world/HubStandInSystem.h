#pragma once

#include "battle/world/BattleContext.h"
#include "battle/world/PathArea.h"
#include "battle/world/PathfindingSystem.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineSystems.h"
#include "platform/ecs/System.h"
#include "platform/ecs/World.h"

// What the battle world relies on of the event hub, in the hub's place, for tests of the battle world's
// systems without the hub above: the frame's target tables and the upkeep of the path records.
class HubStandInSystem final : public Ecs::System {
public:
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>().First().After<Ecs::FixedStepGroup>().AlwaysUpdate();
    }

protected:
    void OnCreate() override {
        m_friends = DeclareQuery(ValidTargetTable::Query<FriendForcesTag>());
        m_enemies = DeclareQuery(ValidTargetTable::Query<EnemyForcesTag>());
    }
    void OnUpdate() override {
        auto* pathfinding = GetWorld().GetExistingSystem<PathfindingSystem>();
        const int recorded = pathfinding
                                 ? pathfinding->CollectRecordedPaths(
                                       GetWorld()
                                           .GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()
                                           ->CreateCommandBuffer())
                                 : 0;
        if (const PathArea* area = PathArea::Instance()) {
            // The recorded paths' serial adds, in stints beside the tables' jobs.
            const auto addPaths = [pathfinding](Ecs::FunctionRef<bool()> othersDone) {
                pathfinding->AddCollectedPaths(othersDone);
            };
            const ValidTargetTable::Beside beside(addPaths);
            BattleContext::s_validTargetTables.Rebuild(m_friends, m_enemies, GetJobs(), area->m_colliderArea,
                                                       recorded > 0 ? &beside : nullptr);
        }
        if (recorded > 0)
            pathfinding->AddCollectedPaths([] { return false; });
    }
    void OnDestroy() override {
        BattleContext::s_validTargetTables.friends.Dispose();
        BattleContext::s_validTargetTables.enemies.Dispose();
    }

private:
    Ecs::Query m_friends;
    Ecs::Query m_enemies;
};
