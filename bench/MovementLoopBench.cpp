// The battle world's whole movement loop on the sample battlefield: a crowd finds paths, follows them,
// moves and collides for 16 frames of 0.02 s from a fixed start, on 1 and 8 workers and at 1,000,
// 2,000 and 10,000 units, against the same work in plain loops over vectors, on one thread and spread
// by oneTBB over 1 and 8.
#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/PathArea.h"
#include "battle/world/Pathfinding.h"
#include "battle/world/PathfindingSystem.h"
#include "bench/SampleBattlefield.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/engine/Application.h"
#include "tests/battle/world/MovementBattle.h"

namespace {

using Ecs::Math::float2;
using Ecs::Math::float4;
using Ecs::Math::int2;

constexpr int kFrames = 16;
constexpr float kFrameTime = 0.02f;

void TellListeners(Ecs::World& world, bool enter) {
    for (Ecs::System* system : world.Systems())
        if (auto* listener = dynamic_cast<IListenerSystem*>(system)) {
            if (enter)
                listener->OnEnterGame(EGameMode::NormalMode);
            else
                listener->OnExitGame();
        }
}

void BM_MovementLoop(benchmark::State& state) {
    const Bench::SampleBattlefield field;
    BattleFlags::SetInGame(true);
    const int units = int(state.range(0));
    auto world = DefaultWorld::Create(MovementLoopSystems{},
                                      std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(1))));
    TellListeners(*world, true);
    Ecs::EntityManager& em = world->GetEntityManager();
    MovementBattle battle(em, units);
    auto* pathfinding = world->GetExistingSystem<PathfindingSystem>();
    const Ecs::Query shared =
        em.CreateQuery(Ecs::QueryDesc().Any<PathCollector, PathCollectRecorder>().Options(
            Ecs::QueryOptions::IncludeDisabled));
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration finds its paths again, in a world of the same size.
        pathfinding->OnResetGame();
        em.DestroyEntity(shared);
        battle.Restart();
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame)
            world->Update(kFrameTime);
    }
    benchmark::DoNotOptimize(em.GetComponent<Ecs::Translation>(battle.Units()[0]).Value.x);
    TellListeners(*world, false);
    BattleFlags::SetInGame(false);
    state.SetItemsProcessed(state.iterations() * int64_t(units) * kFrames);
}

