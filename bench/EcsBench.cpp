// Entity-component-system hot paths, each beside a plain reference doing the same work in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/WorkerPoolExecutor.h"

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
struct Owner {
    Ecs::Entity owner;
    int32_t key;
};
template <int N>
struct Kind {};

void RegisterTypes() {
    ECS_COMPONENT(Velocity);
    ECS_COMPONENT(Health);
    ECS_COMPONENT(Hit);
    ECS_BUFFER_ELEMENT(Mark);
    ECS_COMPONENT(Owner, ECS_ENTITY_FIELD(Owner, owner));
    ECS_COMPONENT(Kind<0>);
    ECS_COMPONENT(Kind<1>);
    ECS_COMPONENT(Kind<2>);
    ECS_COMPONENT(Kind<3>);
    Ecs::RegisterEngineTypes();
}

// The archetype of entity i when `kinds` archetypes alternate by index; all carry Translation and Velocity.
Ecs::Archetype MoverArchetype(int i, int kinds) {
    Ecs::Archetype archetype = Ecs::Archetype::Of<Ecs::Translation, Velocity>();
    const Ecs::TypeId kind[] = {Ecs::TypeOf<Kind<0>>(), Ecs::TypeOf<Kind<1>>(), Ecs::TypeOf<Kind<2>>(),
                                Ecs::TypeOf<Kind<3>>()};
    archetype.Add(kind[i % kinds]);
    return archetype;
}

Ecs::EntityManager MakeMovers(int count, int kinds) {
    Ecs::EntityManager em = Ecs::EntityManager::Create();
    for (int i = 0; i < count; ++i) {
        const Ecs::Entity e = em.CreateEntity(MoverArchetype(i, kinds));
        em.SetComponent(e, Velocity{{float(i % 7), 1.0f, 0.0f}});
    }
    return em;
}

constexpr float kDeltaTime = 0.016f;

// Two-component iteration: range(0) entities, range(1) archetypes alternating by index.
void BM_QueryForEach(benchmark::State& state) {
    RegisterTypes();
    const int count = int(state.range(0));
    Ecs::EntityManager em = MakeMovers(count, int(state.range(1)));
    const Ecs::Query query = em.CreateQuery(Ecs::QueryDesc().All<Ecs::Translation, Velocity>());
    query.Chunks();  // builds the runs before timing
    for (auto _ : state) {
        query.ForEach<Ecs::Translation, Velocity>(
            [](Ecs::Translation& t, const Velocity& v) { t.Value += v.Value * kDeltaTime; });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_QueryForEach)
    ->ArgsProduct({{10'000, 100'000, 1'000'000}, {1, 2, 4}})
    ->ArgNames({"entities", "archetypes"})
    ->Unit(benchmark::kMicrosecond);

void BM_PlainArrayLoop(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    std::vector<float3> positions(count);
    std::vector<float3> velocities(count);
    for (size_t i = 0; i < count; ++i)
        velocities[i] = {float(i % 7), 1.0f, 0.0f};
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i)
            positions[i] += velocities[i] * kDeltaTime;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}
BENCHMARK(BM_PlainArrayLoop)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->ArgName("entities")
    ->Unit(benchmark::kMicrosecond);

