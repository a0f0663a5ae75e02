/*
 * Keeps the two static target tables through a battle: emptied on entry and reset, disposed on
 * exit, and rebuilt from one query per side in unpaused steps. Each step then has
 * PathfindingSystem write its recorded paths into a command buffer.
 */
#include "battle/world/AfterBeginSimulationSystem.h"

#include "battle/world/BattleFlags.h"
#include "battle/world/PathArea.h"
#include "battle/world/PathfindingSystem.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/World.h"

void AfterBeginSimulationSystem::OnCreate() {
    m_friendTargetQuery = DeclareQuery(ValidTargetTable::Query<FriendForcesTag>());
    m_enemyTargetQuery = DeclareQuery(ValidTargetTable::Query<EnemyForcesTag>());
}

void AfterBeginSimulationSystem::OnEnterGame(EGameMode) {
    // The grid is copied once per battle. With no PathArea the earlier copy stays; a default one
    // has gridCount 0, which keeps OnStep from rebuilding.
    if (const PathArea* pathArea = PathArea::Instance())
        m_colliderArea = pathArea->m_colliderArea;
    s_validTargetTables.friends.Clear();
    s_validTargetTables.enemies.Clear();
}

void AfterBeginSimulationSystem::OnExitGame() {
    s_validTargetTables.friends.Dispose();
    s_validTargetTables.enemies.Dispose();
}

void AfterBeginSimulationSystem::OnResetGame() {
    s_validTargetTables.friends.Clear();
    s_validTargetTables.enemies.Clear();
}

void AfterBeginSimulationSystem::OnStep(float) {
    if (!BattleFlags::GamePaused() && m_colliderArea.gridCount > 0) {
        s_validTargetTables.friends.Rebuild(m_friendTargetQuery, GetJobs(), m_colliderArea);
        s_validTargetTables.enemies.Rebuild(m_enemyTargetQuery, GetJobs(), m_colliderArea);
    }
    // The exists-path upkeep runs in every battle frame, paused or not.
    if (auto* pathfinding = GetWorld().GetExistingSystem<PathfindingSystem>()) {
        auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
        pathfinding->AddRecordedPaths(ecbSystem->CreateCommandBuffer());
        // Handed over once the buffer has been filled, so that its playback can wait for this
        // system's jobs.
        ecbSystem->AddProducer(Dependency());
    }
}
