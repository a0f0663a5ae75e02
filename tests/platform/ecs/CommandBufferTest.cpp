#include "platform/ecs/CommandBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ecs/CommandBufferQueue.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/engine/Log.h"
#include "tests/platform/ecs/TestComponents.h"

using namespace Ecs;

namespace {

class CommandBufferTest : public EcsTest {
protected:
    std::vector<Entity> All(const QueryDesc& desc) {
        const Query query = em.CreateQuery(desc);
        return {query.Entities().begin(), query.Entities().end()};
    }
};

TEST_F(CommandBufferTest, PlaceholderInsideAnotherNewEntitysValue) {
    const Entity prefab = em.CreatePrefab(Archetype::Of<SummonData>());
    CommandBuffer cb = CommandBuffer::Create();
    const Entity s = cb.Instantiate(prefab);
    const Entity r = cb.CreateEntity();
    cb.AddComponent(r, SpawnDomainEvent{s, s, 1});
    EXPECT_TRUE(s.IsDeferred());
    EXPECT_FALSE(em.Exists(s));
    cb.Playback(em);

    const auto events = All(QueryDesc().All<SpawnDomainEvent>());
    const auto summons = All(QueryDesc().All<SummonData>());
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(summons.size(), 1u);
    const Entity summon = summons[0];
    const SpawnDomainEvent event = em.GetComponent<SpawnDomainEvent>(events[0]);
    EXPECT_EQ(event.dependency, summon);
    EXPECT_EQ(event.followedEntity, summon);
    EXPECT_TRUE(em.Exists(summon));
    EXPECT_FALSE(em.HasComponent<Prefab>(summon));
    EXPECT_FALSE(summon.IsDeferred());
}

// A template's instance carries every component, tag and buffer of it, so that the values set on the
// instance through the command buffer (the mesh colour of a shot among them) find their columns.
TEST_F(CommandBufferTest, AnInstanceCarriesEveryComponentOfItsTemplate) {
    for (const bool prefab : {true, false}) {
        SCOPED_TRACE(prefab);
        const Archetype shape = Archetype::Of<Foo, MaterialColor, EventTag, Translation>();
        const Entity source = prefab ? em.CreatePrefab(shape) : em.CreateEntity(shape);
        em.SetComponent(source, MaterialColor{{0.25f, 0.5f, 0.75f, 1.0f}});
        em.AddBuffer<LetterBuffer>(source).Add({'a'});
        CommandBuffer cb = CommandBuffer::Create();
        const Entity tinted = cb.Instantiate(source);
        cb.SetComponent(tinted, MaterialColor{{1.0f, 0.0f, 0.0f, 1.0f}});
        cb.Instantiate(source);
        cb.Playback(em);
        const auto copies = All(QueryDesc().All<Foo, MaterialColor, EventTag, Translation, LetterBuffer>());
        // Queries leave templates out; the plain source is found with its copies.
        ASSERT_EQ(copies.size(), prefab ? 2u : 3u);
        std::vector<float> reds;
        for (const Entity copy : copies) {
            if (copy == source)
                continue;
            EXPECT_EQ(em.GetBuffer<LetterBuffer>(copy).Length(), 1);
            EXPECT_EQ(em.HasComponent<Prefab>(copy), false);
            reds.push_back(em.GetComponent<MaterialColor>(copy).Value.x);
        }
        std::sort(reds.begin(), reds.end());
        EXPECT_EQ(reds, (std::vector<float>{0.25f, 1.0f}));
        em.DestroyAllEntities();
    }
}

TEST_F(CommandBufferTest, PlaceholderStoredOnExistingEntities) {
    const Entity barPrefab = em.CreatePrefab(Archetype::Of<Foo>());
    const Entity x = em.CreateEntity();
    const Entity unit = em.CreateEntity();
    em.AddBuffer<EntityStorageBuffer>(unit).Add({{1, x, 0}});

    CommandBuffer cb = CommandBuffer::Create();
    const Entity bar = cb.Instantiate(barPrefab);
    cb.AddComponent(unit, HPBarCarrier{bar});
    const Entity proof = cb.CreateEntity(Archetype::Of<Translation, LivingProof>());
    cb.AppendToBuffer(unit, EntityStorageBuffer{{2, proof, 0}});
    const Entity timer = cb.CreateEntity();
    cb.AddComponent(timer, EcsTimerEvent{1.0f, {unit, proof, 3}});

    EXPECT_EQ(em.GetBuffer<EntityStorageBuffer>(unit).Length(), 1);
    EXPECT_FALSE(em.Exists(proof));
    EXPECT_FALSE(em.HasComponent<LivingProof>(proof));
    cb.Playback(em);

    const auto bars = All(QueryDesc().All<Foo>());
    const auto proofs = All(QueryDesc().All<LivingProof>());
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_EQ(proofs.size(), 1u);
    EXPECT_EQ(em.GetComponent<HPBarCarrier>(unit).hpBar, bars[0]);
    const DynamicBuffer<EntityStorageBuffer> storage = em.GetBuffer<EntityStorageBuffer>(unit);
    ASSERT_EQ(storage.Length(), 2);
    EXPECT_EQ(storage[0].storageData.entity, x);
    EXPECT_EQ(storage[1].storageData.entity, proofs[0]);
    const EcsTimerEvent event = em.GetComponent<EcsTimerEvent>(All(QueryDesc().All<EcsTimerEvent>())[0]);
    EXPECT_EQ(event.eventData.cacheEntity, proofs[0]);
    EXPECT_EQ(event.eventData.source, unit);
}

TEST_F(CommandBufferTest, SortKeyThenRecordingOrder) {
    const Entity e = em.CreateEntity();
    em.AddBuffer<LetterBuffer>(e);
    CommandBuffer cb = CommandBuffer::Create();
    CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
    writer.AppendToBuffer(2, e, LetterBuffer{'c'});
    writer.AppendToBuffer(0, e, LetterBuffer{'a'});
    writer.AppendToBuffer(2, e, LetterBuffer{'d'});
    writer.AppendToBuffer(1, e, LetterBuffer{'b'});
    writer.AppendToBuffer(-1, e, LetterBuffer{'_'});
    const Entity made = writer.CreateEntity(5, Archetype::Of<Foo>());
    writer.SetComponent(5, made, Foo{42});
    const PlaybackReport report = cb.Playback(em);

    std::string letters;
    for (const LetterBuffer& l : em.GetBuffer<LetterBuffer>(e).AsSpan())
        letters += l.letter;
    EXPECT_EQ(letters, "_abcd");
    const auto foos = All(QueryDesc().All<Foo>());
    ASSERT_EQ(foos.size(), 1u);
    EXPECT_EQ(em.GetComponent<Foo>(foos[0]).value, 42);
    EXPECT_EQ(report.skipped + report.failed, 0);
}

// Under one sort key, the main thread's commands and three jobs' commands play in the order they were
// recorded (the last two jobs back to back), and later jobs set what the first created on any worker.
TEST_F(CommandBufferTest, JobsAndMainThreadKeepTheirOrderUnderOneKey) {
    constexpr int kItems = 200;
    for (const int workers : {1, 8}) {
        SCOPED_TRACE(workers);
        EntityManager world = EntityManager::Create();
        Jobs jobs(world.Store(), std::make_unique<WorkerPoolExecutor>(workers));
        const Entity e = world.CreateEntity();
        world.AddBuffer<LetterBuffer>(e);
        CommandBuffer cb = CommandBuffer::Create();
        CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
        std::vector<Entity> made(kItems);
        writer.AppendToBuffer(3, e, LetterBuffer{'a'});
        jobs.ParallelFor("Create", kItems, 1, [&](int i) {
            made[size_t(i)] = writer.CreateEntity(i, Archetype::Of<Foo>());
            if (i == 3)
                writer.AppendToBuffer(3, e, LetterBuffer{'b'});
        });
        writer.AppendToBuffer(3, e, LetterBuffer{'c'});
        jobs.ParallelFor("Clear", kItems, 1, [&](int i) {
            if (i == 3)
                writer.AppendToBuffer(3, e, LetterBuffer{'d'});
            writer.SetComponent(i, made[size_t(i)], Foo{-1});
        });
        jobs.ParallelFor("Set", kItems, 1, [&](int i) {
            writer.SetComponent(i, made[size_t(i)], Foo{i});
            if (i == 3)
                writer.AppendToBuffer(3, e, LetterBuffer{'e'});
        });
        writer.AppendToBuffer(3, e, LetterBuffer{'f'});
        const PlaybackReport report = cb.Playback(world);

        std::string letters;
        for (const LetterBuffer& l : world.GetBuffer<LetterBuffer>(e).AsSpan())
            letters += l.letter;
        EXPECT_EQ(letters, "abcdef");
        EXPECT_EQ(report.skipped + report.failed, 0);
        // Created in key order after `e`, so each value is its entity's offset from `e`, less one.
        const Query foos = world.CreateQuery(QueryDesc().All<Foo>());
        EXPECT_EQ(foos.Count(), kItems);
        foos.ForEach<Foo>([&](Entity f, int, Foo& foo) { EXPECT_EQ(foo.value, f.index - e.index - 1); });
    }
}

// Keys that jump about leave each shard many short runs, main-thread keys tie with the job's, and
// playback still follows the key, then the recording order.
TEST_F(CommandBufferTest, ScatteredKeysPlayInKeyThenRecordingOrder) {
    constexpr int kItems = 300;
    constexpr int kMainCommands = 60;
    // Recording order: the main thread's first commands, the job's in item order, the main thread's last.
    std::vector<std::pair<int, int>> recorded;
    for (int j = 0; j < kMainCommands; ++j)
        recorded.emplace_back(j * 13 % 20, 1000 + j);
    for (int i = 0; i < kItems; ++i)
        recorded.emplace_back(i * 37 % kItems, i);  // 37 is prime to 300: every key once
    for (int j = 0; j < kMainCommands; ++j)
        recorded.emplace_back(j * 13 % 20, 2000 + j);
    std::vector<std::pair<int, int>> expected = recorded;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const int workers : {1, 8}) {
        SCOPED_TRACE(workers);
        EntityManager world = EntityManager::Create();
        Jobs jobs(world.Store(), std::make_unique<WorkerPoolExecutor>(workers));
        const Entity e = world.CreateEntity();
        world.AddBuffer<AlreadyEnchantBuffer>(e);
        CommandBuffer cb = CommandBuffer::Create();
        CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
        for (int j = 0; j < kMainCommands; ++j)
            writer.AppendToBuffer(recorded[size_t(j)].first, e,
                                  AlreadyEnchantBuffer{recorded[size_t(j)].second});
        jobs.ParallelFor("Scatter", kItems, 3,
                         [&](int i) { writer.AppendToBuffer(i * 37 % kItems, e, AlreadyEnchantBuffer{i}); });
        for (int j = 0; j < kMainCommands; ++j) {
            const auto& [key, value] = recorded[size_t(kMainCommands + kItems + j)];
            writer.AppendToBuffer(key, e, AlreadyEnchantBuffer{value});
        }
        EXPECT_EQ(cb.Playback(world).played, kItems + 2 * kMainCommands);

        const DynamicBuffer<AlreadyEnchantBuffer> played = world.GetBuffer<AlreadyEnchantBuffer>(e);
        ASSERT_EQ(played.Length(), int(expected.size()));
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(played[int(k)].enchantId, expected[k].second) << "at " << k;
    }
}

