#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/VillageCollider.h"
#include "platform/ecs/FunctionRef.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/Query.h"

class MovementSystem;

// Keeps battle units apart and inside the battlefield: each frame it lays the units' circles and the
// scene's obstacle rectangles into a collider array with their cells on the collider grid, then
// pushes path followers out (with a push velocity and an avoidance record for path following) and
// every moving unit out (halving its velocity).
class ColliderSystem final : public BattleSystem, public IListenerSystem {
public:
    // A collider but for its point, which the frame keeps apart: points change every frame, the rest
    // seldom, and the frame rewrites only what changed, so the workers that read the colliders keep
    // the rest in their caches.
    struct ColliderData {
        bool isOnlyObstacle = false;
        bool isCircle = false;
        uint8_t belongsTo = 0;           // ColliderComp::EColliderLayer bits
        Ecs::Math::float2 floatParams2;  // (radius, 0) or (half width, half height)
    };

    // The frame's colliders and their cells, kept with their memory from frame to frame. Only
    // obstacles are listed per collider-grid cell: units find each other through a finer grid of
    // their own, which meets the same colliders in the same order as a walk over the cells would.
    class ColliderFrame {
    public:
        // Frees the memory; the next frame starts afresh.
        void Release();

    private:
        friend class ColliderSystem;
        // The collider-grid cells of unit `slot`, in registration order.
        std::span<const Ecs::Math::int2> CellsOf(int slot) const {
            return {m_overcoord.data() + size_t(slot) * size_t(m_cellStride),
                    size_t(m_overcoordCount[size_t(slot)])};
        }
        struct Block {
            Ecs::Math::int2 from{0, 0};
            Ecs::Math::int2 to{-1, -1};
            bool Contains(Ecs::Math::int2 cell) const {
                return cell.x >= from.x && cell.x <= to.x && cell.y >= from.y && cell.y <= to.y;
            }
        };
        // The near-grid cell of a coordinate, clamped, so that a range of coordinates maps onto a
        // range of cells; NaN lands in the first.
        static int NearCell(float value, float origin, float inverse, int cells) {
            const float at = (value - origin) * inverse;
            return at >= 0.0f ? (at < float(cells) ? int(at) : cells - 1) : 0;
        }
        // Each near-grid column ends with an entry of its own, so that a column's cells stay
        // contiguous wherever its band of columns keeps its units.
        int NearColumnHeight() const { return m_nearSize.y + 1; }
        int NearCellOf(Ecs::Math::float2 point) const {
            return NearCell(point.x, m_nearOrigin.x, m_nearInverse, m_nearSize.x) * NearColumnHeight() +
                   NearCell(point.y, m_nearOrigin.y, m_nearInverse, m_nearSize.y);
        }
        // Sizes the near grid over `rect` for this frame's units.
        void PlanNearGrid(Ecs::Math::float4 rect, int units);
        // Sorts the units by the near-grid places the collider job gave them, a band of columns per
        // job item, running `alongside` with the first; keeps the largest radius.
        void SortNearUnits(Ecs::Jobs& jobs, Ecs::FunctionRef<void()> alongside);
        template <class F>
        void ForEachNearUnit(Ecs::Math::float2 point, float radius, F&& fn) const;

        bool m_created = false;
        int m_unitCount = 0;
        int m_colliderCount = 0;
        std::vector<Ecs::Math::float2> m_colliderPoints;
        std::vector<ColliderData> m_colliderArr;
        // Unit i's cells are the first m_overcoordCount[i] of m_overcoord[i × m_cellStride, ...).
        int m_cellStride = 0;
        std::vector<Ecs::Math::int2> m_overcoord;
        std::vector<int32_t> m_overcoordCount;
        // Cell c's obstacles, by obstacle number ascending, are m_coordSrc[m_coordSrcStart[c], ...[c + 1]).
        int32_t m_gridRows = 0;
        std::vector<int32_t> m_coordSrcStart;
        std::vector<int32_t> m_coordSrc;
        std::vector<Block> m_obstacleBlocks;
        // Units that can push, counting-sorted by near-grid cell (column-major), and the largest
        // radius among them. Band b of columns keeps its units in m_nearSlots[b × units, ...).
        Ecs::Math::float2 m_nearOrigin;
        float m_nearInverse = 0.0f;
        Ecs::Math::int2 m_nearSize{1, 1};
        float m_maxRadius = 0.0f;
        // Unit i's near-grid cell (-1: out of the grid) and radius, apart: cells change, radii seldom.
        std::vector<int32_t> m_nearCells;
        std::vector<float> m_nearRadii;
        std::vector<int32_t> m_nearStart;
        std::vector<int32_t> m_nearSlots;
        std::vector<float> m_bandRadius;
    };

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
    void OnExitGame() override { m_frame.Release(); }
    void OnResetGame() override { m_frame.Release(); }

    // The smallest move back inside `rect` (left, top, right, bottom) and the inward normal; touching a
    // side is inside.
    static bool IsOutOfBound(Ecs::Math::float2 point, float radius, Ecs::Math::float4 rect,
                             Ecs::Math::float2& vector, Ecs::Math::float2& norVector);
    // The contact search of the path-follower pass (`withCollision`) or of the general pass.
    static PushResult GetPushVector(int index, Ecs::Math::float2 point, Ecs::Math::float2 moveDir,
                                    bool onlyObstacle, uint8_t collidesWith, float radius,
                                    const ColliderFrame& frame, bool withCollision);
    // The circle as its bounding square against the rectangle: along which axis, and how far, to push.
    static bool GetCollideInfoWithRectAndCircle(Ecs::Math::float2 rectCenter, Ecs::Math::float2 halfExtents,
                                                Ecs::Math::float2 circleCenter, float radius, bool& xPush,
                                                float& joinDis);

    // The frame's colliders and cell registrations over `area` (units of `colliderQuery`, then the
    // obstacles), and the two push-out passes; shared with the village collision.
    static void Collide(Ecs::Jobs& jobs, const Area& area,
                        const Ecs::NativeList<Ecs::Math::float4>& obstacles, const Ecs::Query& colliderQuery,
                        const Ecs::Query& dynamicQuery, const Ecs::Query& staticQuery, ColliderFrame& frame);
    // The same over the village's grid and obstacles.
    static void CollideVillage(Ecs::Jobs& jobs, const OffsetArea& area,
                               const Ecs::NativeArray<VillageCollider::ObstacleData>& obstacles,
                               const Ecs::Query& colliderQuery, const Ecs::Query& dynamicQuery,
                               const Ecs::Query& staticQuery, ColliderFrame& frame);

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    template <class Space>
    static void CollideIn(Ecs::Jobs& jobs, const Space& space, const Ecs::Query& colliderQuery,
                          const Ecs::Query& dynamicQuery, const Ecs::Query& staticQuery,
                          ColliderFrame& frame);

    Area m_colliderArea;
    Ecs::NativeList<Ecs::Math::float4> m_obstacleList;
    ColliderFrame m_frame;
    Ecs::Query m_colliderQuery;
    Ecs::Query m_dynamicQuery;
    Ecs::Query m_staticQuery;
};
