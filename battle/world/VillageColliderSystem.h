#pragma once

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/ColliderSystem.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/VillageCollider.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/Query.h"

// Keeps village walkers apart, off the village obstacles and inside the village, over the grid of the
// scene's `VillageCollider`, with the battle collision's passes. Without a village collider in the
// scene it stays idle.
class VillageColliderSystem final : public BattleSystem, public IListenerSystem {
public:
    VillageColliderSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<PhysicsSystemGroup>().After<ColliderSystem>(); }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override { Release(); }
    void OnResetGame() override { Release(); }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    void Release();

    OffsetArea m_area;
    // The village collider's own array, held without owning it.
    Ecs::NativeArray<VillageCollider::ObstacleData> m_obstacleArr;
    ColliderSystem::ColliderFrame m_frame;
    Ecs::Query m_colliderQuery;
    Ecs::Query m_dynamicQuery;
    Ecs::Query m_staticQuery;
};