// Value writes may wait and apply on an executor's workers; a structural change that could disturb a
// waiting write applies it first, and the playback reads as if every command applied at once.
TEST_F(CommandBufferTest, ValueWritesKeepTheirPlaceAroundStructuralChanges) {
    constexpr int kMade = 600;  // enough writes to spread over the workers
    for (const int workers : {0, 1, 8}) {
        SCOPED_TRACE(workers);
        EntityManager world = EntityManager::Create();
        std::unique_ptr<JobExecutor> executor;
        if (workers > 0)
            executor = std::make_unique<WorkerPoolExecutor>(workers);
        const Entity removed = world.CreateEntity(Archetype::Of<Foo>());
        const Entity prefab = world.CreatePrefab(Archetype::Of<Foo>());
        const Entity root = world.CreateEntity();
        const Entity member = world.CreateEntity(Archetype::Of<Foo>());
        world.AddBuffer<LinkedGroup>(root).Add({root});
        world.GetBuffer<LinkedGroup>(root).Add({member});
        const Entity late = world.CreateEntity();

        CommandBuffer cb = CommandBuffer::Create();
        // Set, removed, added again: the removal cleared the value.
        cb.SetComponent(removed, Foo{5});
        cb.RemoveComponent<Foo>(removed);
        cb.AddComponent<Foo>(removed);
        // A copy takes the value set just before.
        cb.SetComponent(prefab, Foo{6});
        const Entity copy = cb.Instantiate(prefab);
        // Set on a member whose group then goes; the next creations take the freed rows.
        cb.SetComponent(member, Foo{7});
        cb.DestroyEntity(root);
        const Entity reusedRoot = cb.CreateEntity(Archetype::Of<Foo>());
        const Entity reusedMember = cb.CreateEntity(Archetype::Of<Foo>());
        // Set before the component is there fails, though an addition follows.
        cb.SetComponent(late, SummonData{2.0f, true});
        cb.AddComponent<SummonData>(late);
        // Each entity written twice, its writes apart: they keep their order.
        std::vector<Entity> made;
        for (int i = 0; i < kMade; ++i) {
            made.push_back(cb.CreateEntity(Archetype::Of<Foo, LetterBuffer>()));
            cb.SetComponent(made.back(), Foo{-1});
            cb.AppendToBuffer(made.back(), LetterBuffer{'a'});
        }
        for (int i = 0; i < kMade; ++i) {
            cb.SetComponent(made[size_t(i)], Foo{i});
            cb.AppendToBuffer(made[size_t(i)], LetterBuffer{'b'});
        }

        Engine::LogCapture log;
        PlaybackReport report;
        cb.Playback(world, report, executor.get());
        EXPECT_EQ(world.GetComponent<Foo>(removed).value, 0);
        EXPECT_FALSE(world.Exists(root));
        EXPECT_FALSE(world.Exists(member));
        const auto foos = world.CreateQuery(QueryDesc().All<Foo>().None<LetterBuffer>());
        std::vector<std::pair<int32_t, int32_t>> indexAndValue;
        foos.ForEach<Foo>([&](Entity e, int, Foo& foo) { indexAndValue.emplace_back(e.index, foo.value); });
        // removed, the prefab's copy, then the two reused rows (root's first: the oldest freed index).
        EXPECT_EQ(indexAndValue,
                  (std::vector<std::pair<int32_t, int32_t>>{
                      {removed.index, 0}, {root.index, 0}, {member.index, 0}, {late.index + 1, 6}}));
        EXPECT_FALSE(copy.IsNull());
        EXPECT_FALSE(reusedRoot.IsNull() || reusedMember.IsNull());
        EXPECT_EQ(world.GetComponent<SummonData>(late).timer, 0.0f);
        EXPECT_EQ(report.failed, 1);
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
        // The new entities follow `late` and the copy.
        int checked = 0;
        world.CreateQuery(QueryDesc().All<Foo, LetterBuffer>()).ForEach<Foo>([&](Entity e, int, Foo& foo) {
            const int i = e.index - (late.index + 2);
            EXPECT_EQ(foo.value, i);
            std::string letters;
            for (const LetterBuffer& l : world.GetBuffer<LetterBuffer>(e).AsSpan())
                letters += l.letter;
            EXPECT_EQ(letters, "ab") << i;
            ++checked;
        });
        EXPECT_EQ(checked, kMade);
    }
}

