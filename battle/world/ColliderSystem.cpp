#include "battle/world/ColliderSystem.h"

#include <algorithm>
#include <cmath>

#include "battle/world/CombatComponents.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/TestedUnits.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/VillageCollider.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"

using Ecs::Math::float2;
using Ecs::Math::float3;
using Ecs::Math::float4;
using Ecs::Math::int2;
using Layer = ColliderComp::EColliderLayer;

namespace {

constexpr uint8_t kObstacleLayers =
    uint8_t(Layer::Obstacle) | uint8_t(Layer::FriendObstacle) | uint8_t(Layer::EnemyObstacle);

float LengthSq(float2 v) {
    return v.x * v.x + v.y * v.y;
}

float2 Normalize(float2 v) {
    return v / std::sqrt(LengthSq(v));
}

// Keeps a map from last frame, grown as the rule asks and then to hold this frame's `needed` entries.
template <class Map>
void PrepareMap(Map& map, int initial, int needed) {
    if (!map.IsCreated())
        map = Map(initial, Ecs::Allocator::Persistent);
    else if (float(map.Capacity()) * 0.8f < float(map.Count()))
        map.SetCapacity(map.Capacity() * 2);
    map.Clear();
    if (map.Capacity() < needed)
        map.SetCapacity(needed);
}

using ColliderData = ColliderSystem::ColliderData;

// The battlefield: the collider grid and the scene's obstacle rectangles; a unit takes its home cell
// and the neighbours its circle reaches (at most four), and one found outside is pushed back in.
struct BattleSpace {
    static constexpr int kInitialMap = 8192;
    static constexpr int kInitialArray = 4096;
    static constexpr bool kStopsOutside = false;

    const Area& area;
    const Ecs::NativeList<float4>& obstacles;

    int ObstacleCount() const { return obstacles.IsCreated() ? obstacles.Length() : 0; }
    ColliderData Obstacle(int k) const {
        const float4 o = obstacles[k];
        return {{o.x, o.y}, false, false, {o.z, o.w}, uint8_t(Layer::Obstacle)};
    }
    template <class F>
    void ForEachObstacleCell(int k, F&& fn) const {
        const float4 o = obstacles[k];
        int2 a, b;
        area.GetCoordByPoint(float2(o.x - o.z, o.y + o.w), a);
        area.GetCoordByPoint(float2(o.x + o.z, o.y - o.w), b);
        for (int32_t x = a.x; x <= b.x; ++x)
            for (int32_t y = a.y; y <= b.y; ++y)
                fn(int2(x, y));
    }
    int UnitCells(Ecs::Jobs&, const Ecs::Query& colliderQuery) const { return 4 * colliderQuery.Count(); }
    template <class F>
    void ForEachUnitCell(float2 p, float radius, F&& fn) const {
        int2 home;
        area.GetCoordByPoint(p, home);
        fn(home);
        Ecs::Math::int3 side;
        area.GetNearestSideByCoord(home, p, radius, side);
        if (side.x != 0)
            fn(int2(home.x + side.x, home.y));
        if (side.y != 0)
            fn(int2(home.x, home.y + side.y));
        if (side.x != 0 && side.y != 0 && side.z != 0)
            fn(int2(home.x + side.x, home.y + side.y));
    }
};

// The village: its offset grid and its circle or rectangle obstacles; every shape takes the cells of
// its bounding box, and a walker found outside stops dead on the inner edge.
struct VillageSpace {
    static constexpr int kInitialMap = 512;
    static constexpr int kInitialArray = 512;
    static constexpr bool kStopsOutside = true;

    const OffsetArea& area;
    const Ecs::NativeArray<VillageCollider::ObstacleData>& obstacles;

    int ObstacleCount() const { return obstacles.IsCreated() ? obstacles.Length() : 0; }
    ColliderData Obstacle(int k) const {
        const VillageCollider::ObstacleData& o = obstacles[k];
        return {o.pos, false, o.shape.isCircle, o.shape.float2Params, uint8_t(Layer::Obstacle)};
    }
    template <class F>
    void ForEachObstacleCell(int k, F&& fn) const {
        area.ForEachOvercoord(obstacles[k].pos, obstacles[k].shape, 0.0f, fn);
    }
    // A large walker may take many cells: they are counted before the maps are sized.
    int UnitCells(Ecs::Jobs& jobs, const Ecs::Query& colliderQuery) const {
        int cells = 0;
        jobs.ForEach<Ecs::Translation, ColliderComp>(
            "CountColliderCellsJob", colliderQuery, Ecs::EntityJobMode::SingleWorker,
            [&](const Ecs::Translation& pos, const ColliderComp& collider) {
                ForEachUnitCell(pos.Value.xy(), collider.radius, [&](int2) { ++cells; });
            });
        return cells;
    }
    template <class F>
    void ForEachUnitCell(float2 p, float radius, F&& fn) const {
        area.ForEachOvercoord(p, ShapeComp(radius), 0.0f, fn);
    }
};

}  // namespace

