// Query iteration against a plain loop over the same data, and command-buffer playback.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"

namespace {

using Ecs::Math::float3;

struct Velocity {
    float3 Value;
};
struct Health {
    float current;
};
struct Hit {};
struct Mark {
    int32_t value;
};

void RegisterTypes() {
    ECS_COMPONENT(Velocity);
    ECS_COMPONENT(Health);
    ECS_COMPONENT(Hit);
    ECS_BUFFER_ELEMENT(Mark);
    Ecs::RegisterEngineTypes();
}

constexpr int kEntityCount = 1'000'000;
constexpr float kDeltaTime = 0.016f;

void BM_QueryForEach(benchmark::State& state) {
    RegisterTypes();
    Ecs::EntityManager em = Ecs::EntityManager::Create();
    const auto archetype = Ecs::Archetype::Of<Ecs::Translation, Velocity>();
    for (int i = 0; i < kEntityCount; ++i) {
        const Ecs::Entity e = em.CreateEntity(archetype);
        em.SetComponent(e, Velocity{{float(i % 7), 1.0f, 0.0f}});
    }
    const Ecs::Query query = em.CreateQuery(Ecs::QueryDesc().All<Ecs::Translation, Velocity>());
    query.Count();  // builds the index before timing
    for (auto _ : state) {
        query.ForEach<Ecs::Translation, Velocity>(
            [](Ecs::Translation& t, const Velocity& v) { t.Value += v.Value * kDeltaTime; });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEntityCount);
}
BENCHMARK(BM_QueryForEach)->Unit(benchmark::kMillisecond);

void BM_PlainArrayLoop(benchmark::State& state) {
    std::vector<float3> positions(kEntityCount);
    std::vector<float3> velocities(kEntityCount);
    for (int i = 0; i < kEntityCount; ++i)
        velocities[size_t(i)] = {float(i % 7), 1.0f, 0.0f};
    for (auto _ : state) {
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] += velocities[i] * kDeltaTime;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEntityCount);
}
BENCHMARK(BM_PlainArrayLoop)->Unit(benchmark::kMillisecond);

constexpr int kCommandCount = 100'000;
constexpr int kExistingCount = 20'000;

// Five kinds in turn: create, set on the new entity, add a tag, append to a buffer, destroy.
void BM_CommandBufferPlayback(benchmark::State& state) {
    RegisterTypes();
    for (auto _ : state) {
        state.PauseTiming();
        Ecs::EntityManager em = Ecs::EntityManager::Create();
        std::vector<Ecs::Entity> existing;
        for (int i = 0; i < kExistingCount; ++i) {
            existing.push_back(em.CreateEntity(Ecs::Archetype::Of<Health>()));
            em.AddBuffer<Mark>(existing.back());
        }
        Ecs::CommandBuffer cb = Ecs::CommandBuffer::Create();
        const auto archetype = Ecs::Archetype::Of<Ecs::Translation, Health>();
        Ecs::Entity made;
        for (int i = 0; i < kCommandCount; ++i) {
            const Ecs::Entity target = existing[size_t(i / 5) % existing.size()];
            switch (i % 5) {
                case 0:
                    made = cb.CreateEntity(archetype);
                    break;
                case 1:
                    cb.SetComponent(made, Health{float(i)});
                    break;
                case 2:
                    cb.AddComponent<Hit>(target);
                    break;
                case 3:
                    cb.AppendToBuffer(target, Mark{i});
                    break;
                default:
                    cb.DestroyEntity(target);
                    break;
            }
        }
        state.ResumeTiming();
        cb.Playback(em);
    }
    state.SetItemsProcessed(state.iterations() * kCommandCount);
}
BENCHMARK(BM_CommandBufferPlayback)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