// Jobs record entities whose values and buffer elements name other new entities, and a creation that
// fails; the values are written side by side and must name what each placeholder became.
TEST_F(CommandBufferTest, PlaceholdersInValuesNameTheirEntitiesWhereverTheWritesApply) {
    constexpr int kItems = 400;  // 1,600 writes, enough to spread over the workers
    std::vector<std::vector<Entity>> madeByRun;
    for (const int workers : {1, 8}) {
        SCOPED_TRACE(workers);
        EntityManager world = EntityManager::Create();
        Jobs jobs(world.Store(), std::make_unique<WorkerPoolExecutor>(workers));
        const Entity prefab = world.CreatePrefab(Archetype::Of<Foo>());
        world.DestroyEntity(prefab);
        CommandBuffer cb = CommandBuffer::Create();
        const Entity failed = cb.Instantiate(prefab);
        std::vector<Entity> held(kItems);
        CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
        jobs.ParallelFor("Hold", kItems, 8, [&](int i) {
            const Entity e = writer.CreateEntity(i, Archetype::Of<Foo, EntityStorageBuffer>());
            writer.SetComponent(i, e, Foo{i});
            const EntityStorageBuffer self{{i, e, 0}};
            writer.SetBuffer(i, e, std::span<const EntityStorageBuffer>(&self, 1));
            held[size_t(i)] = e;
        });
        jobs.ParallelFor("Follow", kItems, 8, [&](int i) {
            const int key = kItems + i;
            const Entity follower = writer.CreateEntity(key, Archetype::Of<SpawnDomainEvent>());
            writer.SetComponent(key, follower, SpawnDomainEvent{held[size_t(i)], failed, i});
            // A second run of writes to the held entity, naming the follower made just before.
            writer.AppendToBuffer(key, held[size_t(i)], EntityStorageBuffer{{-i, follower, 1}});
        });
        Engine::LogCapture log;
        PlaybackReport report;
        cb.Playback(world, report, &jobs.Executor());
        EXPECT_EQ(report.failed, 1);  // the instantiation
        EXPECT_EQ(report.played, 1 + 6 * kItems);

        std::vector<Entity> made;
        int checked = 0;
        world.CreateQuery(QueryDesc().All<SpawnDomainEvent>())
            .ForEach<SpawnDomainEvent>([&](Entity follower, int, SpawnDomainEvent& event) {
                const int i = event.domainType;
                EXPECT_TRUE(event.followedEntity.IsNull()) << i;
                ASSERT_TRUE(world.Exists(event.dependency)) << i;
                EXPECT_EQ(world.GetComponent<Foo>(event.dependency).value, i);
                const auto elements = world.GetBuffer<EntityStorageBuffer>(event.dependency).AsSpan();
                ASSERT_EQ(elements.size(), 2u) << i;
                EXPECT_EQ(elements[0].storageData.directId, i);
                EXPECT_EQ(elements[0].storageData.entity, event.dependency);
                EXPECT_EQ(elements[1].storageData.directId, -i);
                EXPECT_EQ(elements[1].storageData.entity, follower);
                made.push_back(event.dependency);
                made.push_back(follower);
                ++checked;
            });
        EXPECT_EQ(checked, kItems);
        madeByRun.push_back(made);
    }
    EXPECT_EQ(madeByRun[0], madeByRun[1]);
}

