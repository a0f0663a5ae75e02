#include "battle/world/ColliderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "battle/world/CombatComponents.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "battle/world/SummonComponents.h"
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
    float2 ObstaclePoint(int k) const { return {obstacles[k].x, obstacles[k].y}; }
    ColliderData Obstacle(int k) const {
        const float4 o = obstacles[k];
        return {false, false, uint8_t(Layer::Obstacle), {o.z, o.w}};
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
    int CellStride(Ecs::Jobs&, const Ecs::Query&) const { return 4; }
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
    float2 ObstaclePoint(int k) const { return obstacles[k].pos; }
    ColliderData Obstacle(int k) const {
        const VillageCollider::ObstacleData& o = obstacles[k];
        return {false, o.shape.isCircle, uint8_t(Layer::Obstacle), o.shape.float2Params};
    }
    template <class F>
    void ForEachObstacleCell(int k, F&& fn) const {
        area.ForEachOvercoord(obstacles[k].pos, obstacles[k].shape, 0.0f, fn);
    }
    // A large walker may take many cells: the most any walker takes is counted first.
    int CellStride(Ecs::Jobs& jobs, const Ecs::Query& colliderQuery) const {
        int most = 0;
        jobs.ForEach<Ecs::Translation, ColliderComp>(
            "CountColliderCellsJob", colliderQuery, Ecs::EntityJobMode::SingleWorker,
            [&](const Ecs::Translation& pos, const ColliderComp& collider) {
                int cells = 0;
                ForEachUnitCell(pos.Value.xy(), collider.radius, [&](int2) { ++cells; });
                most = std::max(most, cells);
            });
        return most;
    }
    template <class F>
    void ForEachUnitCell(float2 p, float radius, F&& fn) const {
        area.ForEachOvercoord(p, ShapeComp(radius), 0.0f, fn);
    }
};

// What a contact search knows of the collider it pushes.
struct Mover {
    int index;
    float2 point;
    float2 moveDir;
    bool onlyObstacle;
    uint8_t collidesWith;
    float radius;
    float nudge;  // the push between coincident colliders
};

// One collider in contact: its place in the walk over the mover's cells (cell, then obstacles before
// units, each by slot) and its push, of which only the axes marked apply. Plain floats, so that a
// list of them starts uninitialised.
struct Contact {
    int64_t order;
    float vector[2];
    float collision[3];
    bool alongX;
    bool alongY;

    void Set(float2 push, float3 at, bool x = true, bool y = true) {
        vector[0] = push.x;
        vector[1] = push.y;
        collision[0] = at.x;
        collision[1] = at.y;
        collision[2] = at.z;
        alongX = x;
        alongY = y;
    }
};

// Writes only a value that changed, bit for bit (-0 replaces 0): an unchanged cache line stays valid
// for every worker that reads it. T has no padding.
template <class T>
void Keep(T& slot, const T& value) {
    if (std::memcmp(&slot, &value, sizeof(T)) != 0)
        slot = value;
}

void Keep(ColliderData& slot, const ColliderData& value) {
    Keep(slot.isOnlyObstacle, value.isOnlyObstacle);
    Keep(slot.isCircle, value.isCircle);
    Keep(slot.belongsTo, value.belongsTo);
    Keep(slot.floatParams2, value.floatParams2);
}

// Whether two queries visit the same rows in the same order.
bool SameMembers(const Ecs::Query& a, const Ecs::Query& b) {
    const std::span<const Ecs::QueryChunk> x = a.IterationRuns();
    const std::span<const Ecs::QueryChunk> y = b.IterationRuns();
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const Ecs::QueryChunk& r, const Ecs::QueryChunk& s) {
                          return r.block == s.block && r.firstRow == s.firstRow && r.count == s.count;
                      });
}

int64_t WalkOrder(int cell, int rank) {
    return (int64_t(cell) << 32) | int64_t(rank);
}