void ColliderSystem::OnCreate() {
    const auto colliders =
        Ecs::QueryDesc().All<Ecs::Translation, ColliderComp>().Any<LifeStateComp, SummonTag>();
    m_colliderQuery = DeclareQuery(Ecs::QueryDesc(colliders).None<VillageTag>());
    // The passes visit only what the collider query writes this frame.
    m_dynamicQuery =
        DeclareQuery(Ecs::QueryDesc(colliders).All<PathInterpretState, MovementComp>().None<VillageTag>());
    m_staticQuery =
        DeclareQuery(Ecs::QueryDesc(colliders).All<EulerAngle2D, MovementComp>().None<VillageTag>());
}

void ColliderSystem::OnEnterGame(EGameMode) {
    if (const PathArea* pathArea = PathArea::Instance()) {
        m_colliderArea = pathArea->m_colliderArea;
        m_obstacleList = pathArea->m_obstacleList;
    }
}

void ColliderSystem::Release() {
    m_colliderArr.Dispose();
    m_overcoordMap.Dispose();
    m_coordSrcMap.Dispose();
}

void ColliderSystem::OnStep(float) {
    if (m_colliderArea.gridCount == 0)
        return;
    Collide(GetJobs(), m_colliderArea, m_obstacleList, m_colliderQuery, m_dynamicQuery, m_staticQuery,
            m_colliderArr, m_overcoordMap, m_coordSrcMap);
}

