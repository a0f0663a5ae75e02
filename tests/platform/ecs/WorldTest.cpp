/*
 * Runs small systems inside a World and compares what they saw with an expected list of lines.
 * Systems are created by type, so they share state with the test through globals: a journal they
 * write to, the unit they look at and a callback to run in the frame. The cases cover when command
 * buffers play back, how placement and creation order decide update order, which systems update at
 * all, and how a system's failure or end is handled. The last test watches the log for native
 * containers that outlive their frame or their world.
 */
#include "platform/ecs/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ecs/CommandBufferQueue.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/NativeHashSet.h"
#include "platform/ecs/NativeList.h"
#include "platform/engine/Log.h"
#include "tests/platform/ecs/TestComponents.h"

using namespace Ecs;

namespace {

struct LifeStateComp {
    int32_t state;
};
struct FriendForcesTag {};

// Worlds of these tests record what their systems saw here.
struct Journal {
    std::vector<std::string> lines;
    Entity unit;
};
// Points at the running fixture's journal. Systems reach it from their updates and from a job, so
// it must be set before a world updates.
Journal* g_journal = nullptr;

void Note(std::string line) {
    g_journal->lines.push_back(std::move(line));
}

class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        RegisterTestTypes();
        ECS_COMPONENT(LifeStateComp);
        ECS_COMPONENT(FriendForcesTag);
        g_journal = &journal;
    }
    // This body runs before the members are destroyed, so the journal is already unset when the
    // fixture's world goes. Systems that note their own destruction therefore belong in a World
    // local to the test.
    ~WorldTest() override { g_journal = nullptr; }

    CommandBuffer BeginBuffer() {
        return world.GetExistingSystem<BeginSimulationCommandBufferSystem>()->CreateCommandBuffer();
    }
    int Count(const QueryDesc& desc) { return world.GetEntityManager().CreateQuery(desc).Count(); }

    // Declared before the world, so it is destroyed after it.
    Journal journal;
    World world{"Test World"};
};

// Placed where the battle puts its first system: before the begin-simulation playback.
class EarlySystem : public System {
public:
    static Placement Place() {
        return Placement::In<SimulationGroup>()
            .First()
            .Before<BeginSimulationCommandBufferSystem>()
            .AlwaysUpdate();
    }

protected:
    // The buffer is requested just ahead of this frame's playback, so the removal takes effect
    // before HubProbe looks. The check keeps later frames, where the component is gone, from
    // recording it again.
    void OnUpdate() override {
        if (GetEntityManager().HasComponent<AvoidDieComp>(g_journal->unit))
            GetWorld()
                .GetExistingSystem<BeginSimulationCommandBufferSystem>()
                ->CreateCommandBuffer()
                .RemoveComponent<AvoidDieComp>(g_journal->unit);
    }
};

// Placed where the battle's event hub runs: right after the playback and the fixed-step group.
class HubProbe : public System {
public:
    static Placement Place() {
        return Placement::In<SimulationGroup>().First().After<FixedStepGroup>().AlwaysUpdate();
    }

protected:
    void OnUpdate() override {
        EntityManager& em = GetEntityManager();
        const Query events = em.CreateQuery(QueryDesc().All<EventTag>());
        // The flag prints as 0 or 1, and foo as -1 while the unit has no Foo, so one line shows
        // the whole state the probe met.
        Note("avoid " + std::to_string(em.HasComponent<AvoidDieComp>(g_journal->unit)) + " events " +
             std::to_string(events.Count()) + " foo " +
             std::to_string(
                 em.HasComponent<Foo>(g_journal->unit) ? em.GetComponent<Foo>(g_journal->unit).value : -1));
        // Takes effect at once, without a command buffer, so an event is counted in one frame and
        // is gone in the next.
        em.DestroyEntity(events);
    }
};

// A presentation-phase system that records an event in the first frame only, through a producer job.
class EventWriter : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>().Last(); }

protected:
    void OnUpdate() override {
        if (m_done)
            return;
        m_done = true;
        auto* buffers = GetWorld().GetExistingSystem<BeginSimulationCommandBufferSystem>();
        // This frame's begin-simulation playback is over by the presentation phase, so whatever is
        // recorded here waits for the next frame.
        CommandBuffer cb = buffers->CreateCommandBuffer();
        cb.CreateEntity(Archetype::Of<EventTag>());
        // The job holds its own copy of the buffer handle, and what it records must still reach
        // the same playback as the event above.
        Dependency() = GetJobs().Schedule(
            "WriteFoo", [cb]() mutable { cb.AddComponent(g_journal->unit, Foo{42}); }, Dependency());
        // Names the job that may still be writing to the buffer, so playback can wait for it
        // instead of reading a half-recorded buffer.
        buffers->AddProducer(Dependency());
    }

private:
    bool m_done = false;
};