// The same loop in plain code over vectors: one flood per destination and one walk per start cell and
// destination, then per frame the follow step along the path cells, the integration with decay, and the
// collision on the collider grid with the averaged push and the push out of the rocks. `forEach(n, fn)`
// calls fn(i) for every i in [0, n), in any order and on any thread: every step writes only item i.
template <class ForEach>
void PlainMovementLoop(benchmark::State& state, int units, ForEach&& forEach) {
    const Bench::SampleBattlefield field;
    const PathArea& pathArea = *PathArea::Instance();
    const Area& area = pathArea.m_pathArea;
    const Area& colliderArea = pathArea.m_colliderArea;
    const std::vector<MovementBattle::Walker> walkers = MovementBattle::Plan(units);
    const size_t n = walkers.size();
    constexpr float r = MovementBattle::kRadius;
    constexpr float s = MovementBattle::kSpeed;
    std::vector<float2> pos(n), velocity(n), before(n);
    std::vector<const std::vector<int2>*> paths(n);
    std::vector<int> pathIndex(n);
    std::vector<std::vector<int>> cells(size_t(colliderArea.gridCount));
    std::vector<int2> from(n), to(n);
    std::vector<float4> rocks;
    for (int i = 0; i < pathArea.m_obstacleList.Length(); ++i)
        rocks.push_back(pathArea.m_obstacleList[i]);
    const int2 grid = colliderArea.gridSize;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < n; ++i) {
            pos[i] = walkers[i].start;
            velocity[i] = {};
            pathIndex[i] = 0;
        }
        state.ResumeTiming();
        // The floods and walks first keyed, then each made as one item.
        std::map<std::pair<int, int>, Pathfinding::MappedJob> floods;
        std::map<std::tuple<int, int, int, int>, std::vector<int2>> walked;
        std::vector<decltype(walked)::iterator> walkOf(n);
        for (size_t i = 0; i < n; ++i) {
            const int2 d = walkers[i].destCoord;
            floods.try_emplace({d.x, d.y});
            int2 c;
            area.GetCoordByPoint(pos[i], c);
            walkOf[i] = walked.try_emplace({c.x, c.y, d.x, d.y}).first;
        }
        std::vector<decltype(floods)::iterator> floodList;
        for (auto it = floods.begin(); it != floods.end(); ++it)
            floodList.push_back(it);
        forEach(floodList.size(), [&](size_t f) {
            auto& [key, flood] = *floodList[f];
            flood = Pathfinding::MappedWithValidMap(int2(key.first, key.second), Ecs::Allocator::Persistent);
            flood.Execute();
        });
        std::vector<decltype(walked)::iterator> walkList;
        for (auto it = walked.begin(); it != walked.end(); ++it)
            walkList.push_back(it);
        forEach(walkList.size(), [&](size_t w) {
            auto& [key, path] = *walkList[w];
            const auto [sx, sy, dx, dy] = key;
            PathfindingSystem::StartLink(int2(sx, sy), int2(dx, dy), floods.at({dx, dy}), area.gridCount / 2,
                                         path);
        });
        for (size_t i = 0; i < n; ++i)
            paths[i] = &walkOf[i]->second;
        for (auto& [key, flood] : floods) {
            flood.DisposeQueue();
            flood.DisposeCostMap();
        }
        for (int frame = 0; frame < kFrames; ++frame) {
            forEach(n, [&](size_t i) {
                const std::vector<int2>& path = *paths[i];
                const float2 p = pos[i];
                const float2 d = walkers[i].dest - p;
                if (Ecs::Math::LengthSq(d) < 0.01f || pathIndex[i] >= int(path.size()))
                    return;
                float2 q;
                for (;;) {
                    area.GetPointByCoord(path[size_t(pathIndex[i])], q);
                    if (Ecs::Math::DistanceSq(p, q) > 0.25f * r * r || pathIndex[i] + 1 == int(path.size()))
                        break;
                    ++pathIndex[i];
                }
                const float m = Ecs::Math::DistanceSq(p, q);
                if (m == 0.0f)
                    return;
                ECSUtility::MoveTowards(velocity[i], (q - p) * (s / std::sqrt(m)), 2.0f * s, velocity[i]);
            });
            forEach(n, [&](size_t i) {
                pos[i] += velocity[i] * kFrameTime;
                velocity[i] *= 0.9f;
                before[i] = pos[i];
                colliderArea.GetCoordByPoint(pos[i] + float2(-r, r), from[i]);
                colliderArea.GetCoordByPoint(pos[i] + float2(r, -r), to[i]);
            });
            // The cell lists in unit order, as one thread fills them.
            for (auto& c : cells)
                c.clear();
            for (size_t i = 0; i < n; ++i)
                for (int x = from[i].x; x <= to[i].x; ++x)
                    for (int y = from[i].y; y <= to[i].y; ++y)
                        cells[size_t(x * grid.y + y)].push_back(int(i));
            forEach(n, [&](size_t i) {
                const float2 p = before[i];
                float2 push;
                int count = 0;
                for (int x = from[i].x; x <= to[i].x; ++x)
                    for (int y = from[i].y; y <= to[i].y; ++y)
                        for (const int j : cells[size_t(x * grid.y + y)]) {
                            // A neighbour counts in the first cell the two share.
                            const int2 first(std::max(from[i].x, from[size_t(j)].x),
                                             std::max(from[i].y, from[size_t(j)].y));
                            if (j == int(i) || first.x != x || first.y != y)
                                continue;
                            const float2 g = before[size_t(j)] - p;
                            const float gSq = Ecs::Math::LengthSq(g);
                            if (gSq == 0.0f || gSq >= 4.0f * r * r)
                                continue;
                            const float length = std::sqrt(gSq);
                            push += g * ((length - 2.0f * r) / length);
                            ++count;
                        }
                float2 np = count > 0 ? p + push / float(count) : p;
                for (const float4& rock : rocks) {
                    const float2 nearest(std::clamp(np.x, rock.x - rock.z, rock.x + rock.z),
                                         std::clamp(np.y, rock.y - rock.w, rock.y + rock.w));
                    const float2 out = np - nearest;
                    const float outSq = Ecs::Math::LengthSq(out);
                    if (outSq > 0.0f && outSq < r * r)
                        np += out * ((r - std::sqrt(outSq)) / std::sqrt(outSq));
                }
                if (count > 0)
                    velocity[i] *= 0.5f;
                pos[i] = np;
            });
        }
        benchmark::DoNotOptimize(pos.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * kFrames);
}

// On one thread, in plain loops.
void BM_PlainMovementLoop(benchmark::State& state) {
    PlainMovementLoop(state, int(state.range(0)), [](size_t n, auto&& fn) {
        for (size_t i = 0; i < n; ++i)
            fn(i);
    });
}

// Every step a bare oneTBB parallel_for on `workers` threads: what the host gives the same work spread
// with no entity store, queries or commands in the way. Static blocks give a thread the same units in
// every step, so that their lines stay on its core.
void BM_PlainParallelMovementLoop(benchmark::State& state) {
    oneapi::tbb::task_arena arena(int(state.range(1)));
    arena.execute([&] {
        PlainMovementLoop(state, int(state.range(0)), [](size_t n, auto&& fn) {
            oneapi::tbb::parallel_for(
                oneapi::tbb::blocked_range<size_t>(0, n),
                [&](const oneapi::tbb::blocked_range<size_t>& part) {
                    for (size_t i = part.begin(); i < part.end(); ++i)
                        fn(i);
                },
                oneapi::tbb::static_partitioner());
        });
    });
}

BENCHMARK(BM_MovementLoop)
    ->ArgsProduct({{1000, 2000, 10000}, {1, 8}})
    ->ArgNames({"units", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainMovementLoop)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->ArgNames({"units"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainParallelMovementLoop)
    ->ArgsProduct({{2000}, {1, 8}})
    ->ArgNames({"units", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