// A value that names an entity created later in the playback refers to nothing yet, even when the
// write applies after that creation.
TEST_F(CommandBufferTest, ValueNamingALaterCreationIsRefused) {
    const Entity unit = em.CreateEntity();
    CommandBuffer cb = CommandBuffer::Create();
    const Entity later = cb.CreateEntity();
    // Recorded first under the lower key, so it plays before the creation.
    cb.AsParallelWriter().AddComponent(-1, unit, FollowComp{later});
#ifdef NDEBUG
    cb.Playback(em);
    EXPECT_TRUE(em.GetComponent<FollowComp>(unit).target.IsNull());
#else
    EXPECT_DEATH(cb.Playback(em), "placeholder used before the command that creates it");
#endif
}

// Padding holds whatever the memory held, a placeholder of an earlier value included; only what a
// value defines can be an unregistered entity field.
TEST_F(CommandBufferTest, OnlyAValuesDefinedBytesAreTakenForAnUnregisteredPlaceholder) {
    const Entity unit = em.CreateEntity();
    CommandBuffer cb = CommandBuffer::Create();
    const Entity made = cb.CreateEntity();
    PaddedFlag padded;
    padded.flag = 7;
    std::memcpy(reinterpret_cast<std::byte*>(&padded) + 4, &made, sizeof made);
    cb.AddComponent(unit, padded);
    cb.Playback(em);
    EXPECT_EQ(em.GetComponent<PaddedFlag>(unit).flag, 7);
#ifndef NDEBUG
    CommandBuffer unregistered = CommandBuffer::Create();
    const Entity later = unregistered.CreateEntity();
    unregistered.AddComponent(unit, UnregisteredRef{later});
    EXPECT_DEATH(unregistered.Playback(em), "placeholder in an unregistered field");
#endif
}

TEST_F(CommandBufferTest, GoneTargetsAreSkippedAndMissingComponentsFailWithoutStoppingPlayback) {
    const Entity e = em.CreateEntity(Archetype::Of<Foo>());
    const Entity f = em.CreateEntity(Archetype::Of<SummonData>());
    const Entity g = em.CreateEntity();
    CommandBufferQueue queue(em);
    CommandBuffer a = queue.CreateCommandBuffer();
    a.DestroyEntity(e);
    a.SetComponent(e, Foo{1});
    a.DestroyEntity(e);
    a.SetComponent(g, SummonData{1.0f, false});
    a.AddComponent<Bar>(g);
    a.AddComponent<Bar>(f);
    CommandBuffer b = queue.CreateCommandBuffer();
    b.DestroyEntity(e);

    Engine::LogCapture log;
    const PlaybackReport report = queue.Playback();
    EXPECT_FALSE(em.Exists(e));
    EXPECT_TRUE(em.HasComponent<Bar>(f));
    EXPECT_TRUE(em.HasComponent<Bar>(g));
    EXPECT_FALSE(em.HasComponent<SummonData>(g));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("SummonData"));
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(report.played, 7);
    EXPECT_EQ(queue.PendingBufferCount(), 0);
}

// Playback looks well ahead of each destruction in its run, so long runs mix every kind of target:
// live, destroyed earlier in the run, stale, never made, null and this buffer's own new entities.
TEST_F(CommandBufferTest, LongRunsOfDestructionsEndExactlyTheirLiveTargets) {
    std::vector<Entity> made;
    for (int i = 0; i < 60; ++i) {
        made.push_back(em.CreateEntity(Archetype::Of<Foo, Velocity>()));
        em.SetComponent(made.back(), Foo{i + 1});
    }
    const Entity stale = em.CreateEntity(Archetype::Of<Foo>());
    em.DestroyEntity(stale);
    CommandBuffer cb = CommandBuffer::Create();
    int recorded = 0;
    for (int i = 0; i < 60; i += 2) {
        cb.DestroyEntity(made[size_t(i)]);
        cb.DestroyEntity(i % 6 == 0 ? made[0] : i % 6 == 2 ? stale : Entity{1'000'000 + i, 1});
        const Entity own = cb.CreateEntity(Archetype::Of<Foo>());
        cb.SetComponent(own, Foo{-1});
        cb.DestroyEntity(i % 4 == 0 ? own : Entity::Null());
        recorded += 5;
    }
    const PlaybackReport report = cb.Playback(em);
    EXPECT_EQ(report.played, recorded);
    EXPECT_EQ(report.skipped, 0);
    EXPECT_EQ(report.failed, 0);
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(em.Exists(made[size_t(i)]), i % 2 == 1) << i;
        if (i % 2 == 1) {
            EXPECT_EQ(em.GetComponent<Foo>(made[size_t(i)]).value, i + 1);
        }
    }
    // Half of the 30 new entities were destroyed again, in the same playback.
    EXPECT_EQ(All(QueryDesc().All<Foo>().None<Velocity>()).size(), 15u);
    // The freed rows were cleared: entities made in them start at zero.
    for (int i = 0; i < 40; ++i) {
        const Entity e = em.CreateEntity(Archetype::Of<Foo, Velocity>());
        EXPECT_EQ(em.GetComponent<Foo>(e).value, 0);
        EXPECT_EQ(em.GetComponent<Velocity>(e).Value.x, 0.0f);
    }
}

