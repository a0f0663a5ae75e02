// One world frame of parallel per-entity work over 100,000 entities, on 1 and on 8 workers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/World.h"

namespace {

using Ecs::Math::float3;

struct Velocity {
    float3 Value;
};

constexpr int kEntityCount = 100'000;

// Integrates and damps every velocity, with enough arithmetic per entity to be worth spreading.
class IntegrateSystem : public Ecs::System {
public:
    static Ecs::Placement Place() { return Ecs::Placement::In<Ecs::PresentationGroup>(); }

protected:
    void OnCreate() override { m_movers = &DeclareQuery(Ecs::QueryDesc().All<Ecs::Translation, Velocity>()); }
    void OnUpdate() override {
        const float dt = GetTime().deltaTime;
        Dependency() = GetJobs().ForEach<Ecs::Translation, Velocity>(
            "Integrate", *m_movers, Ecs::EntityJobMode::Parallel,
            [dt](Ecs::Translation& t, Velocity& v) {
                for (int step = 0; step < 16; ++step) {
                    t.Value += v.Value * (dt / 16.0f);
                    v.Value =
                        v.Value * 0.99f + float3(std::sin(t.Value.y), std::cos(t.Value.x), 0.0f) * 0.01f;
                }
            },
            Dependency());
    }

private:
    Ecs::Query* m_movers = nullptr;
};

void BM_ParallelFrame(benchmark::State& state) {
    ECS_COMPONENT(Velocity);
    Ecs::World world("Bench World", std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(0))));
    Ecs::EntityManager& em = world.GetEntityManager();
    for (int i = 0; i < kEntityCount; ++i) {
        const Ecs::Entity e = em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation, Velocity>());
        em.SetComponent(e, Velocity{{float(i % 7), 1.0f, 0.0f}});
    }
    world.CreateSystem<IntegrateSystem>();
    world.Update(0.016f);  // sorts the world and builds the query before timing
    for (auto _ : state)
        world.Update(0.016f);
    state.SetItemsProcessed(state.iterations() * kEntityCount);
}
BENCHMARK(BM_ParallelFrame)->Arg(1)->Arg(8)->ArgName("workers")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