// Whether collider `d` pushes the mover, and how.
[[gnu::always_inline]] inline bool Touch(const Mover& m, float2 point, const ColliderData& d,
                                         Contact& contact) {
    if (d.isOnlyObstacle || (m.collidesWith & d.belongsTo) == 0)
        return false;
    const bool obstacle = (d.belongsTo & kObstacleLayers) != 0;
    if (m.onlyObstacle && !obstacle)
        return false;
    const float2 g = point - m.point;
    // An enemy-layer unit behind the mover does not push it.
    if ((d.belongsTo & uint8_t(Layer::Player)) == 0 && !obstacle &&
        g.x * m.moveDir.x + g.y * m.moveDir.y < 0.0f)
        return false;
    if (g == float2(0.0f, 0.0f)) {
        // Coincident: a fixed nudge by the mover's slot number taken as degrees.
        const float a = float(m.index) * Ecs::Math::kDegToRad;
        contact.Set(float2(std::cos(a), std::sin(a)) * m.nudge, float3(m.point, 0.0f));
        return true;
    }
    const float h = d.floatParams2.x;
    const float r = m.radius;
    if (std::fabs(g.x) - h - r > 0.0f)
        return false;
    if (d.isCircle) {
        const float reach = r + h;
        const float gSq = LengthSq(g);
        if (!(gSq - reach * reach < 0.0f))
            return false;
        const float length = std::sqrt(gSq);
        contact.Set(g * ((length - r - h) / length), float3(point, h));
        return true;
    }
    if (std::fabs(g.y) - d.floatParams2.y - r > 0.0f)
        return false;
    bool xPush = false;
    float joinDis = 0.0f;
    if (!ColliderSystem::GetCollideInfoWithRectAndCircle(point, d.floatParams2, m.point, r, xPush, joinDis))
        return false;
    contact.Set(float2(-joinDis, -joinDis),
                float3(m.point + Normalize(point - m.point) * std::fabs(joinDis), 0.0f), xPush, !xPush);
    return true;
}

// The contacts of one search in walk order, a bounded number at a time: a crowd larger than the
// list is taken in several rounds, each after the last contact of the one before.
class ContactList {
public:
    // Starts a round after what the last one took.
    void NextRound() {
        m_after = m_count > 0 ? m_items[m_count - 1].order : m_after;
        m_count = 0;
        m_dropped = false;
    }
    void Offer(const Contact& contact) {
        if (contact.order <= m_after)
            return;
        if (m_count == kCapacity) {
            m_dropped = true;
            if (contact.order > m_items[kCapacity - 1].order)
                return;
            --m_count;
        }
        int at = m_count++;
        for (; at > 0 && m_items[at - 1].order > contact.order; --at)
            m_items[at] = m_items[at - 1];
        m_items[at] = contact;
    }
    std::span<const Contact> Items() const { return {m_items, size_t(m_count)}; }
    // Whether contacts beyond this round's remain.
    bool Dropped() const { return m_dropped; }

private:
    static constexpr int kCapacity = 64;
    Contact m_items[kCapacity];
    int m_count = 0;
    bool m_dropped = false;
    int64_t m_after = -1;
};

// A unit's push costs anything from one contact test to a crowd's: ranges this small let the workers
// even out the crowds at the push job's end.
constexpr int kPushRange = 8;

// The first of the mover's cells that `cells` also holds, or -1.
int FirstSharedCell(std::span<const int2> moverCells, std::span<const int2> cells) {
    for (size_t c = 0; c < moverCells.size(); ++c)
        for (const int2 cell : cells)
            if (cell == moverCells[c])
                return int(c);
    return -1;
}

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

void ColliderSystem::ColliderFrame::Release() {
    *this = ColliderFrame();
}

void ColliderSystem::OnStep(float) {
    if (m_colliderArea.gridCount == 0)
        return;
    Collide(GetJobs(), m_colliderArea, m_obstacleList, m_colliderQuery, m_dynamicQuery, m_staticQuery,
            m_frame);
}