TEST_F(WorldTest, CommandsMeetTheirFrameAtTheTwoPlaybackPoints) {
    EntityManager& em = world.GetEntityManager();
    journal.unit = em.CreateEntity(Archetype::Of<AvoidDieComp>());
    // Created in an order other than the one they run in: EarlySystem comes last here but updates
    // first, because placement outranks creation order.
    world.CreateSystem<HubProbe>();
    world.CreateSystem<EventWriter>();
    world.CreateSystem<EarlySystem>();
    for (int frame = 0; frame < 3; ++frame)
        world.Update(0.02f);
    // The early system's removal is seen the same frame; the presentation event and the producer's
    // write arrive in the next; the probe's own immediate destroy clears the event for frame 3.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"avoid 0 events 0 foo -1", "avoid 0 events 1 foo 42",
                                                       "avoid 0 events 0 foo 42"}));
}

// Records Disabled changes of the journal's unit through buffers it creates when it updates.
template <int Order, bool AddsDisabled>
class DisablingSystem : public System {
public:
    // All instantiations share this placement with no constraint between them, which leaves
    // creation order to decide who updates, and so who makes its buffer, first.
    static Placement Place() { return Placement::In<PresentationGroup>(); }

protected:
    void OnUpdate() override {
        CommandBuffer cb = GetWorld()
                               .template GetExistingSystem<BeginSimulationCommandBufferSystem>()
                               ->CreateCommandBuffer();
        if (AddsDisabled)
            cb.AddComponent<Disabled>(g_journal->unit);
        else
            cb.RemoveComponent<Disabled>(g_journal->unit);
        // Each system records its change once; the second update is there to play the buffers
        // back, not to fill new ones.
        SetEnabled(false);
    }
};

TEST_F(WorldTest, BuffersPlayBackInTheOrderTheyWereCreated) {
    struct Case {
        bool throughSystems;  // made by two systems as they update, or straight from a queue
        bool disablerFirst;
        bool disabledAfter;
    };
    // The buffer created last has the final word: with the disabler first, the later removal
    // leaves the unit enabled.
    const Case cases[] = {
        {false, true, false}, {false, false, true}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.throughSystems ? "systems" : "queue") +
                     (c.disablerFirst ? ", disabler first" : ", enabler first"));
        World w("Order World");
        EntityManager& em = w.GetEntityManager();
        g_journal->unit = em.CreateEntity(Archetype::Of<Foo>());
        if (c.throughSystems) {
            if (c.disablerFirst) {
                w.CreateSystem<DisablingSystem<0, true>>();
                w.CreateSystem<DisablingSystem<1, false>>();
            } else {
                w.CreateSystem<DisablingSystem<0, false>>();
                w.CreateSystem<DisablingSystem<1, true>>();
            }
            // The first update records in the presentation phase, and the second plays both
            // buffers back at the start of its simulation.
            w.Update(0.02f);
            w.Update(0.02f);
        } else {
            CommandBufferQueue queue(em);
            CommandBuffer first = queue.CreateCommandBuffer();
            // Both buffers exist before either is written, and the add is recorded before the
            // remove in both cases. With the disabler second, the remove sits in the first buffer
            // and the add in the second, so the unit ends up disabled: creation order counts, not
            // recording order.
            CommandBuffer second = queue.CreateCommandBuffer();
            (c.disablerFirst ? first : second).AddComponent<Disabled>(g_journal->unit);
            (c.disablerFirst ? second : first).RemoveComponent<Disabled>(g_journal->unit);
            queue.Playback();
        }
        EXPECT_EQ(em.HasComponent<Disabled>(g_journal->unit), c.disabledAfter);
        // A query that doesn't mention Disabled skips entities carrying it, so the match and the
        // count both follow the flag.
        const Query foos = em.CreateQuery(QueryDesc().All<Foo>());
        EXPECT_EQ(foos.Matches(g_journal->unit), !c.disabledAfter);
        EXPECT_EQ(foos.Count(), c.disabledAfter ? 0 : 1);
    }
}

// Scenario of a revival inside one frame, and the update rule.
class ReviveSystem : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>().First(); }
    Entity u, w;

protected:
    void OnUpdate() override {
        // Both changes go straight to the entity manager, so they are complete before
        // FriendReader, placed last in the same group, walks its query.
        GetEntityManager().RemoveComponent<LifeStateComp>(u);
        GetEntityManager().AddComponent(w, LifeStateComp{1});
    }
};

class FriendReader : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>().Last(); }

protected:
    // Declaring the query also ties the system to the update rule: without AlwaysUpdate, it is
    // skipped while its declared query matches nothing.
    void OnCreate() override { m_friends = &DeclareQuery(QueryDesc().All<LifeStateComp, FriendForcesTag>()); }
    void OnUpdate() override {
        for (const Entity e : m_friends->Entities())
            Note("friend " + std::to_string(e.index));
    }