TEST_F(CommandBufferTest, QueueRecordsAfreshInABufferNoOneElseHolds) {
    CommandBufferQueue queue(em);
    Entity old;
    {
        CommandBuffer dropped = queue.CreateCommandBuffer();
        old = dropped.CreateEntity(Archetype::Of<Foo>());
        dropped.SetComponent(old, Foo{1});
    }
    CommandBuffer held = queue.CreateCommandBuffer();
    held.CreateEntity(Archetype::Of<Foo>());
    EXPECT_EQ(queue.Playback().played, 3);

    CommandBuffer again = queue.CreateCommandBuffer();
    CommandBuffer another = queue.CreateCommandBuffer();
    EXPECT_EQ(again.CommandCount(), 0);
    EXPECT_EQ(another.CommandCount(), 0);
    const Entity made = again.CreateEntity(Archetype::Of<Foo>());
    again.SetComponent(made, Foo{2});
    EXPECT_EQ(held.CommandCount(), 1) << "a held buffer keeps its recording";
    EXPECT_EQ(queue.Playback().played, 2);
    std::vector<int> values;
    for (const Entity e : All(QueryDesc().All<Foo>()))
        values.push_back(em.GetComponent<Foo>(e).value);
    EXPECT_EQ(values, (std::vector<int>{1, 0, 2}));
#ifndef NDEBUG
    EXPECT_DEATH(held.CreateEntity(), "played back");
    CommandBuffer last = queue.CreateCommandBuffer();
    EXPECT_DEATH(last.AddComponent<Bar>(old), "placeholder of another command buffer");
#endif
}

TEST_F(CommandBufferTest, MissingSetIsLoggedOncePerTypeAndPlayback) {
    const Entity g = em.CreateEntity();
    CommandBufferQueue queue(em);
    for (int i = 0; i < 3; ++i) {
        CommandBuffer cb = queue.CreateCommandBuffer();
        cb.SetComponent(g, SummonData{});
        cb.AppendToBuffer(g, LetterBuffer{'x'});
    }
    Engine::LogCapture log;
    EXPECT_EQ(queue.Playback().failed, 6);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
}

TEST_F(CommandBufferTest, AddsKeepWhatIsPresentAndSetBufferReplacesOrAdds) {
    const Entity s = em.CreateEntity();
    CommandBuffer cb = CommandBuffer::Create();
    cb.AddBuffer<AlreadyEnchantBuffer>(s);
    cb.AppendToBuffer(s, AlreadyEnchantBuffer{7});
    cb.AddBuffer<AlreadyEnchantBuffer>(s);
    cb.AppendToBuffer(s, AlreadyEnchantBuffer{9});
    cb.Playback(em);
    const DynamicBuffer<AlreadyEnchantBuffer> ids = em.GetBuffer<AlreadyEnchantBuffer>(s);
    ASSERT_EQ(ids.Length(), 2);
    EXPECT_EQ(ids[0].enchantId, 7);
    EXPECT_EQ(ids[1].enchantId, 9);

    CommandBuffer next = CommandBuffer::Create();
    next.SetBuffer(s, std::span<const AlreadyEnchantBuffer>());
    next.SetBuffer(em.CreateEntity(), std::span<const AlreadyEnchantBuffer>());  // added when missing
    next.Playback(em);
    EXPECT_EQ(ids.Length(), 0);
    EXPECT_EQ(em.CreateQuery(QueryDesc().All<AlreadyEnchantBuffer>()).Count(), 2);

    const Entity a = em.CreateEntity();
    const Entity b = em.CreateEntity();
    const Entity e = em.CreateEntity();
    em.AddComponent(e, FollowComp{b});
    CommandBuffer third = CommandBuffer::Create();
    third.AddComponent(e, FollowComp{a});
    third.AddComponent<FollowComp>(e);
    third.RemoveComponent<Foo>(e);
    const PlaybackReport report = third.Playback(em);
    EXPECT_EQ(em.GetComponent<FollowComp>(e).target, a);
    EXPECT_EQ(report.skipped + report.failed, 0);
}

TEST_F(CommandBufferTest, RuntimeTypeIdsAddAndRemove) {
    const Entity u = em.CreateEntity(Archetype::Of<AvoidDieComp>());
    CommandBuffer cb = CommandBuffer::Create();
    cb.RemoveComponent(u, TypeOf<AvoidDieComp>());
    cb.AddComponent(u, TypeOf<Bar>());
    cb.Playback(em);
    EXPECT_FALSE(em.HasComponent<AvoidDieComp>(u));
    EXPECT_TRUE(em.HasComponent(u, TypeOf<Bar>()));
}

TEST_F(CommandBufferTest, FailedInstantiateNullsItsPlaceholderEverywhere) {
    const Entity prefab = em.CreatePrefab(Archetype::Of<SummonData>());
    em.DestroyEntity(prefab);
    const Entity unit = em.CreateEntity();
    CommandBuffer cb = CommandBuffer::Create();
    const Entity s = cb.Instantiate(prefab);
    cb.SetComponent(s, SummonData{});
    cb.DestroyEntity(s);
    cb.AddComponent(unit, FollowComp{s});
    Engine::LogCapture log;
    const PlaybackReport report = cb.Playback(em);
    EXPECT_TRUE(em.GetComponent<FollowComp>(unit).target.IsNull());
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(report.skipped, 2);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(em.CreateQuery(QueryDesc().All<SummonData>()).Count(), 0);
}

// Everything a playback leaves in the world, by entity index: version, types, values and buffers.
std::string Describe(const EntityManager& world) {
    std::string text;
    const auto& records = world.Store().Records();
    for (int32_t index = 0; index < int32_t(records.size()); ++index) {
        const Entity e{index, records[size_t(index)].version};
        text += std::to_string(index) + ":" + std::to_string(e.version);
        if (!world.Exists(e)) {
            text += " free\n";
            continue;
        }
        if (world.HasComponent<Foo>(e))
            text += " foo " + std::to_string(world.GetComponent<Foo>(e).value);
        if (world.HasComponent<SummonData>(e))
            text += " summon " + std::to_string(world.GetComponent<SummonData>(e).timer);
        if (world.HasComponent<LetterBuffer>(e)) {
            text += " letters ";
            for (const LetterBuffer& l : world.GetBuffer<LetterBuffer>(e).AsSpan())
                text += l.letter;
        }
        if (world.HasComponent<DurativeActionBuffer>(e)) {
            text += " actions";
            for (const DurativeActionBuffer& a : world.GetBuffer<DurativeActionBuffer>(e).AsSpan())
                text += " " + std::to_string(a.actionId);
        }
        text += "\n";
    }
    return text;
}