template <class F>
void ColliderSystem::ColliderFrame::ForEachNearUnit(float2 point, float radius, F&& fn) const {
    // Every unit that can touch the circle lies within its radius and the largest one; the margin
    // covers rounding, so the range is never narrower than the contact test.
    const float reach = std::max(0.0f, radius + m_maxRadius);
    const float margin = 1e-4f * (1.0f + std::fabs(point.x) + std::fabs(point.y) + reach);
    const float extent = reach + margin;
    const int x0 = NearCell(point.x - extent, m_nearOrigin.x, m_nearInverse, m_nearSize.x);
    const int x1 = NearCell(point.x + extent, m_nearOrigin.x, m_nearInverse, m_nearSize.x);
    const int y0 = NearCell(point.y - extent, m_nearOrigin.y, m_nearInverse, m_nearSize.y);
    const int y1 = NearCell(point.y + extent, m_nearOrigin.y, m_nearInverse, m_nearSize.y);
    for (int x = x0; x <= x1; ++x) {
        const int column = x * NearColumnHeight();
        const int end = m_nearStart[size_t(column + y1 + 1)];
        for (int k = m_nearStart[size_t(column + y0)]; k < end; ++k)
            fn(m_nearSlots[size_t(k)]);
    }
}

void ColliderSystem::ColliderFrame::PlanNearGrid(float4 rect, int units) {
    // Cells as wide as the last frame's largest radius (a search spans three to five of them), at most
    // about two per unit; the searches reach as far as this frame's radii ask, whatever the cell size.
    const float2 size(rect.z - rect.x, rect.y - rect.w);
    const float cell = std::max(m_maxRadius, std::sqrt(size.x * size.y / float(std::max(64, 2 * units))));
    m_nearOrigin = float2(rect.x, rect.w);
    if (size.x > 0.0f && size.y > 0.0f && cell < std::max(size.x, size.y)) {
        m_nearInverse = 1.0f / cell;
        m_nearSize = int2(int(std::ceil(size.x / cell)), int(std::ceil(size.y / cell)));
    } else {
        m_nearInverse = 0.0f;
        m_nearSize = int2(1, 1);
    }
    m_nearCells.resize(size_t(units));
    m_nearRadii.resize(size_t(units));
}

void ColliderSystem::ColliderFrame::SortNearUnits(Ecs::Jobs& jobs, Ecs::FunctionRef<void()> alongside) {
    const int height = NearColumnHeight();
    const int columns = m_nearSize.x;
    const int n = m_unitCount;
    // Few units are one band, sorted on the calling thread.
    const int bands = n <= Ecs::Jobs::kInlineMembers ? 1 : std::min(columns, jobs.Executor().WorkerCount());
    m_nearStart.resize(size_t(height * columns));
    m_nearSlots.resize(size_t(bands) * size_t(n));
    m_bandRadius.resize(size_t(bands));
    // Every band reads all places but writes only its own columns' entries and slots, and only where
    // they changed: most stay as the readers of the last frame cached them. The first item, which the
    // calling thread starts before the workers wake, also runs `alongside`. Bands of columns, not
    // rows: where query order follows the field's x (as the sample crowd's and the collision
    // benchmark's do), the worker that sorts a band pushes most of its units, and their pushes read
    // entries that their own core wrote.
    jobs.ParallelFor("SortNearUnitsJob", bands, 1, [&](int band) {
        if (band == 0)
            alongside();
        const int first = band * columns / bands * height;
        const int last = (band + 1) * columns / bands * height;
        static thread_local std::vector<int32_t> cursor;
        static thread_local std::vector<int32_t> members;
        cursor.assign(size_t(last - first), 0);
        // One pass over the cells alone, without a branch, finds the band's units: the rest reads only
        // theirs.
        members.resize(size_t(n));
        int count = 0;
        for (int i = 0; i < n; ++i) {
            members[size_t(count)] = i;
            count += uint32_t(m_nearCells[size_t(i)] - first) < uint32_t(last - first) ? 1 : 0;
        }
        const std::span<const int32_t> own(members.data(), size_t(count));
        float maxRadius = 0.0f;
        for (const int32_t i : own) {
            ++cursor[size_t(m_nearCells[size_t(i)] - first)];
            maxRadius = std::max(maxRadius, m_nearRadii[size_t(i)]);
        }
        Keep(m_bandRadius[size_t(band)], maxRadius);
        // A column's end entry counts nothing, so it starts the next column, or the band's end.
        int at = band * n;
        for (int c = first; c < last; ++c) {
            Keep(m_nearStart[size_t(c)], at);
            at += std::exchange(cursor[size_t(c - first)], at);
        }
        for (const int32_t i : own)
            Keep(m_nearSlots[size_t(cursor[size_t(m_nearCells[size_t(i)] - first)]++)], i);
    });
    m_maxRadius = *std::max_element(m_bandRadius.begin(), m_bandRadius.end());
}

