/*
 * Takes the village's grid and obstacles once, on entering a game, and hands them each step with
 * three queries to the battle collision's village pass. Leaving or resetting the game drops them,
 * which idles the system until the next OnEnterGame.
 */
#include "battle/world/VillageColliderSystem.h"

#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"

void VillageColliderSystem::OnCreate() {
    const auto colliders = Ecs::QueryDesc().All<Ecs::Translation, ColliderComp, VillageTag>();
    m_colliderQuery = DeclareQuery(colliders);
    m_dynamicQuery = DeclareQuery(Ecs::QueryDesc(colliders).All<PathInterpretState, MovementComp>());
    m_staticQuery = DeclareQuery(Ecs::QueryDesc(colliders).All<EulerAngle2D, MovementComp>());
}

void VillageColliderSystem::OnEnterGame(EGameMode) {
    if (const VillageCollider* village = VillageCollider::Instance()) {
        m_area = village->m_area;
        m_obstacleArr = village->m_ecsObstacleArr;
    } else {
        m_area = {};
        m_obstacleArr = {};
    }
}

void VillageColliderSystem::Release() {
    m_frame.Release();
    m_area = {};
    m_obstacleArr = {};
}

void VillageColliderSystem::OnStep(float) {
    // The area has no cells after Release or when the scene had no village collider.
    if (m_area.gridCount == 0)
        return;
    ColliderSystem::CollideVillage(GetJobs(), m_area, m_obstacleArr, m_colliderQuery, m_dynamicQuery,
                                   m_staticQuery, m_frame);
}
