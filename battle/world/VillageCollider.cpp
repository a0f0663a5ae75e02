/*
 * Makes the waking collider the scene's instance, with its grid and a persistent copy of its
 * obstacles. OnDestroy and the destructor share one Release, so its steps must bear running twice.
 */
#include "battle/world/VillageCollider.h"

#include <span>

#include "platform/engine/Transform.h"

VillageCollider::~VillageCollider() {
    Release();
}

void VillageCollider::Awake() {
    if (hotfix_Awake) {
        hotfix_Awake.Invoke<void>(this);
        return;
    }
    s_instance = this;
    const Engine::Vector3 position = GetTransform()->Position();
    m_area = OffsetArea(m_gridSize, m_realScale, Ecs::Math::float2(position.x, position.y));
    if (m_obstacleList) {
        m_ecsObstacleArr.Dispose();
        m_ecsObstacleArr = Ecs::NativeArray<ObstacleData>(std::span<const ObstacleData>(*m_obstacleList),
                                                          Ecs::Allocator::Persistent);
    }
}

void VillageCollider::OnDestroy() {
    if (hotfix_OnDestroy) {
        hotfix_OnDestroy.Invoke<void>(this);
        return;
    }
    Release();
}

// A destroyed collider is no longer the scene's: systems entering a game later find none.
void VillageCollider::Release() {
    // Another collider may have woken since and taken the slot, so this one clears it only while
    // still holding it.
    if (s_instance == this)
        s_instance = nullptr;
    m_ecsObstacleArr.Dispose();
}