// The same loop over separately allocated blocks of 256 rows, both columns in one allocation: what a
// chunk per archetype and block costs, against the store's columns in slabs of consecutive blocks.
void BM_PlainBlockLoop(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    constexpr size_t kRows = Ecs::kChunkCapacity;
    struct Block {
        float3 positions[kRows];
        float3 velocities[kRows];
    };
    std::vector<std::unique_ptr<Block>> blocks;
    for (size_t b = 0; b * kRows < count; ++b) {
        blocks.push_back(std::make_unique<Block>());
        for (size_t r = 0; r < kRows; ++r)
            blocks.back()->velocities[r] = {float((b * kRows + r) % 7), 1.0f, 0.0f};
    }
    for (auto _ : state) {
        for (const auto& block : blocks)
            for (size_t r = 0; r < kRows; ++r)
                block->positions[r] += block->velocities[r] * kDeltaTime;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
}
BENCHMARK(BM_PlainBlockLoop)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->ArgName("entities")
    ->Unit(benchmark::kMicrosecond);

// IsEmpty of a query that matches nothing, right after one structural change elsewhere.
void BM_IsEmptyAfterChange(benchmark::State& state) {
    RegisterTypes();
    Ecs::EntityManager em = MakeMovers(int(state.range(0)), 1);
    const Ecs::Query nothing = em.CreateQuery(Ecs::QueryDesc().All<Health>());
    const Ecs::Entity first{0, 1};
    bool add = true;
    for (auto _ : state) {
        if (add)
            em.AddComponent<Hit>(first);
        else
            em.RemoveComponent<Hit>(first);
        add = !add;
        benchmark::DoNotOptimize(nothing.IsEmpty());
    }
}
BENCHMARK(BM_IsEmptyAfterChange)->Arg(10'000)->Arg(1'000'000)->ArgName("entities");

// The structural change of BM_IsEmptyAfterChange alone.
void BM_ChangeAlone(benchmark::State& state) {
    RegisterTypes();
    Ecs::EntityManager em = MakeMovers(int(state.range(0)), 1);
    const Ecs::Entity first{0, 1};
    bool add = true;
    for (auto _ : state) {
        if (add)
            em.AddComponent<Hit>(first);
        else
            em.RemoveComponent<Hit>(first);
        add = !add;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChangeAlone)->Arg(10'000)->Arg(1'000'000)->ArgName("entities");

// Add then remove one tag on every entity in turn: range(0) entities over range(1) archetypes.
void BM_AddRemove(benchmark::State& state) {
    RegisterTypes();
    const int count = int(state.range(0));
    Ecs::EntityManager em = MakeMovers(count, int(state.range(1)));
    int index = 0;
    for (auto _ : state) {
        const Ecs::Entity e{index, 1};
        em.AddComponent<Hit>(e);
        em.RemoveComponent<Hit>(e);
        index = index + 1 == count ? 0 : index + 1;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_AddRemove)
    ->Args({10'000, 1})
    ->Args({100'000, 1})
    ->Args({1'000'000, 1})
    ->Args({100'000, 4})
    ->ArgNames({"entities", "archetypes"});

// Five kinds in turn: create, set on the new entity, add a tag, append to a buffer, destroy.
// range(0) commands over range(0) / 5 existing entities.
void BM_CommandBufferPlayback(benchmark::State& state) {
    RegisterTypes();
    const int commands = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ecs::EntityManager em = Ecs::EntityManager::Create();
        std::vector<Ecs::Entity> existing;
        for (int i = 0; i < commands / 5; ++i) {
            existing.push_back(em.CreateEntity(Ecs::Archetype::Of<Health>()));
            em.AddBuffer<Mark>(existing.back());
        }
        Ecs::CommandBuffer cb = Ecs::CommandBuffer::Create();
        const auto archetype = Ecs::Archetype::Of<Ecs::Translation, Health>();
        Ecs::Entity made;
        for (int i = 0; i < commands; ++i) {
            const Ecs::Entity target = existing[size_t(i / 5)];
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
        state.PauseTiming();
        em = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * commands);
}
BENCHMARK(BM_CommandBufferPlayback)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->ArgName("commands")
    ->Unit(benchmark::kMillisecond);

// The same changes made at once through the entity manager.
void BM_ImmediateChanges(benchmark::State& state) {
    RegisterTypes();
    const int commands = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ecs::EntityManager em = Ecs::EntityManager::Create();
        std::vector<Ecs::Entity> existing;
        for (int i = 0; i < commands / 5; ++i) {
            existing.push_back(em.CreateEntity(Ecs::Archetype::Of<Health>()));
            em.AddBuffer<Mark>(existing.back());
        }
        const auto archetype = Ecs::Archetype::Of<Ecs::Translation, Health>();
        state.ResumeTiming();
        Ecs::Entity made;
        for (int i = 0; i < commands; ++i) {
            const Ecs::Entity target = existing[size_t(i / 5)];
            switch (i % 5) {
                case 0:
                    made = em.CreateEntity(archetype);
                    break;
                case 1:
                    em.SetComponent(made, Health{float(i)});
                    break;
                case 2:
                    em.AddComponent<Hit>(target);
                    break;
                case 3:
                    em.GetBuffer<Mark>(target).Add(Mark{i});
                    break;
                default:
                    em.DestroyEntity(target);
                    break;
            }
        }
        state.PauseTiming();
        em = {};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * commands);
}
BENCHMARK(BM_ImmediateChanges)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->ArgName("commands")
    ->Unit(benchmark::kMillisecond);

// What two parallel jobs of range(1) workers record for range(0) items, played back on their executor:
// each item makes an entity with a value and an 8-element buffer, then a second entity whose value names
// the first.
// The same changes made at once through the entity manager are the reference.
struct TypesRegistered {
    TypesRegistered() { RegisterTypes(); }
};

// The entities both rows below make, registered before the members that name their types.
struct PairScene : TypesRegistered {
    const Ecs::Archetype madeArchetype = Ecs::Archetype::Of<Health, Mark>();
    const Ecs::Archetype ownerArchetype = Ecs::Archetype::Of<Owner>();
    const std::vector<Mark> marks = std::vector<Mark>(8, Mark{7});
    Ecs::EntityManager em = Ecs::EntityManager::Create();
    // Everything goes after each round, so the next one reuses the same indices, as a steady frame does.
    const Ecs::Query all = em.CreateQuery({Ecs::QueryDesc().All<Health>(), Ecs::QueryDesc().All<Owner>()});
};

// The job-recording rows: a frame's worth and ten times more, recorded by 1 and by 8 workers.
void JobPlaybackArgs(benchmark::internal::Benchmark* b) {
    for (const int items : {2'000, 20'000})
        for (const int workers : {1, 8})
            b->Args({items, workers});
    b->ArgNames({"items", "workers"})->Unit(benchmark::kMicrosecond);
}

void BM_JobsCommandBufferPlayback(benchmark::State& state) {
    PairScene scene;
    auto& [madeArchetype, ownerArchetype, marks, em, all] = scene;
    const int items = int(state.range(0));
    Ecs::Jobs jobs(em.Store(), std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(1))));
    std::vector<Ecs::Entity> made(static_cast<size_t>(items));
    for (auto _ : state) {
        state.PauseTiming();
        Ecs::CommandBuffer cb = Ecs::CommandBuffer::Create();
        Ecs::CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
        jobs.ParallelFor("Make", items, 8, [&](int i) {
            made[size_t(i)] = writer.CreateEntity(i, madeArchetype);
            writer.SetComponent(i, made[size_t(i)], Health{float(i)});
            writer.SetBuffer(i, made[size_t(i)], std::span<const Mark>(marks));
        });
        jobs.ParallelFor("Own", items, 8, [&](int i) {
            const Ecs::Entity owner = writer.CreateEntity(i, ownerArchetype);
            writer.SetComponent(i, owner, Owner{made[size_t(i)], i});
        });
        Ecs::PlaybackReport report;
        state.ResumeTiming();
        cb.Playback(em, report, &jobs.Executor());
        state.PauseTiming();
        em.DestroyEntity(all);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * items * 5);
}
BENCHMARK(BM_JobsCommandBufferPlayback)->Apply(JobPlaybackArgs);

void BM_JobsImmediateChanges(benchmark::State& state) {
    PairScene scene;
    auto& [madeArchetype, ownerArchetype, marks, em, all] = scene;
    const int items = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < items; ++i) {
            const Ecs::Entity e = em.CreateEntity(madeArchetype);
            em.SetComponent(e, Health{float(i)});
            em.GetBuffer<Mark>(e).CopyFrom(std::span<const Mark>(marks));
            const Ecs::Entity owner = em.CreateEntity(ownerArchetype);
            em.SetComponent(owner, Owner{e, i});
        }
        state.PauseTiming();
        em.DestroyEntity(all);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * items * 5);
}
BENCHMARK(BM_JobsImmediateChanges)->Arg(2'000)->Arg(20'000)->ArgName("items")->Unit(benchmark::kMicrosecond);

// Destructions that a parallel job of range(1) workers recorded for range(0) entities whose values it
// just wrote, as a frame ends what an earlier one made, played back on the job's executor. The same
// destructions made at once through the entity manager after the same job are the reference.
struct DestroyScene : TypesRegistered {
    Ecs::EntityManager em = Ecs::EntityManager::Create();
    const Ecs::Query owners = em.CreateQuery(Ecs::QueryDesc().All<Owner, Health>());
    Ecs::Jobs jobs;
    DestroyScene(int workers) : jobs(em.Store(), std::make_unique<Ecs::WorkerPoolExecutor>(workers)) {}

    // Makes `count` entities and writes them on the workers, recording their destruction into `cb` when
    // it is given.
    void Prepare(int count, Ecs::CommandBuffer* cb) {
        for (int i = 0; i < count; ++i)
            em.CreateEntity(Ecs::Archetype::Of<Owner, Health>());
        Ecs::CommandBuffer::ParallelWriter writer;
        if (cb)
            writer = cb->AsParallelWriter();
        jobs.ForEach<Owner, Health>("Write", owners, Ecs::EntityJobMode::Parallel,
                                    [&](Ecs::Entity e, int i, Owner& owner, Health& health) {
                                        owner = {e, i};
                                        health.current = float(i);
                                        if (cb)
                                            writer.DestroyEntity(i, e);
                                    });
    }
};

void BM_JobsDestroyPlayback(benchmark::State& state) {
    DestroyScene scene(int(state.range(1)));
    const int items = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ecs::CommandBuffer cb = Ecs::CommandBuffer::Create();
        scene.Prepare(items, &cb);
        Ecs::PlaybackReport report;
        state.ResumeTiming();
        cb.Playback(scene.em, report, &scene.jobs.Executor());
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_JobsDestroyPlayback)->Apply(JobPlaybackArgs);

void BM_JobsImmediateDestroy(benchmark::State& state) {
    DestroyScene scene(int(state.range(1)));
    const int items = int(state.range(0));
    std::vector<Ecs::Entity> made;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Prepare(items, nullptr);
        const std::span<const Ecs::Entity> members = scene.owners.Entities();
        made.assign(members.begin(), members.end());
        state.ResumeTiming();
        for (const Ecs::Entity e : made)
            scene.em.DestroyEntity(e);
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_JobsImmediateDestroy)->Apply(JobPlaybackArgs);

}  // namespace

BENCHMARK_MAIN();