template <class Space>
void ColliderSystem::CollideIn(Ecs::Jobs& jobs, const Space& space, const Ecs::Query& colliderQuery,
                               const Ecs::Query& dynamicQuery, const Ecs::Query& staticQuery,
                               ColliderArray& colliderArr, SlotCells& overcoordMap, CellSlots& coordSrcMap) {
    const int n = colliderQuery.Count();
    const int m = space.ObstacleCount();
    // Every map and the array hold the whole frame.
    int entries = space.UnitCells(jobs, colliderQuery);
    for (int k = 0; k < m; ++k)
        space.ForEachObstacleCell(k, [&](int2) { ++entries; });
    PrepareMap(overcoordMap, Space::kInitialMap, entries);
    PrepareMap(coordSrcMap, Space::kInitialMap, entries);
    if (!colliderArr.IsCreated()) {
        colliderArr = ColliderArray(std::max(Space::kInitialArray, n + m), Ecs::Allocator::Persistent);
    } else if (float(colliderArr.Length()) * 0.8f < float(n + m)) {
        const int length = std::max(colliderArr.Length() * 2, int(float(n + m) / 0.8f) + 1);
        colliderArr.Dispose();
        colliderArr = ColliderArray(length, Ecs::Allocator::Persistent);
    }
    const int colliderCount = n + m;

    jobs.Schedule("WriteObstacleJob", [&] {
        for (int k = 0; k < m; ++k) {
            colliderArr[n + k] = space.Obstacle(k);
            space.ForEachObstacleCell(k, [&](int2 cell) {
                overcoordMap.Add(n + k, cell);
                coordSrcMap.Add(cell, n + k);
            });
        }
    });

    const auto slotCells = overcoordMap.AsParallelWriter();
    const auto cellSlots = coordSrcMap.AsParallelWriter();
    jobs.ForEach<Ecs::Translation, ColliderComp>(
        "WriteColliderJob", colliderQuery, Ecs::EntityJobMode::Parallel,
        [&](Ecs::Entity, int i, const Ecs::Translation& pos, ColliderComp& collider) {
            collider.index = i;
            const float2 p = pos.Value.xy();
            colliderArr[i] = {
                p, collider.onlyCollideObstacle != 0, true, {collider.radius, 0.0f}, collider.belongsTo};
            space.ForEachUnitCell(p, collider.radius, [&](int2 cell) {
                slotCells.Add(i, cell);
                cellSlots.Add(cell, i);
            });
        });

    const float4 rect = space.area.rect;
    jobs.ForEach<ColliderComp, Ecs::Translation, PathInterpretState, MovementComp>(
        "UpdateDynamicCollisionJob", dynamicQuery, Ecs::EntityJobMode::Parallel,
        [&](const ColliderComp& collider, Ecs::Translation& pos, PathInterpretState& state,
            MovementComp& movement) {
            const float2 p = pos.Value.xy();
            const float s = state.speed;
            float2 bound, normal;
            if (IsOutOfBound(p, collider.radius, rect, bound, normal)) {
                state.moveCoef = 0.0f;
                state.stopTime = 0.5f;
                movement.velocity = {};
                movement.pushVelocity = normal * s * 0.75f;
                pos.Value.x = p.x + bound.x;
                pos.Value.y = p.y + bound.y;
                return;
            }
            const PushResult push =
                GetPushVector(collider.index, p, state.moveVelocity, collider.onlyCollideObstacle != 0,
                              collider.collidesWith, collider.radius, colliderCount, colliderArr,
                              overcoordMap, coordSrcMap, true);
            if (push.count == 0)
                return;
            state.moveCoef = 0.5f;
            const float2 np = p + push.vector;
            if (IsOutOfBound(np, collider.radius, rect, bound, normal)) {
                state.stopTime = 0.5f;
                movement.velocity = {};
                movement.pushVelocity = normal * s * 0.75f;
                pos.Value.x = np.x + bound.x;
                pos.Value.y = np.y + bound.y;
                return;
            }
            pos.Value.x = np.x;
            pos.Value.y = np.y;
            const float2 d = p - push.collision.xy();
            if (d == float2(0.0f, 0.0f))
                return;
            movement.pushVelocity = Normalize(d) * s * 0.666f;
            const float2 c = (push.collision.xy() + p) / 2.0f;
            const float radius = push.collision.z * 1.3f;
            const float dz = state.avoidCollision.z - radius;
            if (state.avoidTimer > 0.0f && dz * dz + LengthSq(state.avoidCollision.xy() - c) <= 0.01f)
                return;
            state.avoidCollision = {c, radius};
            state.avoidTimer = 2.0f * radius;
            state.avoidStartDelta = d * -1.3f;
            state.avoidLastDisSquare = 999999.0f;
        });

    jobs.ForEach<EulerAngle2D, ColliderComp, Ecs::Translation, MovementComp>(
        "UpdateStaticCollisionJob", staticQuery, Ecs::EntityJobMode::Parallel,
        [&](const EulerAngle2D& angle, const ColliderComp& collider, Ecs::Translation& pos,
            MovementComp& movement) {
            const float2 p = pos.Value.xy();
            float2 bound, normal;
            if (IsOutOfBound(p, collider.radius, rect, bound, normal)) {
                movement.velocity = {};
                movement.pushVelocity = Space::kStopsOutside ? float2() : normal;
                pos.Value.x = p.x + bound.x;
                pos.Value.y = p.y + bound.y;
                return;
            }
            float2 moveDir = movement.velocity;
            if (movement.sleep)
                ECSUtility::DegreesToForward(angle.Value, moveDir);
            const PushResult push = GetPushVector(
                collider.index, p, moveDir, collider.onlyCollideObstacle != 0, collider.collidesWith,
                collider.radius, colliderCount, colliderArr, overcoordMap, coordSrcMap, false);
            if (push.count == 0)
                return;
            const float2 np = p + push.vector;
            if (IsOutOfBound(np, collider.radius, rect, bound, normal)) {
                movement.velocity = {};
                movement.pushVelocity = Space::kStopsOutside ? float2() : normal;
                pos.Value.x = np.x + bound.x;
                pos.Value.y = np.y + bound.y;
                return;
            }
            pos.Value.x = np.x;
            pos.Value.y = np.y;
            if (!movement.sleep)
                movement.SetVelocity(movement.velocity.x * 0.5f, movement.velocity.y * 0.5f);
        });
}

void ColliderSystem::Collide(Ecs::Jobs& jobs, const Area& area, const Ecs::NativeList<float4>& obstacles,
                             const Ecs::Query& colliderQuery, const Ecs::Query& dynamicQuery,
                             const Ecs::Query& staticQuery, ColliderArray& colliderArr,
                             SlotCells& overcoordMap, CellSlots& coordSrcMap) {
    CollideIn(jobs, BattleSpace{area, obstacles}, colliderQuery, dynamicQuery, staticQuery, colliderArr,
              overcoordMap, coordSrcMap);
}

void ColliderSystem::CollideVillage(Ecs::Jobs& jobs, const OffsetArea& area,
                                    const Ecs::NativeArray<VillageCollider::ObstacleData>& obstacles,
                                    const Ecs::Query& colliderQuery, const Ecs::Query& dynamicQuery,
                                    const Ecs::Query& staticQuery, ColliderArray& colliderArr,
                                    SlotCells& overcoordMap, CellSlots& coordSrcMap) {
    CollideIn(jobs, VillageSpace{area, obstacles}, colliderQuery, dynamicQuery, staticQuery, colliderArr,
              overcoordMap, coordSrcMap);
}

