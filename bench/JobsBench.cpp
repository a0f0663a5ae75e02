// One world frame of parallel per-entity work over 100,000 entities on 1 and on 8 workers, beside a
// plain oneTBB parallel_for over the same data and work; the fixed cost of a job, empty-bodied jobs
// of the sizes a battle frame runs, beside empty oneTBB parallel_fors of as many items; and a frame's
// first job after the workers fell asleep, beside oneTBB after the same pause.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/World.h"

namespace {

using Ecs::Math::float3;

struct Velocity {
    float3 Value;
};

constexpr int kEntityCount = 100'000;
constexpr int kFrames = 200;

// Enough arithmetic per entity to be worth spreading; positions and velocities stay bounded, so
// every frame costs the same.
inline void Step(float3& position, float3& velocity) {
    for (int step = 0; step < 16; ++step) {
        position = position * 0.5f + velocity * 0.25f;
        velocity = velocity * 0.9f + float3(std::sin(position.y), std::cos(position.x), 0.0f) * 0.1f;
    }
}

class IntegrateSystem : public Ecs::System {
public:
    static Ecs::Placement Place() { return Ecs::Placement::In<Ecs::PresentationGroup>(); }

protected:
    void OnCreate() override { m_movers = &DeclareQuery(Ecs::QueryDesc().All<Ecs::Translation, Velocity>()); }
    void OnUpdate() override {
        Dependency() = GetJobs().ForEach<Ecs::Translation, Velocity>(
            "Integrate", *m_movers, Ecs::EntityJobMode::Parallel,
            [](Ecs::Translation& t, Velocity& v) { Step(t.Value, v.Value); }, Dependency());
    }

private:
    Ecs::Query* m_movers = nullptr;
};

float3 StartVelocity(int i) {
    return {float(i % 7) * 0.1f, 0.1f, 0.0f};
}

void BM_ParallelFrame(benchmark::State& state) {
    ECS_COMPONENT(Velocity);
    Ecs::World world("Bench World", std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(0))));
    Ecs::EntityManager& em = world.GetEntityManager();
    for (int i = 0; i < kEntityCount; ++i) {
        const Ecs::Entity e = em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation, Velocity>());
        em.SetComponent(e, Velocity{StartVelocity(i)});
    }
    world.CreateSystem<IntegrateSystem>();
    world.Update(0.016f);  // sorts the world and builds the query before timing
    for (auto _ : state)
        world.Update(0.016f);
    state.SetItemsProcessed(state.iterations() * kEntityCount);
}
BENCHMARK(BM_ParallelFrame)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("workers")
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PlainParallelFor(benchmark::State& state) {
    std::vector<float3> positions(kEntityCount);
    std::vector<float3> velocities(kEntityCount);
    for (int i = 0; i < kEntityCount; ++i)
        velocities[size_t(i)] = StartVelocity(i);
    oneapi::tbb::task_arena arena(int(state.range(0)));
    for (auto _ : state) {
        arena.execute([&] {
            oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<size_t>(0, kEntityCount),
                                      [&](const oneapi::tbb::blocked_range<size_t>& part) {
                                          for (size_t i = part.begin(); i < part.end(); ++i)
                                              Step(positions[i], velocities[i]);
                                      });
        });
    }
    state.SetItemsProcessed(state.iterations() * kEntityCount);
}
BENCHMARK(BM_PlainParallelFor)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("workers")
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr int kFixedCostEntities = 2'000;
constexpr int kFixedCostItems = 8;

void BM_EmptyForEach(benchmark::State& state) {
    Ecs::World world("Bench World", std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(0))));
    Ecs::EntityManager& em = world.GetEntityManager();
    for (int i = 0; i < kFixedCostEntities; ++i)
        em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    const Ecs::Query query = em.CreateQuery(Ecs::QueryDesc().All<Ecs::Translation>());
    Ecs::Jobs& jobs = world.GetJobs();
    for (auto _ : state)
        jobs.ForEach<Ecs::Translation>("Empty", query, Ecs::EntityJobMode::Parallel,
                                       [](Ecs::Translation&) {});
    state.SetItemsProcessed(state.iterations() * kFixedCostEntities);
}
BENCHMARK(BM_EmptyForEach)->Arg(1)->Arg(8)->ArgName("workers")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EmptyParallelFor(benchmark::State& state) {
    Ecs::World world("Bench World", std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(0))));
    Ecs::Jobs& jobs = world.GetJobs();
    for (auto _ : state)
        jobs.ParallelFor("Empty", kFixedCostItems, 1, [](int) {});
    state.SetItemsProcessed(state.iterations() * kFixedCostItems);
}
BENCHMARK(BM_EmptyParallelFor)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("workers")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The client's frames are 20 ms apart, longer than the workers stay ready, so each frame's first job
// finds them asleep. Eight items of some microseconds each after an idle gap, which is not timed.
constexpr auto kIdleGap = std::chrono::milliseconds(2);
constexpr int kWakeItems = 8;
constexpr int kWakeJobs = 250;

void WakeItem(int item) {
    float3 position(float(item), 1.0f, 0.0f);
    float3 velocity(0.5f, 0.25f, 0.0f);
    for (int i = 0; i < 64; ++i)
        Step(position, velocity);
    benchmark::DoNotOptimize(position);
}

// Times `runJob` after each untimed idle gap.
template <class RunJob>
void TimeJobsAfterIdle(benchmark::State& state, RunJob&& runJob) {
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(kIdleGap);
        state.ResumeTiming();
        runJob();
    }
    state.SetItemsProcessed(state.iterations() * kWakeItems);
}

void BM_JobAfterIdle(benchmark::State& state) {
    Ecs::World world("Bench World", std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(0))));
    Ecs::Jobs& jobs = world.GetJobs();
    TimeJobsAfterIdle(state,
                      [&] { jobs.ParallelFor("Wake", kWakeItems, 1, [](int item) { WakeItem(item); }); });
}

void BM_PlainJobAfterIdle(benchmark::State& state) {
    oneapi::tbb::task_arena arena(int(state.range(0)));
    TimeJobsAfterIdle(state, [&] {
        arena.execute([] { oneapi::tbb::parallel_for(0, kWakeItems, [](int item) { WakeItem(item); }); });
    });
}

void AfterIdleRuns(benchmark::internal::Benchmark* bench) {
    bench->Arg(1)
        ->Arg(8)
        ->ArgName("workers")
        ->Iterations(kWakeJobs)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}
BENCHMARK(BM_JobAfterIdle)->Apply(AfterIdleRuns);
BENCHMARK(BM_PlainJobAfterIdle)->Apply(AfterIdleRuns);

// The same empty jobs as oneTBB runs them: items of the default grain, and 8 items of one each.
void BM_PlainEmptyParallelFor(benchmark::State& state) {
    const auto items = size_t(state.range(0));
    oneapi::tbb::task_arena arena(int(state.range(1)));
    for (auto _ : state) {
        arena.execute([&] {
            oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<size_t>(0, items),
                                      [](const oneapi::tbb::blocked_range<size_t>& part) {
                                          benchmark::DoNotOptimize(part.begin());
                                      });
        });
    }
    state.SetItemsProcessed(state.iterations() * int64_t(items));
}
BENCHMARK(BM_PlainEmptyParallelFor)
    ->ArgsProduct({{kFixedCostEntities, kFixedCostItems}, {1, 8}})
    ->ArgNames({"items", "workers"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
