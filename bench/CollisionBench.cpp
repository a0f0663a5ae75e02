// A frame of battle collisions among 2,000 overlapping units on the 60 × 45 field, through the
// collision jobs on 1 and 8 workers, against a plain single-threaded grid doing the same contact
// search and push.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/world/Area.h"
#include "battle/world/ColliderSystem.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/ComponentCatalogue.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/World.h"

namespace {

using Ecs::Math::float2;
using Ecs::Math::int2;

constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 units
constexpr float kRadius = 0.6f;

// Rows 1.1 apart with radius 0.6 overlap; a fixed jitter makes columns touch too.
std::vector<float2> Layout() {
    std::vector<float2> points;
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            // The remainder less 5 runs from -5 to 5, so the jitter stays within 0.15. Unit (0, 0)
            // gets -0.15 and stands at (-29.55, -21.3).
            const float jitter = float((i * 7 + j * 13) % 11 - 5) * 0.03f;
            points.emplace_back(-29.4f + 1.2f * float(i) + jitter, -21.45f + 1.1f * float(j) - jitter);
        }
    return points;
}

// Cells are 4 wide and about 4.09 high against circles 1.2 across, so a circle lies in at most
// four.
const Area kField(int2(15, 11), float2(60.0f, 45.0f));

void BM_CollisionFrame(benchmark::State& state) {
    RegisterBattleComponents();
    Ecs::World world("Collision", std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(0))));
    Ecs::EntityManager& em = world.GetEntityManager();
    const std::vector<float2> points = Layout();
    std::vector<Ecs::Entity> units;
    while (units.size() < points.size()) {
        const Ecs::Entity e = em.CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, ColliderComp, LifeStateComp, EulerAngle2D, MovementComp>());
        em.SetComponent(e, LifeStateComp{1.0f, 1.0f});
        ColliderComp collider;
        collider.radius = kRadius;
        collider.belongsTo = uint8_t(ColliderComp::EColliderLayer::Player);
        // Every layer bit is set, so the mask rules out no layer.
        collider.collidesWith = 0xFF;
        em.SetComponent(e, collider);
        MovementComp movement;
        movement.SetVelocity(0.0f, 1.0f);
        em.SetComponent(e, movement);
        units.push_back(e);
    }
    const auto colliders =
        Ecs::QueryDesc().All<Ecs::Translation, ColliderComp>().Any<LifeStateComp, SummonTag>();
    const Ecs::Query colliderQuery = em.CreateQuery(Ecs::QueryDesc(colliders).None<VillageTag>());
    // The units carry no PathInterpretState, so this query matches none of them; all 2,000 come
    // through the static query.
    const Ecs::Query dynamicQuery =
        em.CreateQuery(Ecs::QueryDesc(colliders).All<PathInterpretState, MovementComp>().None<VillageTag>());
    const Ecs::Query staticQuery =
        em.CreateQuery(Ecs::QueryDesc(colliders).All<EulerAngle2D, MovementComp>().None<VillageTag>());
    const Ecs::NativeList<Ecs::Math::float4> noObstacles;
    // Lives across iterations, so its construction stays out of the timing.
    ColliderSystem::ColliderFrame frame;
    for (auto _ : state) {
        state.PauseTiming();
        // A frame moves the units and changes their velocities. Both are put back untimed, or
        // later iterations would measure units already pushed apart.
        for (size_t k = 0; k < units.size(); ++k) {
            em.SetComponent(units[k], Ecs::Translation{{points[k], 0.0f}});
            MovementComp movement;
            movement.SetVelocity(0.0f, 1.0f);
            em.SetComponent(units[k], movement);
        }
        state.ResumeTiming();
        ColliderSystem::Collide(world.GetJobs(), kField, noObstacles, colliderQuery, dynamicQuery,
                                staticQuery, frame);
    }
    benchmark::DoNotOptimize(em.GetComponent<Ecs::Translation>(units[0]).Value.x);

    state.SetItemsProcessed(state.iterations() * int64_t(units.size()));
}

