// The flood of one destination over the sample battlefield's 60 × 45 cost map against the same
// relaxation over plain arrays, and a whole path cycle for many movers.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "battle/world/Pathfinding.h"
#include "battle/world/PathfindingSystem.h"
#include "bench/SampleBattlefield.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/engine/Application.h"

namespace {

using Ecs::Math::float2;
using Ecs::Math::int2;

// The cell both floods start from, in grid coordinates; it has to lie inside the 60 × 45 grid,
// because the plain flood writes its cost without a bounds test.
const int2 kTarget(45, 30);

// The timed part covers making the job, running it and releasing it. The cost of cell (0, 0) is
// read before the two Dispose calls, and both calls are made in every iteration because the job is
// allocated as Persistent.
void BM_Flood(benchmark::State& state) {
    const Bench::SampleBattlefield field;
    for (auto _ : state) {
        Pathfinding::MappedJob flood = Pathfinding::MappedWithValidMap(kTarget, Ecs::Allocator::Persistent);
        flood.Execute();
        benchmark::DoNotOptimize(flood.Cost(int2(0, 0)));
        flood.DisposeQueue();
        flood.DisposeCostMap();
    }
}

// The same relaxation over a plain cost grid with a deque.
void BM_PlainFlood(benchmark::State& state) {
    const Bench::SampleBattlefield field;
    const int w = Pathfinding::s_gridSize.x;
    const int h = Pathfinding::s_gridSize.y;
    std::vector<int> nodeCost(size_t(w * h));
    // The cell costs are copied into one flat array before timing starts, so only the relaxation
    // is measured. Cell (x, y) sits at x * h + y: with h = 45 the target (45, 30) is entry 45 * 45
    // + 30 = 2055.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            nodeCost[size_t(x * h + y)] = Pathfinding::s_map[size_t(x)][size_t(y)].cost;
    const int2 steps[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (auto _ : state) {
        // INT32_MAX marks a cell not reached yet. It is never added to, since a base cost is read
        // only from a queued cell, and a cell gets its real cost before it is queued.
        std::vector<int> cost(size_t(w * h), INT32_MAX);
        std::deque<int2> queue;
        queue.push_back(kTarget);
        cost[size_t(kTarget.x * h + kTarget.y)] = 0;
        // A cell may be queued again when a cheaper way to it turns up later. Its cost is read
        // when it is taken out, so an older entry also spreads the newest value. The loop ends
        // because a push needs a strictly lower cost; with <= two neighbours of cost 0 would queue
        // each other for ever.
        while (!queue.empty()) {
            const int2 n = queue.front();
            queue.pop_front();
            const int base = cost[size_t(n.x * h + n.y)];
            for (const int2 s : steps) {
                // The bounds tests must stay ahead of the nodeCost lookup, which would otherwise
                // index outside the array. A negative node cost means the cell cannot be entered.
                const int2 m = n + s;
                if (m.x < 0 || m.x >= w || m.y < 0 || m.y >= h || nodeCost[size_t(m.x * h + m.y)] < 0)
                    continue;
                // The price is that of the cell being entered, so the target itself costs 0, a
                // neighbour of node cost 2 gets 2, and a cell of node cost 3 behind it gets 5.
                const int c = base + nodeCost[size_t(m.x * h + m.y)];
                if (c < cost[size_t(m.x * h + m.y)]) {
                    cost[size_t(m.x * h + m.y)] = c;
                    queue.push_back(m);
                }
            }
        }
        benchmark::DoNotOptimize(cost[0]);
    }
}

// One full cycle (collect, map, link, deliver) for movers spread over the field toward 8 destinations.
void BM_PathCycle(benchmark::State& state) {
    const Bench::SampleBattlefield field;
    BattleFlags::SetInGame(true);
    auto world =
        DefaultWorld::Create(SystemList<AfterBeginSimulationSystem, CoreSystemGroup, PathfindingSystem>{},
                             std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(1))));
    auto* system = world->GetExistingSystem<PathfindingSystem>();
    system->OnEnterGame(EGameMode::NormalMode);
    Ecs::EntityManager& em = world->GetEntityManager();
    const int movers = int(state.range(0));
    int made = 0;
    // 7 and 60 share no factor, so x visits all 60 columns before it repeats. One sweep tries 60 *
    // 15 = 900 cells, so 2,000 movers take at least three sweeps and some share a start cell. The
    // loop ends only by reaching `movers`, so some tried cell must pass Check.
    for (int x = 0; made < movers; x = (x + 7) % 60)
        for (int y = 0; y < 45 && made < movers; y += 3)
            if (PathArea::Instance()->Check(x, y)) {
                const Ecs::Entity e =
                    em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation, ColliderComp, PathInterpretState,
                                                       PathfindingComp, PathPointBuffer>());
                float2 pos;
                PathArea::Instance()->m_pathArea.GetPointByCoord(int2(x, y), pos);
                em.SetComponent(e, Ecs::Translation{{pos, 0.0f}});
                PathInterpretState s;
                // Mover 0 heads for (5, 40), mover 7 for (54, 12), and mover 8 for (5, 40) again;
                // all eight cells lie inside the grid.
                s.destCoord = int2(5 + 7 * (made % 8), 40 - 4 * (made % 8));
                em.SetComponent(e, s);
                ++made;
            }
    // Collectors and recorders of every kind, the disabled pooled ones included.
    const Ecs::Query shared =
        em.CreateQuery(Ecs::QueryDesc().Any<PathCollector, PathCollectRecorder>().Options(
            Ecs::QueryOptions::IncludeDisabled));
    for (auto _ : state) {
        // Drop the shared paths and their entities so every cycle floods and links again in a world of
        // the same size.
        state.PauseTiming();
        system->OnResetGame();
        em.DestroyEntity(shared);
        state.ResumeTiming();
        // The state is tested after the update, so at least one frame runs even if the system is
        // already waiting for targets. The number of frames is whatever the cycle needs.
        do
            world->Update(0.02f);
        while (system->State() != PathfindingSystem::EPathfindingStateType::WaitCollectTarget);
    }
    system->OnExitGame();
    BattleFlags::SetInGame(false);
    state.SetItemsProcessed(state.iterations() * movers);
}

BENCHMARK(BM_Flood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainFlood)->Unit(benchmark::kMicrosecond);
// Real time is used because the work is spread over pool threads, which the main thread's CPU time
// would not count.
BENCHMARK(BM_PathCycle)->Args({2000, 1})->Args({2000, 8})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