template <class Space>
void ColliderSystem::CollideIn(Ecs::Jobs& jobs, const Space& space, const Ecs::Query& colliderQuery,
                               const Ecs::Query& dynamicQuery, const Ecs::Query& staticQuery,
                               ColliderFrame& frame) {
    const int n = colliderQuery.Count();
    const int m = space.ObstacleCount();
    const int colliderCount = n + m;
    if (!frame.m_created) {
        frame.m_created = true;
        frame.m_colliderPoints.reserve(size_t(Space::kInitialArray));
        frame.m_colliderArr.reserve(size_t(Space::kInitialArray));
        frame.m_overcoord.reserve(size_t(Space::kInitialMap));
    }
    frame.m_unitCount = n;
    frame.m_colliderCount = colliderCount;
    if (frame.m_colliderArr.size() < size_t(colliderCount)) {
        frame.m_colliderPoints.resize(size_t(colliderCount));
        frame.m_colliderArr.resize(size_t(colliderCount));
    }
    const int stride = space.CellStride(jobs, colliderQuery);
    frame.m_cellStride = stride;
    frame.m_overcoord.resize(size_t(n) * size_t(stride));
    frame.m_overcoordCount.resize(size_t(n));
    frame.PlanNearGrid(space.area.rect, n);

    // Only the pushes read the obstacles: the near-grid sort runs this step alongside its bands.
    const auto writeObstacles = [&] {
        const int2 gridSize = space.area.gridSize;
        frame.m_gridRows = gridSize.y;
        frame.m_obstacleBlocks.resize(size_t(m));
        frame.m_coordSrcStart.resize(size_t(gridSize.x * gridSize.y) + 1);
        // Counted, then placed, in scratch of its own: the frame's lists change only with the obstacles.
        static thread_local std::vector<int32_t> cursor;
        cursor.assign(frame.m_coordSrcStart.size(), 0);
        for (int k = 0; k < m; ++k) {
            Keep(frame.m_colliderPoints[size_t(n + k)], space.ObstaclePoint(k));
            Keep(frame.m_colliderArr[size_t(n + k)], space.Obstacle(k));
            ColliderFrame::Block block{{gridSize.x, gridSize.y}, {-1, -1}};
            space.ForEachObstacleCell(k, [&](int2 cell) {
                block.from = int2(std::min(block.from.x, cell.x), std::min(block.from.y, cell.y));
                block.to = int2(std::max(block.to.x, cell.x), std::max(block.to.y, cell.y));
                ++cursor[size_t(cell.x * gridSize.y + cell.y) + 1];
            });
            Keep(frame.m_obstacleBlocks[size_t(k)], block);
        }
        for (size_t c = 1; c < cursor.size(); ++c)
            cursor[c] += cursor[c - 1];
        for (size_t c = 0; c < cursor.size(); ++c)
            Keep(frame.m_coordSrcStart[c], cursor[c]);
        frame.m_coordSrc.resize(size_t(cursor.back()));
        for (int k = 0; k < m; ++k)
            space.ForEachObstacleCell(k, [&](int2 cell) {
                Keep(frame.m_coordSrc[size_t(cursor[size_t(cell.x * gridSize.y + cell.y)]++)], n + k);
            });
    };

    // Each unit writes only its own slot, cells and near-grid place.
    jobs.ForEach<Ecs::Translation, ColliderComp>(
        "WriteColliderJob", colliderQuery, Ecs::EntityJobMode::Parallel,
        [&](Ecs::Entity, int i, const Ecs::Translation& pos, ColliderComp& collider) {
            // Rewriting an unchanged index would take the line from every worker that reads it.
            if (collider.index != i)
                collider.index = i;
            const float2 p = pos.Value.xy();
            Keep(frame.m_colliderPoints[size_t(i)], p);
            const ColliderData d{collider.onlyCollideObstacle != 0, true, collider.belongsTo,
                                 float2(collider.radius, 0.0f)};
            Keep(frame.m_colliderArr[size_t(i)], d);
            int2* const cells = frame.m_overcoord.data() + size_t(i) * size_t(stride);
            int count = 0;
            space.ForEachUnitCell(p, collider.radius, [&](int2 c) { Keep(cells[count++], c); });
            Keep(frame.m_overcoordCount[size_t(i)], count);
            // A unit that pushes nobody stays out of the near grid.
            const bool pushes = !d.isOnlyObstacle && d.belongsTo != 0;
            Keep(frame.m_nearCells[size_t(i)], pushes ? frame.NearCellOf(p) : -1);
            Keep(frame.m_nearRadii[size_t(i)], collider.radius);
        });
    frame.SortNearUnits(jobs, writeObstacles);

    const float4 rect = space.area.rect;
    const ColliderFrame& colliders = frame;
    const auto pushFollower = [&](const ColliderComp& collider, Ecs::Translation& pos,
                                  PathInterpretState& state, MovementComp& movement) {
        const float2 p = pos.Value.xy();
        const float s = state.speed;
        float2 bound, normal;
        // Back inside the bounds from `at`, stopped and pushed inwards.
        const auto stopAtBound = [&](float2 at) {
            state.stopTime = 0.5f;
            movement.velocity = {};
            movement.pushVelocity = normal * s * 0.75f;
            pos.Value.x = at.x + bound.x;
            pos.Value.y = at.y + bound.y;
        };
        if (IsOutOfBound(p, collider.radius, rect, bound, normal)) {
            state.moveCoef = 0.0f;
            stopAtBound(p);
            return;
        }
        const PushResult push =
            GetPushVector(collider.index, p, state.moveVelocity, collider.onlyCollideObstacle != 0,
                          collider.collidesWith, collider.radius, colliders, true);
        if (push.count == 0)
            return;
        state.moveCoef = 0.5f;
        const float2 np = p + push.vector;
        if (IsOutOfBound(np, collider.radius, rect, bound, normal)) {
            stopAtBound(np);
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
    };
    const auto pushMover = [&](const EulerAngle2D& angle, const ColliderComp& collider, Ecs::Translation& pos,
                               MovementComp& movement) {
        const float2 p = pos.Value.xy();
        float2 bound, normal;
        const auto stopAtBound = [&](float2 at) {
            movement.velocity = {};
            movement.pushVelocity = Space::kStopsOutside ? float2() : normal;
            pos.Value.x = at.x + bound.x;
            pos.Value.y = at.y + bound.y;
        };
        if (IsOutOfBound(p, collider.radius, rect, bound, normal)) {
            stopAtBound(p);
            return;
        }
        float2 moveDir = movement.velocity;
        if (movement.sleep)
            ECSUtility::DegreesToForward(angle.Value, moveDir);
        const PushResult push = GetPushVector(collider.index, p, moveDir, collider.onlyCollideObstacle != 0,
                                              collider.collidesWith, collider.radius, colliders, false);
        if (push.count == 0)
            return;
        const float2 np = p + push.vector;
        if (IsOutOfBound(np, collider.radius, rect, bound, normal)) {
            stopAtBound(np);
            return;
        }
        pos.Value.x = np.x;
        pos.Value.y = np.y;
        if (!movement.sleep)
            movement.SetVelocity(movement.velocity.x * 0.5f, movement.velocity.y * 0.5f);
    };
    // Both passes read only the frame and write only the unit they visit, so where they visit the same
    // units one job does both: one wait at its end instead of two, each unit's lines fetched once.
    if (SameMembers(dynamicQuery, staticQuery)) {
        jobs.ForEachInRanges<EulerAngle2D, ColliderComp, Ecs::Translation, PathInterpretState, MovementComp>(
            "UpdateCollisionJob", dynamicQuery, kPushRange,
            [&](const EulerAngle2D& angle, const ColliderComp& collider, Ecs::Translation& pos,
                PathInterpretState& state, MovementComp& movement) {
                pushFollower(collider, pos, state, movement);
                pushMover(angle, collider, pos, movement);
            });
        return;
    }
    jobs.ForEachInRanges<ColliderComp, Ecs::Translation, PathInterpretState, MovementComp>(
        "UpdateDynamicCollisionJob", dynamicQuery, kPushRange, pushFollower);
    jobs.ForEachInRanges<EulerAngle2D, ColliderComp, Ecs::Translation, MovementComp>(
        "UpdateStaticCollisionJob", staticQuery, kPushRange, pushMover);
}

void ColliderSystem::Collide(Ecs::Jobs& jobs, const Area& area, const Ecs::NativeList<float4>& obstacles,
                             const Ecs::Query& colliderQuery, const Ecs::Query& dynamicQuery,
                             const Ecs::Query& staticQuery, ColliderFrame& frame) {
    CollideIn(jobs, BattleSpace{area, obstacles}, colliderQuery, dynamicQuery, staticQuery, frame);
}

void ColliderSystem::CollideVillage(Ecs::Jobs& jobs, const OffsetArea& area,
                                    const Ecs::NativeArray<VillageCollider::ObstacleData>& obstacles,
                                    const Ecs::Query& colliderQuery, const Ecs::Query& dynamicQuery,
                                    const Ecs::Query& staticQuery, ColliderFrame& frame) {
    CollideIn(jobs, VillageSpace{area, obstacles}, colliderQuery, dynamicQuery, staticQuery, frame);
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
                                                         const ColliderFrame& frame, bool withCollision) {
    const Mover mover{index, point, moveDir, onlyObstacle, collidesWith, r, withCollision ? 0.01f : 0.05f};
    const std::span<const int2> cells = frame.CellsOf(index);
    const int n = frame.m_unitCount;
    const int m = frame.m_colliderCount - n;
    PushResult result;
    ContactList contacts;
    do {
        contacts.NextRound();
        // Each collider counts in the first of the mover's cells that holds it, obstacles before units.
        for (size_t c = 0; c < cells.size(); ++c) {
            const int at = cells[c].x * frame.m_gridRows + cells[c].y;
            for (int k = frame.m_coordSrcStart[size_t(at)]; k < frame.m_coordSrcStart[size_t(at) + 1]; ++k) {
                const int j = frame.m_coordSrc[size_t(k)];
                const ColliderFrame::Block& block = frame.m_obstacleBlocks[size_t(j - n)];
                if (std::any_of(cells.begin(), cells.begin() + std::ptrdiff_t(c),
                                [&](int2 earlier) { return block.Contains(earlier); }))
                    continue;
                Contact contact;
                if (Touch(mover, frame.m_colliderPoints[size_t(j)], frame.m_colliderArr[size_t(j)],
                          contact)) {
                    contact.order = WalkOrder(int(c), j - n);
                    contacts.Offer(contact);
                }
            }
        }
        frame.ForEachNearUnit(point, r, [&](int j) {
            Contact contact;
            if (j == index ||
                !Touch(mover, frame.m_colliderPoints[size_t(j)], frame.m_colliderArr[size_t(j)], contact))
                return;
            const int c = FirstSharedCell(cells, frame.CellsOf(j));
            if (c < 0)
                return;
            contact.order = WalkOrder(c, m + j);
            contacts.Offer(contact);
        });
        for (const Contact& contact : contacts.Items()) {
            if (contact.alongX)
                result.vector.x += contact.vector[0];
            if (contact.alongY)
                result.vector.y += contact.vector[1];
            result.collision += float3(contact.collision[0], contact.collision[1], contact.collision[2]);
            ++result.count;
        }
    } while (contacts.Dropped());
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