private:
    Query* m_friends = nullptr;
};

template <int Kind>  // 0: query matching nothing, 1: always-update with that query, 2: no query
class RuleSystem : public System {
public:
    static Placement Place() {
        Placement placement = Placement::In<PresentationGroup>().Last();
        if (Kind == 1)
            placement.AlwaysUpdate();
        return placement;
    }

protected:
    void OnCreate() override {
        // No entity in this test has SummonData, so the query stays empty and shows what an unmet
        // declaration does.
        if (Kind != 2)
            DeclareQuery(QueryDesc().All<SummonData>());
    }
    void OnUpdate() override { Note("rule " + std::to_string(Kind)); }
};

TEST_F(WorldTest, QueriesAreLiveAndTheUpdateRuleCountsDeclaredQueries) {
    EntityManager& em = world.GetEntityManager();
    const Entity u = em.CreateEntity(Archetype::Of<LifeStateComp, FriendForcesTag>());
    const Entity w = em.CreateEntity(Archetype::Of<FriendForcesTag>());
    auto& revive = world.CreateSystem<ReviveSystem>();
    // The entities are handed over after creation, since CreateSystem takes no arguments here;
    // they must be set before the first update.
    revive.u = u;
    revive.w = w;
    world.CreateSystem<FriendReader>();
    world.CreateSystem<RuleSystem<0>>();
    world.CreateSystem<RuleSystem<1>>();
    world.CreateSystem<RuleSystem<2>>();
    world.Update(0.02f);
    // At the start the friend query matches u alone. ReviveSystem takes the life state from u and
    // gives it to w, so the reader must name w in the same frame. Kind 0 is missing because its
    // query is empty; kind 1 ignores that, and kind 2 has no query to fail.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"friend " + std::to_string(w.index), "rule 1", "rule 2"}));
}

// Records its lifecycle.
template <int Id>
class LifeSystem : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>(); }

protected:
    void OnCreate() override { Note("create " + std::to_string(Id)); }
    void OnUpdate() override { Note("update " + std::to_string(Id)); }
    void OnDestroy() override { Note("destroy " + std::to_string(Id)); }
};

class ThrowingSystem : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>(); }

protected:
    void OnUpdate() override { throw std::runtime_error("broken step"); }
};

TEST_F(WorldTest, SystemsAreListedInCreationOrderAndDestroyedInReverse) {
    {
        // The inner scope ends the world before the comparison, so the destroy lines are in the
        // journal by then.
        World w("Life World");
        // A new world already holds systems of its own, so positions are counted from here rather
        // than from zero.
        const size_t anchors = w.Systems().size();
        auto& first = w.CreateSystem<LifeSystem<1>>();
        w.CreateSystem<LifeSystem<2>>();
        auto& third = w.CreateSystem<LifeSystem<3>>();
        ASSERT_EQ(w.Systems().size(), anchors + 3);
        EXPECT_EQ(w.Systems()[anchors], &first);
        EXPECT_EQ(w.Systems()[anchors + 2], &third);
        w.Update(0.02f);
    }
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"create 1", "create 2", "create 3", "update 1", "update 2",
                                        "update 3", "destroy 3", "destroy 2", "destroy 1"}));
}

TEST_F(WorldTest, DisabledAndRemovedSystemsStopUpdatingButAreStillDestroyed) {
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "removed from its group" : "disabled");
        // Both rounds write to the same journal, so the first one's lines must go.
        journal.lines.clear();
        {
            World w("Life World");
            w.CreateSystem<LifeSystem<1>>();
            auto& second = w.CreateSystem<LifeSystem<2>>();
            w.Update(0.02f);
            if (remove)
                w.GetExistingSystem<PresentationGroup>()->Remove(second);
            else
                second.SetEnabled(false);
            w.Update(0.02f);
        }
        // The second system is missing from the second frame in both cases, yet its destroy line
        // still comes first: leaving a group or being disabled doesn't end the world's duty to
        // destroy it.
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"create 1", "create 2", "update 1", "update 2",
                                                           "update 1", "destroy 2", "destroy 1"}));
    }
}

TEST_F(WorldTest, AThrowingSystemIsLoggedAndTheFrameGoesOn) {
    Engine::LogCapture log;
    {
        World w("Life World");
        const size_t anchors = w.Systems().size();
        // Created ahead of LifeSystem in the same group, so the update lines of the latter prove
        // that the group carried on past the exception.
        w.CreateSystem<ThrowingSystem>();
        w.CreateSystem<LifeSystem<1>>();
        EXPECT_EQ(w.Systems()[anchors]->Name(), "ThrowingSystem");
        w.Update(0.02f);
        w.Update(0.02f);
        // The exact comparison holds because the float step is widened before it is summed; the
        // double literal 0.02 is a different number. Failed updates don't stop the clock.
        EXPECT_EQ(w.GetTime().elapsedTime, double(0.02f) * 2);
    }
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"create 1", "update 1", "update 1", "destroy 1"}));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("ThrowingSystem: broken step"));
}

