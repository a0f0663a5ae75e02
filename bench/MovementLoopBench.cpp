// The battle world's whole movement loop on the sample battlefield: a crowd finds paths, follows them,
// moves and collides for 16 frames of 0.02 s from a fixed start, on 1 and 8 workers and at 1,000,
// 2,000 and 10,000 units, against the same work in plain single-threaded loops over vectors.
#include <benchmark/benchmark.h>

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

// The same loop in plain code on one thread: one flood per destination and one walk per start cell
// and destination, then per frame the follow step along the path cells, the integration with decay,
// and the collision on the collider grid with the averaged push and the push out of the rocks.
void BM_PlainMovementLoop(benchmark::State& state) {
    const Bench::SampleBattlefield field;
    const PathArea& pathArea = *PathArea::Instance();
    const Area& area = pathArea.m_pathArea;
    const Area& colliderArea = pathArea.m_colliderArea;
    const std::vector<MovementBattle::Walker> walkers = MovementBattle::Plan(int(state.range(0)));
    const size_t n = walkers.size();
    constexpr float r = MovementBattle::kRadius;
    constexpr float s = MovementBattle::kSpeed;
    std::vector<float2> pos(n), velocity(n), before(n);
    std::vector<std::vector<int2>> paths(n);
    std::vector<int> pathIndex(n);
    std::vector<std::vector<int>> cells(size_t(colliderArea.gridCount));
    std::vector<int2> from(n), to(n);
    std::vector<int> seen(n, -1);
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
        std::map<std::tuple<int, int, int, int>, std::vector<int2>> walked;
        std::map<std::pair<int, int>, Pathfinding::MappedJob> floods;
        for (size_t i = 0; i < n; ++i) {
            const int2 d = walkers[i].destCoord;
            auto flood = floods.find({d.x, d.y});
            if (flood == floods.end()) {
                flood = floods
                            .emplace(std::pair(d.x, d.y),
                                     Pathfinding::MappedWithValidMap(d, Ecs::Allocator::Persistent))
                            .first;
                flood->second.Execute();
            }
            int2 c;
            area.GetCoordByPoint(pos[i], c);
            auto [path, made] = walked.try_emplace({c.x, c.y, d.x, d.y});
            if (made)
                PathfindingSystem::StartLink(c, d, flood->second, area.gridCount / 2, path->second);
            paths[i] = path->second;
        }
        for (auto& [key, flood] : floods) {
            flood.DisposeQueue();
            flood.DisposeCostMap();
        }
        for (int frame = 0; frame < kFrames; ++frame) {
            for (size_t i = 0; i < n; ++i) {
                const float2 p = pos[i];
                const float2 d = walkers[i].dest - p;
                if (Ecs::Math::LengthSq(d) < 0.01f || pathIndex[i] >= int(paths[i].size()))
                    continue;
                float2 q;
                for (;;) {
                    area.GetPointByCoord(paths[i][size_t(pathIndex[i])], q);
                    if (Ecs::Math::DistanceSq(p, q) > 0.25f * r * r ||
                        pathIndex[i] + 1 == int(paths[i].size()))
                        break;
                    ++pathIndex[i];
                }
                const float m = Ecs::Math::DistanceSq(p, q);
                if (m == 0.0f)
                    continue;
                ECSUtility::MoveTowards(velocity[i], (q - p) * (s / std::sqrt(m)), 2.0f * s, velocity[i]);
            }
            for (size_t i = 0; i < n; ++i) {
                pos[i] += velocity[i] * kFrameTime;
                velocity[i] *= 0.9f;
            }
            for (auto& c : cells)
                c.clear();
            for (size_t i = 0; i < n; ++i) {
                colliderArea.GetCoordByPoint(pos[i] + float2(-r, r), from[i]);
                colliderArea.GetCoordByPoint(pos[i] + float2(r, -r), to[i]);
                for (int x = from[i].x; x <= to[i].x; ++x)
                    for (int y = from[i].y; y <= to[i].y; ++y)
                        cells[size_t(x * grid.y + y)].push_back(int(i));
            }
            before = pos;
            for (size_t i = 0; i < n; ++i) {
                const float2 p = before[i];
                float2 push;
                int count = 0;
                for (int x = from[i].x; x <= to[i].x; ++x)
                    for (int y = from[i].y; y <= to[i].y; ++y)
                        for (const int j : cells[size_t(x * grid.y + y)]) {
                            if (j == int(i) || seen[size_t(j)] == int(i))
                                continue;
                            seen[size_t(j)] = int(i);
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
            }
            std::fill(seen.begin(), seen.end(), -1);
        }
        benchmark::DoNotOptimize(pos.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n) * kFrames);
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

}  // namespace

BENCHMARK_MAIN();