// What a playback leaves, to hold against the same commands played one by one: the world described, its
// report and the errors it logged.
struct Played {
    std::string state;
    PlaybackReport report;
    size_t errors = 0;
};

void ExpectSamePlayback(const Played& played, const Played& expected) {
    EXPECT_EQ(played.state, expected.state);
    EXPECT_EQ(played.report.played, expected.report.played);
    EXPECT_EQ(played.report.skipped, expected.report.skipped);
    EXPECT_EQ(played.report.failed, expected.report.failed);
    EXPECT_EQ(played.errors, expected.errors);
}

// A creation and the writes to its own placeholder that follow it under one key play as one; whatever
// comes between (a destruction, an instantiation, a write to another entity), a write that fails and a
// write that adds its type must leave the world and the report exactly as the same commands recorded
// apart, on the main thread, do.
TEST_F(CommandBufferTest, CreationsWithTheirOwnWritesPlayAsTheSameCommandsOneByOne) {
    constexpr int kItems = 1200;
    // One destruction and one instantiation in 200 items: the writes between spread over the workers.
    constexpr int kFlushEvery = 200;
    const auto record = [](CommandBuffer::ParallelWriter& w, int i, Entity victim, Entity other,
                           Entity prefab) {
        const Entity e = w.CreateEntity(i, Archetype::Of<Foo, LetterBuffer>());
        const char letters[] = {'x', char('a' + i % 26)};
        const std::span<const LetterBuffer> twoLetters(reinterpret_cast<const LetterBuffer*>(letters), 2);
        if (i % kFlushEvery == 1) {
            w.SetComponent(i, e, Foo{i});
            w.DestroyEntity(i, victim);
            w.SetComponent(i, e, Foo{-i});
            return;
        }
        if (i % kFlushEvery == 2) {
            w.SetComponent(i, e, Foo{i});
            const Entity copy = w.Instantiate(i, prefab);
            w.SetComponent(i, copy, Foo{2 * i});
            w.AppendToBuffer(i, e, LetterBuffer{'i'});
            return;
        }
        switch (i % 4) {
            case 0:  // only its own writes, the last one an addition of what it has
                w.SetComponent(i, e, Foo{i});
                w.SetBuffer(i, e, twoLetters);
                w.AppendToBuffer(i, e, LetterBuffer{'z'});
                w.AddComponent(i, e, Foo{i + 1});
                break;
            case 1:  // writes to what it lacks fail, those after them still apply
                w.SetComponent(i, e, SummonData{float(i), true});
                w.AppendToBuffer(i, e, AlreadyEnchantBuffer{i});
                w.SetComponent(i, e, Foo{i});
                break;
            case 2: {  // writes that add their types move it to other archetypes
                const DurativeActionBuffer action{i};
                w.SetBuffer(i, e, std::span<const DurativeActionBuffer>(&action, 1));
                w.AddComponent(i, e, SummonData{float(i), false});
                w.SetComponent(i, e, Foo{i});
                w.AppendToBuffer(i, e, LetterBuffer{'q'});
                break;
            }
            default:  // a write to another entity ends its own
                w.SetComponent(i, e, Foo{i});
                w.SetComponent(i, other, Foo{-i});
                w.AppendToBuffer(i, e, LetterBuffer{'o'});
                break;
        }
    };
    Played expected;
    for (const int workers : {0, 1, 8}) {
        SCOPED_TRACE(workers);
        EntityManager world = EntityManager::Create();
        const Entity prefab = world.CreatePrefab(Archetype::Of<Foo>());
        world.SetComponent(prefab, Foo{7});
        std::vector<Entity> victims(kItems);
        std::vector<Entity> others(kItems);
        for (int i = 0; i < kItems; ++i) {
            victims[size_t(i)] = world.CreateEntity(Archetype::Of<Foo>());
            others[size_t(i)] = world.CreateEntity(Archetype::Of<Foo>());
        }
        CommandBuffer cb = CommandBuffer::Create();
        CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
        std::unique_ptr<Jobs> jobs;
        if (workers == 0) {
            // Each command recorded on the main thread plays on its own.
            for (int i = 0; i < kItems; ++i)
                record(writer, i, victims[size_t(i)], others[size_t(i)], prefab);
        } else {
            jobs = std::make_unique<Jobs>(world.Store(), std::make_unique<WorkerPoolExecutor>(workers));
            jobs->ParallelFor("Record", kItems, 8, [&](int i) {
                record(writer, i, victims[size_t(i)], others[size_t(i)], prefab);
            });
        }
        Engine::LogCapture log;
        PlaybackReport report;
        cb.Playback(world, report, jobs ? &jobs->Executor() : nullptr);
        const Played played{Describe(world), report, log->Count(Engine::LogType::Error)};
        if (workers == 0) {
            expected = played;
            // Every item's writes, one failure per type logged once.
            EXPECT_EQ(report.failed, 2 * (kItems / 4 - kItems / kFlushEvery));
            EXPECT_EQ(played.errors, 2u);
            continue;
        }
        ExpectSamePlayback(played, expected);
    }
}

// Where the store stands beyond its entities: its structure version, each archetype's entity count and
// version and its query order, and where the next creations land.
std::string DescribeStructure(EntityManager& world) {
    EntityStore& store = world.Store();
    std::string text = "structure " + std::to_string(store.StructureVersion()) + "\n";
    for (int32_t a = 0; a < store.ArchetypeCount(); ++a)
        text += "archetype " + std::to_string(a) + ": " + std::to_string(store.ArchetypeAt(a).entityCount) +
                " v" + std::to_string(store.ArchetypeAt(a).version) + "\n";
    const Query follows = world.CreateQuery(QueryDesc().All<FollowComp>());
    follows.ForEach<FollowComp>([&](Entity e, int, const FollowComp& follow) {
        text += std::to_string(e.index) + " follows " + std::to_string(follow.target.index) + ":" +
                std::to_string(follow.target.version) + "\n";
    });
    for (int i = 0; i < 80; ++i) {
        const Entity e = world.CreateEntity();
        text += std::to_string(e.index) + ":" + std::to_string(e.version) + " ";
    }
    return text;
}