bool ColliderSystem::IsOutOfBound(float2 p, float r, float4 rect, float2& vector, float2& norVector) {
    vector = {};
    norVector = {};
    bool out = false;
    if (rect.x > p.x - r) {
        vector.x = rect.x - (p.x - r);
        norVector.x = 1.0f;
        out = true;
    } else if (rect.z < p.x + r) {
        vector.x = -(p.x + r - rect.z);
        norVector.x = -1.0f;
        out = true;
    }
    if (rect.y < p.y + r) {
        vector.y = -(p.y + r - rect.y);
        norVector.y = -1.0f;
        out = true;
    } else if (rect.w > p.y - r) {
        vector.y = rect.w - (p.y - r);
        norVector.y = 1.0f;
        out = true;
    }
    return out;
}

ColliderSystem::PushResult ColliderSystem::GetPushVector(int index, float2 point, float2 moveDir,
                                                         bool onlyObstacle, uint8_t collidesWith, float r,
                                                         int colliderCount, const ColliderArray& colliderArr,
                                                         const SlotCells& overcoordMap,
                                                         const CellSlots& coordSrcMap, bool withCollision) {
    PushResult result;
    TestedUnits counted(colliderCount);
    bool check = false;
    const float nudge = withCollision ? 0.01f : 0.05f;
    for (const int2 cell : overcoordMap.GetValues(index)) {
        for (const int32_t j : coordSrcMap.GetValues(cell)) {
            if (j == index || (check && counted.IsMarked(j)))
                continue;
            const ColliderData& d = colliderArr[j];
            if (d.isOnlyObstacle || (collidesWith & d.belongsTo) == 0)
                continue;
            const bool obstacle = (d.belongsTo & kObstacleLayers) != 0;
            if (onlyObstacle && !obstacle)
                continue;
            const float2 g = d.point - point;
            // An enemy-layer unit behind the mover does not push it.
            if ((d.belongsTo & uint8_t(Layer::Player)) == 0 && !obstacle &&
                g.x * moveDir.x + g.y * moveDir.y < 0.0f)
                continue;
            if (g == float2(0.0f, 0.0f)) {
                // Coincident: a fixed nudge by the mover's slot number taken as degrees.
                const float a = float(index) * Ecs::Math::kDegToRad;
                result.collision += float3(point, 0.0f);
                result.vector += float2(std::cos(a), std::sin(a)) * nudge;
            } else {
                const float h = d.floatParams2.x;
                if (std::fabs(g.x) - h - r > 0.0f)
                    continue;
                if (d.isCircle) {
                    const float reach = r + h;
                    const float gSq = LengthSq(g);
                    if (!(gSq - reach * reach < 0.0f))
                        continue;
                    const float length = std::sqrt(gSq);
                    result.collision += float3(d.point, h);
                    result.vector += g * ((length - r - h) / length);
                } else {
                    if (std::fabs(g.y) - d.floatParams2.y - r > 0.0f)
                        continue;
                    bool xPush = false;
                    float joinDis = 0.0f;
                    if (!GetCollideInfoWithRectAndCircle(d.point, d.floatParams2, point, r, xPush, joinDis))
                        continue;
                    if (xPush)
                        result.vector.x -= joinDis;
                    else
                        result.vector.y -= joinDis;
                    result.collision += float3(point + Normalize(d.point - point) * std::fabs(joinDis), 0.0f);
                }
            }
            ++result.count;
            counted.Mark(j);
        }
        check = true;
    }
    if (result.count >= 2) {
        result.vector /= float(result.count);
        result.collision.x /= float(result.count);
        result.collision.y /= float(result.count);
    }
    if (!withCollision)
        result.collision = {};
    return result;
}

bool ColliderSystem::GetCollideInfoWithRectAndCircle(float2 rectCenter, float2 halfExtents,
                                                     float2 circleCenter, float radius, bool& xPush,
                                                     float& joinDis) {
    xPush = false;
    joinDis = 0.0f;
    const float dy = std::fabs(rectCenter.y - circleCenter.y) - (halfExtents.y + radius);
    if (dy >= 0.0f)
        return false;
    const float dx = std::fabs(rectCenter.x - circleCenter.x) - (halfExtents.x + radius);
    if (dx >= 0.0f)
        return false;
    xPush = dy < dx;
    if (xPush)
        joinDis = rectCenter.x > circleCenter.x ? -dx : dx;
    else
        joinDis = rectCenter.y > circleCenter.y ? -dy : dy;
    return true;
}