// The same frame over plain vectors: each circle's bounding-box cells, then per unit the averaged push
// from every overlapping circle met in its cells, the pushed position and the halved velocity.
void BM_PlainCollisionFrame(benchmark::State& state) {
    const std::vector<float2> points = Layout();
    const int n = int(points.size());
    const int2 grid = kField.gridSize;
    const float2 cell = kField.realEachGridScale;
    // Cells are stored column by column: with 11 rows, cell (2, 3) is at 2 * 11 + 3 = 25.
    std::vector<std::vector<int>> cells(size_t(grid.x * grid.y));
    std::vector<int2> unitFrom(points.size()), unitTo(points.size());
    // By unit, the last unit that met it. Two circles sharing several cells meet once in each, and
    // this mark makes the pair count once.
    std::vector<int> seen(points.size(), -1);
    std::vector<float2> pos, velocity, before;
    // Columns count right from x = -30 and rows count down from y = 22.5, so (0, 0) falls in cell
    // (7, 5). The clamp keeps circles that reach over the edge: one centred at x = 29.55 extends
    // to 30.15 and stays in the last column.
    auto cellOf = [&](float2 p) {
        return int2(std::clamp(int((p.x + 30.0f) / cell.x), 0, grid.x - 1),
                    std::clamp(int((22.5f - p.y) / cell.y), 0, grid.y - 1));
    };
    for (auto _ : state) {
        state.PauseTiming();
        pos = points;
        velocity.assign(size_t(n), float2(0.0f, 1.0f));
        state.ResumeTiming();
        // Clearing each list keeps its memory for the next round.
        for (auto& c : cells)
            c.clear();
        for (int i = 0; i < n; ++i) {
            const float2 p = pos[size_t(i)];
            // Rows count downwards, so the first cell comes from the upper left corner, with the
            // radius added to y.
            unitFrom[size_t(i)] = cellOf(float2(p.x - kRadius, p.y + kRadius));
            unitTo[size_t(i)] = cellOf(float2(p.x + kRadius, p.y - kRadius));
            for (int x = unitFrom[size_t(i)].x; x <= unitTo[size_t(i)].x; ++x)
                for (int y = unitFrom[size_t(i)].y; y <= unitTo[size_t(i)].y; ++y)
                    cells[size_t(x * grid.y + y)].push_back(i);
        }
        // Pushes are worked out from positions before any unit moved, so the result does not
        // depend on unit order.
        before = pos;
        for (int i = 0; i < n; ++i) {
            const float2 p = before[size_t(i)];
            float2 push;
            int count = 0;
            for (int x = unitFrom[size_t(i)].x; x <= unitTo[size_t(i)].x; ++x)
                for (int y = unitFrom[size_t(i)].y; y <= unitTo[size_t(i)].y; ++y)
                    for (const int j : cells[size_t(x * grid.y + y)]) {
                        if (j == i || seen[size_t(j)] == i)
                            continue;
                        seen[size_t(j)] = i;
                        const float2 g = before[size_t(j)] - p;
                        const float gSq = g.x * g.x + g.y * g.y;
                        // Coinciding centres give no direction and would divide by zero below.
                        // From a squared distance of 1.44 the circles no longer overlap.
                        if (gSq == 0.0f || gSq >= 4.0f * kRadius * kRadius)
                            continue;
                        const float length = std::sqrt(gSq);
                        // The factor is negative, so the push points away from the other circle by
                        // the overlap's depth: centres 1.0 apart give (1.0 - 1.2) / 1.0 = -0.2.
                        push += g * ((length - 2.0f * kRadius) / length);
                        ++count;
                    }
            if (count == 0)
                continue;
            // The mean of the pushes, not their sum: two equal pushes of 0.2 move the unit by 0.2,
            // and opposite ones cancel.
            pos[size_t(i)] = p + push / float(std::max(count, 1));
            velocity[size_t(i)] = velocity[size_t(i)] * 0.5f;
        }
        // A mark left from this round could make the same unit skip a neighbour in the next one.
        std::fill(seen.begin(), seen.end(), -1);
        benchmark::DoNotOptimize(pos.data());
        benchmark::DoNotOptimize(velocity.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}

// Wall time is reported because the calling thread's CPU time leaves out what the workers spend.
BENCHMARK(BM_CollisionFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainCollisionFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