// Long runs of creations of one archetype with only their own writes are placed as a whole and their
// records and values written by the workers; whatever breaks a run, the world, the store's structure,
// the free ring and the report must stay exactly as the same commands played one by one leave them.
TEST_F(CommandBufferTest, RunsOfCreationsPlayAsTheSameCommandsOneByOne) {
    // Three creations an item: 4,500 entities, 18 blocks, past the free ring's indices.
    constexpr int kItems = 1500;
    // What breaks a run, once in kBreakEvery items: long enough runs between to place as a whole.
    constexpr int kBreakEvery = 50;
    enum class Break {
        None,
        Destruction,
        FailedWrite,
        AddingWrite,
        Instantiation,
        OtherArchetype,
        OtherEntity
    };
    const Archetype kind = Archetype::Of<Foo, FollowComp, LetterBuffer>();
    for (const Break breaker : {Break::None, Break::Destruction, Break::FailedWrite, Break::AddingWrite,
                                Break::Instantiation, Break::OtherArchetype, Break::OtherEntity}) {
        SCOPED_TRACE(int(breaker));
        struct Fixture {
            Entity prefab, leader;
            std::vector<Entity> victims;
            std::vector<Entity> firsts = std::vector<Entity>(kItems);
        };
        const auto record = [&](CommandBuffer::ParallelWriter& w, int i, Fixture& f) {
            const bool breaks = i % kBreakEvery == kBreakEvery / 2;
            const Entity first = w.CreateEntity(
                i, breaks && breaker == Break::OtherArchetype ? Archetype::Of<Foo, FollowComp>() : kind);
            w.SetComponent(i, first, Foo{i});
            // The leader is recorded on the main thread before the job, and so made before every item.
            w.SetComponent(i, first, FollowComp{f.leader});
            const char letters[] = {'r', char('a' + i % 26)};
            w.SetBuffer(i, first,
                        std::span<const LetterBuffer>(reinterpret_cast<const LetterBuffer*>(letters), 2));
            if (breaks) {
                switch (breaker) {
                    case Break::Destruction:
                        w.DestroyEntity(i, f.victims[size_t(i) % f.victims.size()]);
                        break;
                    case Break::FailedWrite:
                        w.SetComponent(i, first, SummonData{float(i), true});
                        break;
                    case Break::AddingWrite:
                        w.AddComponent(i, first, SummonData{float(i), false});
                        break;
                    case Break::Instantiation:
                        w.SetComponent(i, w.Instantiate(i, f.prefab), Foo{2 * i});
                        break;
                    case Break::OtherEntity:
                        w.SetComponent(i, f.victims[size_t(i) % f.victims.size()], Foo{-2 * i});
                        break;
                    default:
                        break;
                }
            }
            // The second follows the first, made in the same run.
            const Entity second = w.CreateEntity(i, kind);
            w.SetComponent(i, second, FollowComp{first});
            w.AppendToBuffer(i, second, LetterBuffer{'s'});
            w.AddComponent(i, second, Foo{-i});
            f.firsts[size_t(i)] = first;
        };
        // Recorded after every item: follows firsts placed in other runs, some of them later in the job.
        const auto recordLast = [&](CommandBuffer::ParallelWriter& w, int i, const Fixture& f) {
            const int key = kItems + i;
            const Entity last = w.CreateEntity(key, kind);
            w.SetComponent(key, last, FollowComp{f.firsts[size_t(kItems - 1 - i)]});
        };
        Played expected;
        for (const int workers : {0, 1, 8}) {
            SCOPED_TRACE(workers);
            EntityManager world = EntityManager::Create();
            Fixture f;
            f.prefab = world.CreatePrefab(Archetype::Of<Foo>());
            world.SetComponent(f.prefab, Foo{7});
            // A free ring that wraps: 60 freed in a ring of 64, 40 taken again, 40 more freed.
            std::vector<Entity> made;
            for (int i = 0; i < 300; ++i)
                made.push_back(world.CreateEntity(kind));
            for (int i = 0; i < 60; ++i)
                world.DestroyEntity(made[size_t(3 * i)]);
            for (int i = 0; i < 40; ++i)
                world.CreateEntity(Archetype::Of<Foo>());
            for (int i = 0; i < 40; ++i)
                world.DestroyEntity(made[size_t(3 * i + 1)]);
            for (int i = 0; i < 100; ++i)
                f.victims.push_back(made[size_t(200 + i)]);
            CommandBuffer cb = CommandBuffer::Create();
            f.leader = cb.CreateEntity(kind);
            cb.SetComponent(f.leader, Foo{-1});
            CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
            std::unique_ptr<Jobs> jobs;
            if (workers == 0) {
                for (int i = 0; i < kItems; ++i)
                    record(writer, i, f);
                for (int i = 0; i < kItems; ++i)
                    recordLast(writer, i, f);
            } else {
                jobs = std::make_unique<Jobs>(world.Store(), std::make_unique<WorkerPoolExecutor>(workers));
                jobs->ParallelFor("Record", kItems, 8, [&](int i) { record(writer, i, f); });
                jobs->ParallelFor("RecordLast", kItems, 8, [&](int i) { recordLast(writer, i, f); });
            }
            Engine::LogCapture log;
            PlaybackReport report;
            cb.Playback(world, report, jobs ? &jobs->Executor() : nullptr);
            const Played played{Describe(world) + DescribeStructure(world), report,
                                log->Count(Engine::LogType::Error)};
            if (workers == 0)
                expected = played;
            else
                ExpectSamePlayback(played, expected);
        }
        // Each item's 8 + 2 commands and a breaker's one or two, after the leader's 2.
        const int breaks = kItems / kBreakEvery;
        const int extra = breaker == Break::Instantiation                              ? 2
                          : breaker == Break::None || breaker == Break::OtherArchetype ? 0
                                                                                       : 1;
        EXPECT_EQ(expected.report.played, 2 + 10 * kItems + extra * breaks);
        EXPECT_EQ(expected.report.failed, breaker == Break::FailedWrite ? breaks : 0);
    }
}

