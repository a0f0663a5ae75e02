#pragma once

#include <cstdint>

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/VillageCollider.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/Query.h"

class MovementSystem;

// Keeps battle units apart and inside the battlefield: each frame it lays the units' circles and the
// scene's obstacle rectangles into a collider array and two cell maps over the collider grid, then
// pushes path followers out (with a push velocity and an avoidance record for path following) and
// every moving unit out (halving its velocity).
class ColliderSystem final : public BattleSystem, public IListenerSystem {
public:
    struct ColliderData {
        Ecs::Math::float2 point;
        bool isOnlyObstacle = false;
        bool isCircle = false;
        Ecs::Math::float2 floatParams2;  // (radius, 0) or (half width, half height)
        uint8_t belongsTo = 0;           // ColliderComp::EColliderLayer bits
    };
    using ColliderArray = Ecs::NativeArray<ColliderData>;
    using SlotCells = Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2>;
    using CellSlots = Ecs::NativeMultiHashMap<Ecs::Math::int2, int32_t>;

    // The result of a contact search: colliders in contact, the (averaged) push and, for path
    // followers, the summed contact points (x, y) and circle radii (z).
    struct PushResult {
        int count = 0;
        Ecs::Math::float2 vector;
        Ecs::Math::float3 collision;
    };

    ColliderSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<PhysicsSystemGroup>().After<MovementSystem>(); }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override { Release(); }
    void OnResetGame() override { Release(); }

    // The smallest move back inside `rect` (left, top, right, bottom) and the inward normal; touching a
    // side is inside.
    static bool IsOutOfBound(Ecs::Math::float2 point, float radius, Ecs::Math::float4 rect,
                             Ecs::Math::float2& vector, Ecs::Math::float2& norVector);
    // The contact search of the path-follower pass (`withCollision`) or of the general pass.
    static PushResult GetPushVector(int index, Ecs::Math::float2 point, Ecs::Math::float2 moveDir,
                                    bool onlyObstacle, uint8_t collidesWith, float radius, int colliderCount,
                                    const ColliderArray& colliderArr, const SlotCells& overcoordMap,
                                    const CellSlots& coordSrcMap, bool withCollision);
    // The circle as its bounding square against the rectangle: along which axis, and how far, to push.
    static bool GetCollideInfoWithRectAndCircle(Ecs::Math::float2 rectCenter, Ecs::Math::float2 halfExtents,
                                                Ecs::Math::float2 circleCenter, float radius, bool& xPush,
                                                float& joinDis);

    // The frame's colliders and cell registrations over `area` (units of `colliderQuery`, then the
    // obstacles), and the two push-out passes; shared with the village collision.
    static void Collide(Ecs::Jobs& jobs, const Area& area,
                        const Ecs::NativeList<Ecs::Math::float4>& obstacles, const Ecs::Query& colliderQuery,
                        const Ecs::Query& dynamicQuery, const Ecs::Query& staticQuery,
                        ColliderArray& colliderArr, SlotCells& overcoordMap, CellSlots& coordSrcMap);
    // The same over the village's grid and obstacles.
    static void CollideVillage(Ecs::Jobs& jobs, const OffsetArea& area,
                               const Ecs::NativeArray<VillageCollider::ObstacleData>& obstacles,
                               const Ecs::Query& colliderQuery, const Ecs::Query& dynamicQuery,
                               const Ecs::Query& staticQuery, ColliderArray& colliderArr,
                               SlotCells& overcoordMap, CellSlots& coordSrcMap);

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    void Release();
    template <class Space>
    static void CollideIn(Ecs::Jobs& jobs, const Space& space, const Ecs::Query& colliderQuery,
                          const Ecs::Query& dynamicQuery, const Ecs::Query& staticQuery,
                          ColliderArray& colliderArr, SlotCells& overcoordMap, CellSlots& coordSrcMap);

    Area m_colliderArea;
    Ecs::NativeList<Ecs::Math::float4> m_obstacleList;
    ColliderArray m_colliderArr;
    SlotCells m_overcoordMap;
    CellSlots m_coordSrcMap;
    Ecs::Query m_colliderQuery;
    Ecs::Query m_dynamicQuery;
    Ecs::Query m_staticQuery;
};