// Containers a leak case keeps past the frame or the world.
struct Held {
    NativeList<int> list;
    NativeHashMap<int, int> map;
    NativeHashSet<int> set;
    std::vector<NativeList<int>> lists = std::vector<NativeList<int>>(64);
};
// What InFrameSystem runs in its update. It must be set before a world with that system updates,
// since calling an empty std::function throws.
std::function<void()> g_inFrame;

class InFrameSystem : public System {
public:
    static Placement Place() { return Placement::In<SimulationGroup>().AlwaysUpdate(); }

protected:
    void OnUpdate() override { g_inFrame(); }
};

#ifdef NDEBUG
constexpr size_t kLeak = 0;  // release builds keep no record of containers
#else
constexpr size_t kLeak = 1;
#endif

TEST(WorldLeakTest, TempAtTheEndOfItsFrameAndPersistentAtDisposal) {
    // Either callback may be empty. The first runs once the world exists but before its first
    // update, the second inside that update. The line is looked up only when warnings are
    // expected, so it may be null otherwise.
    struct Case {
        const char* name;
        std::function<void(Held&)> beforeFrames;
        std::function<void(Held&)> inFrame;
        size_t warnings;
        const char* line;
    };
    const Case cases[] = {
        {"Temp list kept past the frame, reported once over two frames",
         {},
         [](Held& held) { held.list = NativeList<int>(4, Allocator::Temp); },
         kLeak,
         "NativeList: Temp container still alive at the end of the frame of world Leak World"},
        {"Temp list disposed in the frame",
         {},
         [](Held& held) {
             held.list = NativeList<int>(4, Allocator::Temp);
             held.list.Dispose();
         },
         0,
         nullptr},
        {"Temp list made outside the frame",
         [](Held& held) { held.list = NativeList<int>(4, Allocator::Temp); },
         {},
         0,
         nullptr},
        {"Temp lists of other threads, one kept",
         {},
         [](Held& held) {
             std::vector<std::thread> threads;
             // Thread t takes the slots t, t + 4, t + 8 and so on, so no two threads write the
             // same slot and no lock is needed. Slot 17 belongs to thread 1, which leaves that one
             // list undisposed.
             for (size_t t = 0; t < 4; ++t)
                 threads.emplace_back([&held, t] {
                     for (size_t i = t; i < held.lists.size(); i += 4) {
                         held.lists[i] = NativeList<int>(4, Allocator::Temp);
                         if (i != 17)
                             held.lists[i].Dispose();
                     }
                 });
             // Joining here keeps the lists of all four threads inside the frame and the captured
             // references valid.
             for (std::thread& thread : threads)
                 thread.join();
         },
         kLeak,
         "NativeList: Temp container still alive at the end of the frame"},
        {"Persistent map alive at disposal",
         [](Held& held) { held.map = NativeHashMap<int, int>(8, Allocator::Persistent); },
         {},
         kLeak,
         "NativeHashMap: Persistent container still alive at the disposal of world Leak World"},
        {"Persistent set alive at disposal",
         [](Held& held) { held.set = NativeHashSet<int>(8, Allocator::Persistent); },
         {},
         kLeak,
         "NativeHashSet: Persistent container still alive at the disposal"},
        {"Persistent map disposed before",
         [](Held& held) {
             held.map = NativeHashMap<int, int>(8, Allocator::Persistent);
             held.map.Dispose();
         },
         {},
         0,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world, so the containers in it are still alive when the world is
        // disposed.
        Held held;
        // Made before the world's life: not the world's to report.
        const NativeHashMap<int, int> older(8, Allocator::Persistent);
        Engine::LogCapture log;
        World world("Leak World");
        world.CreateSystem<InFrameSystem>();
        // Only the first of the two frames makes containers.
        g_inFrame = [&, first = true]() mutable {
            // The exchange returns true once and false from then on, so the second frame makes
            // nothing new and would expose a leak being reported twice.
            if (c.inFrame && std::exchange(first, false))
                c.inFrame(held);
        };
        if (c.beforeFrames)
            c.beforeFrames(held);
        world.Update(0.02f);
        world.Update(0.02f);
        // Disposed explicitly, because the warnings about persistent containers must be in the log
        // before they are counted below.
        world.Dispose();
        // The callback refers to locals of this iteration, so it is dropped before they go out of
        // scope.
        g_inFrame = nullptr;
        EXPECT_EQ(log->Count(Engine::LogType::Warning), c.warnings);
        if (c.warnings > 0) {
            EXPECT_TRUE(log->Contains(c.line));
        }
    }
}

}  // namespace