// Destructions recorded in a job, then creations on the indices they free, in runs and alone: the rows
// taken again must start clear, and duplicates, stale handles and linked groups must end exactly as
// played one by one, whether the long run of destructions plays on the workers (no linked groups) or
// one by one.
TEST_F(CommandBufferTest, DestructionsPlayAsTheSameCommandsOneByOne) {
    constexpr int kEntities = 1000;
    struct Case {
        int workers;
        bool alternate;
        bool grouped;
    };
    for (const auto& [workers, alternate, grouped] :
         {Case{1, false, true}, Case{8, false, true}, Case{8, true, true}, Case{8, false, false},
          Case{8, true, false}}) {
        SCOPED_TRACE(workers);
        SCOPED_TRACE(alternate);
        SCOPED_TRACE(grouped);
        Played expected;
        for (const bool oneByOne : {true, false}) {
            EntityManager world = EntityManager::Create();
            std::vector<Entity> made;
            for (int i = 0; i < kEntities; ++i) {
                made.push_back(world.CreateEntity(Archetype::Of<Foo, FollowComp, LetterBuffer>()));
                world.SetComponent(made.back(), Foo{i + 1});
                world.SetComponent(made.back(), FollowComp{made.front()});
                world.GetBuffer<LetterBuffer>(made.back()).Add(LetterBuffer{char('a' + i % 26)});
            }
            // Every 100th heads a group that takes the next one along.
            for (int i = 0; grouped && i < kEntities; i += 100) {
                world.AddBuffer<LinkedGroup>(made[size_t(i)]).Add({made[size_t(i)]});
                world.GetBuffer<LinkedGroup>(made[size_t(i)]).Add({made[size_t(i + 1)]});
            }
            const Entity stale = made[5];
            world.DestroyEntity(stale);
            Jobs jobs(world.Store(), std::make_unique<WorkerPoolExecutor>(workers));
            CommandBuffer cb = CommandBuffer::Create();
            CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
            // Writes that wait when the destructions play: they must land before the freed rows are
            // cleared.
            const auto mark = [&](int i) {
                if (i % 3 == 0)
                    writer.SetComponent(i - kEntities, made[size_t(i)], Foo{-1});
            };
            const auto destroy = [&](int i) {
                // Each item but every 10th ends one entity, every 7th one twice and every 50th a stale
                // handle too.
                if (i % 10 != 9)
                    writer.DestroyEntity(i, made[size_t(i)]);
                if (i % 7 == 0)
                    writer.DestroyEntity(i, made[size_t(i)]);
                if (i % 50 == 0)
                    writer.DestroyEntity(i, stale);
            };
            // Made after every destruction, on the freed indices: in runs of one archetype, or alternating
            // archetypes, so that they play one by one.
            std::vector<Entity> created(kEntities / 2);
            const auto create = [&](int i) {
                const int key = kEntities + i;
                const Entity e = writer.CreateEntity(key, !alternate || i % 2 == 0
                                                              ? Archetype::Of<Foo, FollowComp, LetterBuffer>()
                                                              : Archetype::Of<Foo, LetterBuffer>());
                if (i % 3 == 0)
                    writer.SetComponent(key, e, Foo{-i});
                created[size_t(i)] = e;
            };
            // After the creations, the rest: their writes apply first, so the freed rows must be clear by
            // then.
            const auto destroyRest = [&](int i) {
                writer.DestroyEntity(2 * kEntities + i, made[size_t(10 * i + 9)]);
            };
            // Writes recorded apart from the creations.
            const auto touch = [&](int i) {
                if (i % 4 == 0)
                    writer.SetComponent(3 * kEntities + i, created[size_t(i)], Foo{1000 + i});
            };
            if (oneByOne) {
                for (int i = 0; i < kEntities; ++i)
                    mark(i);
                for (int i = 0; i < kEntities; ++i)
                    destroy(i);
                for (int i = 0; i < kEntities / 2; ++i)
                    create(i);
                for (int i = 0; i < kEntities / 10; ++i)
                    destroyRest(i);
                for (int i = 0; i < kEntities / 2; ++i)
                    touch(i);
            } else {
                jobs.ParallelFor("Mark", kEntities, 8, mark);
                jobs.ParallelFor("Destroy", kEntities, 8, destroy);
                jobs.ParallelFor("Create", kEntities / 2, 8, create);
                jobs.ParallelFor("DestroyRest", kEntities / 10, 8, destroyRest);
                jobs.ParallelFor("Touch", kEntities / 2, 8, touch);
            }
            Engine::LogCapture log;
            PlaybackReport report;
            cb.Playback(world, report, oneByOne ? nullptr : &jobs.Executor());
            const Played played{Describe(world) + DescribeStructure(world), report,
                                log->Count(Engine::LogType::Error)};
            if (oneByOne)
                expected = played;
            else
                ExpectSamePlayback(played, expected);
        }
    }
}

TEST_F(CommandBufferTest, CopiesShareOneRecordingAndParallelWritersAreSafe) {
    CommandBuffer cb = CommandBuffer::Create();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([writer = cb.AsParallelWriter(), t]() mutable {
            for (int i = 0; i < 100; ++i) {
                const Entity e = writer.CreateEntity(t * 100 + i, Archetype::Of<Foo>());
                writer.SetComponent(t * 100 + i, e, Foo{t * 100 + i});
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(cb.CommandCount(), 800);
    cb.Playback(em);
    const Query foos = em.CreateQuery(QueryDesc().All<Foo>());
    ASSERT_EQ(foos.Count(), 400);
    // Sorted by key, so entity index follows the key whatever the threads' interleaving.
    foos.ForEach<Foo>([](Entity e, int, Foo& foo) { EXPECT_EQ(foo.value, e.index); });
}

#ifndef NDEBUG
TEST_F(CommandBufferTest, PlaceholderOfAnotherBufferAsserts) {
    CommandBuffer a = CommandBuffer::Create();
    CommandBuffer b = CommandBuffer::Create();
    const Entity made = a.CreateEntity();
    EXPECT_DEATH(b.AddComponent<Bar>(made), "placeholder of another command buffer");
}
#endif

}  // namespace
