/*
 * Checks that jobs give the same results whether they run inline or on a pool of any tested size,
 * including when items throw. The test systems chain jobs through Dependency(), and those jobs
 * write through parallel writers into command buffers and native containers. Systems are created
 * by type without arguments, so they reach their outputs through g_seen, g_failing and g_outputs,
 * which have to be set before the world updates. Further tests cover structural changes inside
 * jobs, the numbering of members, small jobs and the transform matrices.
 */
#include "platform/ecs/Jobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "tests/platform/ecs/TestComponents.h"

using namespace Ecs;

namespace {

// Points at the running test's list and is written without a null check, so the systems that use
// it need the JobsTest fixture.
std::vector<std::string>* g_seen = nullptr;

// Inline (0 workers) or the worker pool.
std::unique_ptr<JobExecutor> MakeExecutor(int workers) {
    if (workers == 0)
        return std::make_unique<InlineExecutor>();
    return std::make_unique<WorkerPoolExecutor>(workers);
}

// Where a failing job's items write: their unit, a command and a list through parallel writers.
struct FailingOutputs {
    // Items append with AddNoResize, so the capacities have to cover the largest possible number
    // of entries: 300 units here and 64 indices below.
    NativeList<int> visits{400, Allocator::Persistent};
    NativeList<int> squares{64, Allocator::Persistent};
};
FailingOutputs* g_failing = nullptr;

// True for 7, 57, 107, 157, 207 and 257 among the 300 units, which makes six late failures.
bool LateFailure(int item) {
    return item % 50 == 7;
}

// A per-entity job whose item 2 throws before writing and whose items 7, 57, 107, ... throw after
// writing; a parallel-for whose index 2 throws; then a chained single job reading the units.
class FailingSystem : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>(); }
    // Read when the system updates, so a test sets it between creating the system and updating the
    // world.
    EntityJobMode mode = EntityJobMode::Parallel;

protected:
    void OnCreate() override { m_query = &DeclareQuery(QueryDesc().All<Foo>()); }
    void OnUpdate() override {
        // Commands recorded here take effect only when that system plays them back, which the test
        // triggers itself after the update.
        CommandBuffer cb =
            GetWorld().GetExistingSystem<BeginSimulationCommandBufferSystem>()->CreateCommandBuffer();
        const auto visits = g_failing->visits.AsParallelWriter();
        const auto squares = g_failing->squares.AsParallelWriter();
        // Each job receives the handle of the one before and stores its own in Dependency(). That
        // chain lets the last job read units that are completely written.
        Dependency() = GetJobs().ForEach<Foo>(
            "WriteFoo", *m_query, mode,
            [writer = cb.AsParallelWriter(), visits](Entity e, int item, Foo& foo) mutable {
                // Thrown before the first write, so unit 2 keeps Foo 0, gets no Bar and leaves no
                // visit.
                if (item == 2)
                    throw std::runtime_error("bad unit");
                foo.value = 100 + item;
                writer.AddComponent<Bar>(item, e);
                visits.AddNoResize(item);
                // Comes after three writes, which must all remain: unit 7 keeps 107, its Bar
                // command and its visit. Only the 1000 added below is lost.
                if (LateFailure(item))
                    throw std::runtime_error("late failure");
                foo.value += 1000;
            },
            Dependency());
        Dependency() = GetJobs().ParallelFor(
            "Squares", 64, 1,
            [squares](int i) {
                // One index fails, so 63 of the 64 squares are written and 4 is absent from the
                // list.
                if (i == 2)
                    throw std::runtime_error("bad square");
                squares.AddNoResize(i * i);
            },
            Dependency());
        Dependency() = GetJobs().Schedule(
            "SumFoo",
            [this] {
                int sum = 0;
                for (const Entity e : m_query->Entities())
                    sum += GetEntityManager().GetComponent<Foo>(e).value;
                // The sum records what the units held when this job ran, so it also proves that
                // failed items did not keep the chained job from running.
                g_seen->push_back("sum " + std::to_string(sum));
            },
            Dependency());
    }

private:
    Query* m_query = nullptr;
};

// Shows that failures in one system do not stop the next one, and that "next" is noted only after
// the sum.
class NextSystem : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>().After<FailingSystem>(); }

protected:
    void OnUpdate() override { g_seen->push_back("next"); }
};

class JobsTest : public ::testing::Test {
protected:
    // This fixture does not derive from EcsTest, so it registers the component types itself before
    // a test creates entities.
    JobsTest() {
        RegisterTestTypes();
        g_seen = &seen;
    }
    ~JobsTest() override { g_seen = nullptr; }
    std::vector<std::string> seen;
};

TEST_F(JobsTest, AFailingItemLosesOnlyWhatFollowsItsThrowOnEveryExecutor) {
    struct Case {
        int workers;
        EntityJobMode mode;
    };
    const Case cases[] = {{0, EntityJobMode::MainThread}, {0, EntityJobMode::SingleWorker},
                          {0, EntityJobMode::Parallel},   {1, EntityJobMode::Parallel},
                          {2, EntityJobMode::Parallel},   {4, EntityJobMode::Parallel},
                          {8, EntityJobMode::Parallel},   {4, EntityJobMode::SingleWorker}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, mode " + std::to_string(int(c.mode)));
        // `seen` belongs to the fixture and lives through all cases, so entries of the previous
        // case have to go.
        seen.clear();
        FailingOutputs outputs;
        g_failing = &outputs;
        Engine::LogCapture log;
        {
            // The world has its own scope inside that of the outputs and the log capture, so it is
            // gone before they are examined and released.
            World world("Jobs World", MakeExecutor(c.workers));
            EntityManager& em = world.GetEntityManager();
            // Two archetypes alternating by index, over several blocks: many short runs to spread.
            std::vector<Entity> units;
            for (int i = 0; i < 300; ++i)
                units.push_back(
                    em.CreateEntity(i % 3 == 0 ? Archetype::Of<Foo>() : Archetype::Of<Foo, Velocity>()));
            world.CreateSystem<FailingSystem>().mode = c.mode;
            world.CreateSystem<NextSystem>();
            world.Update(0.02f);
            // There is just one update, so the recorded Bar commands are played back by hand
            // before the units are checked.
            world.GetExistingSystem<BeginSimulationCommandBufferSystem>()->Playback();

            int withBar = 0;
            for (int i = 0; i < 300; ++i) {
                // For example unit 2 holds 0, unit 3 holds 1103, and unit 57, which failed late,
                // holds 157.
                const int expected = i == 2 ? 0 : LateFailure(i) ? 100 + i : 1100 + i;
                ASSERT_EQ(em.GetComponent<Foo>(units[size_t(i)]).value, expected) << "unit " << i;
                withBar += em.HasComponent<Bar>(units[size_t(i)]);
            }
            EXPECT_FALSE(em.HasComponent<Bar>(units[2]));
            // Only unit 2 goes without Bar. The six late failures recorded their command before
            // throwing, and it is played back like the others.
            EXPECT_EQ(withBar, 299);
        }
        // 1100 * 300 + (0 + ... + 299) = 374850; unit 2 keeps 0 instead of 1102; six late failures
        // miss their 1000.
        EXPECT_EQ(seen, (std::vector<std::string>{"sum 367748", "next"}));
        std::vector<int> visits(outputs.visits.begin(), outputs.visits.begin() + outputs.visits.Length());
        // One visit per unit except unit 2, which is why visits[2] is 3. The order is by item even
        // when several workers append.
        ASSERT_EQ(visits.size(), 299u);
        EXPECT_EQ(visits[0], 0);
        EXPECT_EQ(visits[1], 1);
        EXPECT_EQ(visits[2], 3);
        EXPECT_TRUE(std::is_sorted(visits.begin(), visits.end()));
        std::vector<int> squares(outputs.squares.begin(), outputs.squares.begin() + outputs.squares.Length());
        ASSERT_EQ(squares.size(), 63u);
        EXPECT_EQ(squares[1], 1);
        // With index 2 left out, position 2 holds 3 * 3 and the last position, 62, holds 63 * 63.
        EXPECT_EQ(squares[2], 9);
        EXPECT_EQ(squares[62], 63 * 63);
        // One error per failing job, not per item. It names the lowest failed item, 2, whichever
        // worker reaches a failure first, and counts all seven: item 2 and the six late ones.
        EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
        EXPECT_TRUE(
            log->Contains("Job WriteFoo of FailingSystem failed at item 2: bad unit (7 items failed)"));
        EXPECT_TRUE(log->Contains("Job Squares of FailingSystem failed at item 2: bad square"));
        // A job with a single failed item gets no count in brackets.
        EXPECT_FALSE(log->Contains("Squares of FailingSystem failed at item 2: bad square ("));
        outputs.visits.Dispose();
        outputs.squares.Dispose();
        g_failing = nullptr;
    }
}

#ifndef NDEBUG
TEST_F(JobsTest, StructuralChangeInsideAJobAsserts) {
    World world("Jobs World");
    EntityManager& em = world.GetEntityManager();
    em.CreateEntity(Archetype::Of<Foo>());
    const Query query = em.CreateQuery(QueryDesc().All<Foo>());
    // Covers a job without a query; the second check covers a per-entity job that changes the very
    // entities it walks.
    EXPECT_DEATH(world.GetJobs().Schedule("Create", [&] { em.CreateEntity(); }), "structural change");
    EXPECT_DEATH(world.GetJobs().ForEach<Foo>("Remove", query, EntityJobMode::SingleWorker,
                                              [&](Entity e, int, Foo&) { em.RemoveComponent<Foo>(e); }),
                 "structural change");
}
#endif

// A workload of several systems whose results depend on visit order through parallel writers.
struct Outputs {
    // Takes entries from two chained jobs, entity indices first and negated squares after them,
    // and keeps growing from frame to frame.
    NativeList<int> list;
    NativeMultiHashMap<int, int> cells;
    // The first index added for a cell stays, so the content reveals which item came first.
    NativeHashMap<int, int> firstByCell;
};
Outputs* g_outputs = nullptr;

class MoveSystem : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>().First(); }

protected:
    void OnCreate() override { m_query = &DeclareQuery(QueryDesc().All<Translation, Velocity>()); }
    void OnUpdate() override {
        const float dt = GetTime().deltaTime;
        Dependency() = GetJobs().ForEach<Translation, Velocity>(
            "Move", *m_query, EntityJobMode::Parallel,
            [dt](Translation& t, Velocity& v) {
                // The position moves by the velocity as it was before damping. A speed of 10 with
                // steps of 0.5 gives x = 5, 9.5, 13.55 and 17.195 over four frames.
                t.Value += v.Value * dt;
                v.Value = v.Value * 0.9f;
            },
            Dependency());
    }

private:
    Query* m_query = nullptr;
};

class CellSystem : public System {
public:
    // The cells are computed from positions that MoveSystem's job has already advanced in the same
    // frame.
    static Placement Place() { return Placement::In<PresentationGroup>().After<MoveSystem>(); }

protected:
    void OnCreate() override { m_query = &DeclareQuery(QueryDesc().All<Translation>()); }
    void OnUpdate() override {
        CommandBuffer cb =
            GetWorld().GetExistingSystem<BeginSimulationCommandBufferSystem>()->CreateCommandBuffer();
        auto writer = cb.AsParallelWriter();
        const auto list = g_outputs->list.AsParallelWriter();
        const auto cells = g_outputs->cells.AsParallelWriter();
        const auto first = g_outputs->firstByCell.AsParallelWriter();
        // Only the cells start anew each frame. The list and the first-by-cell map keep what
        // earlier frames wrote.
        g_outputs->cells.Clear();
        Dependency() = GetJobs().ForEach<Translation>(
            "Cells", *m_query, EntityJobMode::Parallel,
            [=](Entity e, int index, Translation& t) mutable {
                // Speeds are never negative, so neither is x, and the cell lies in 0 to 6, the
                // range read out later. For example x = 17.195 gives 17 % 7 = 3.
                const int cell = int(t.Value.x) % 7;
                list.AddNoResize(e.index);
                cells.Add(cell, e.index);
                first.TryAdd(cell, e.index);
                if (index % 3 == 0) {
                    // Every third of the 2000 members, 667 per frame, records a new entity, and
                    // the following command refers to it by the value returned here. It gets Foo
                    // but no Translation, so this query does not grow.
                    const Entity made = writer.CreateEntity(index);
                    writer.AddComponent(index, made, Foo{e.index});
                }
            },
            Dependency());
        // Chained behind the previous job because both append to the same list, where the squares
        // must follow the indices.
        Dependency() = GetJobs().ParallelFor(
            "Squares", 50, 4, [=](int i) { list.AddNoResize(-i * i); }, Dependency());
    }

private:
    Query* m_query = nullptr;
};

// Runs the same four frames on the given executor and flattens positions, created entities and
// container contents into one vector, so that a single comparison covers values and order.
std::vector<int> RunWorkload(std::unique_ptr<JobExecutor> executor) {
    // Each frame appends 2000 indices and 50 squares, 8200 entries in four frames, well within the
    // list's fixed capacity. The cell map holds 2000 entries at a time, and at most seven cells
    // reach the last map.
    Outputs outputs{NativeList<int>(20000, Allocator::Persistent),
                    NativeMultiHashMap<int, int>(4096, Allocator::Persistent),
                    NativeHashMap<int, int>(16, Allocator::Persistent)};
    g_outputs = &outputs;
    std::vector<int> result;
    {
        World world("Workload", std::move(executor));
        EntityManager& em = world.GetEntityManager();
        // Enough entities that the writes of one job (three each) are applied side by side on the
        // workers, one container each.
        for (int i = 0; i < 2000; ++i) {
            const Entity e = em.CreateEntity(Archetype::Of<Translation, Velocity>());
            em.SetComponent(e, Velocity{{float(i % 13), float(i % 5), 0.0f}});
        }
        // Created in reverse of their running order, so it is Place() that has to put MoveSystem
        // first.
        world.CreateSystem<CellSystem>();
        world.CreateSystem<MoveSystem>();
        for (int frame = 0; frame < 4; ++frame)
            world.Update(0.5f);
        const Query positions = em.CreateQuery(QueryDesc().All<Translation>());
        for (const Entity e : positions.Entities()) {
            const auto t = em.GetComponent<Translation>(e).Value;
            result.push_back(int(t.x * 1000.0f));
            result.push_back(int(t.y * 1000.0f));
        }
        const Query made = em.CreateQuery(QueryDesc().All<Foo>());
        for (const Entity e : made.Entities()) {
            // The index is recorded along with the value, so a different order of creation at
            // playback is noticed too.
            result.push_back(e.index);
            result.push_back(em.GetComponent<Foo>(e).value);
        }
    }
    result.insert(result.end(), outputs.list.begin(), outputs.list.end());
    // Values are taken cell by cell in the order the map yields them, so a different order of
    // insertion can change the result.
    for (int cell = 0; cell < 7; ++cell)
        for (const int v : outputs.cells.GetValues(cell))
            result.push_back(v);
    // Packs cell and index into one number: cell 3 with index 45 becomes 300045. The indices stay
    // below 2000, so the two parts cannot mix.
    for (const auto& [cell, index] : outputs.firstByCell.Entries())
        result.push_back(cell * 100000 + index);
    g_outputs = nullptr;
    return result;
}

TEST_F(JobsTest, BothExecutorsGiveTheSameResults) {
    const std::vector<int> inline_ = RunWorkload(std::make_unique<InlineExecutor>());
    // A second inline run first shows that the workload repeats itself; otherwise a difference on
    // the pool would say nothing about the pool.
    EXPECT_EQ(RunWorkload(std::make_unique<InlineExecutor>()), inline_) << "inline again";
    // Guards against runs that produced next to nothing and would therefore compare equal.
    ASSERT_GT(inline_.size(), 8000u);
    for (const int workers : {1, 4, 8})
        EXPECT_EQ(RunWorkload(std::make_unique<WorkerPoolExecutor>(workers)), inline_)
            << workers << " workers";
}

// Archetypes alternate by index with holes and excluded rows, so the workers' ranges start and end
// inside blocks shared by several chunks; every executor must number the members alike.
TEST_F(JobsTest, PerEntityJobsNumberInterleavedArchetypesAlikeOnEveryExecutor) {
    const Archetype kinds[] = {Archetype::Of<Foo>(), Archetype::Of<Foo, Velocity>(),
                               Archetype::Of<Foo, Bar>()};
    for (const int workers : {0, 1, 4, 8}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        EntityManager em = EntityManager::Create();
        std::vector<Entity> units;
        // Every fifth unit has Bar and is excluded by the query below; the others alternate
        // between the two remaining kinds by odd and even index.
        for (int i = 0; i < 3 * kChunkCapacity + 40; ++i)
            units.push_back(em.CreateEntity(kinds[i % 5 == 4 ? 2 : i % 2]));
        for (size_t i = 0; i < units.size(); i += 11)
            em.DestroyEntity(units[i]);
        const Query query = em.CreateQuery(QueryDesc().All<Foo>().None<Bar>());
        // The members as the query lists them serve as the reference, and a member's position in
        // this list is the number a job must pass for it.
        const std::vector<Entity> members(query.Entities().begin(), query.Entities().end());
        Jobs jobs(em.Store(), MakeExecutor(workers));
        for (const EntityJobMode mode : {EntityJobMode::MainThread, EntityJobMode::Parallel}) {
            // Resets the values between modes, so that a member the second job skipped cannot pass
            // with the result of the first.
            for (const Entity e : members)
                em.SetComponent(e, Foo{-1});
            jobs.ForEach<Foo>("Number", query, mode, [](Entity e, int indexInQuery, Foo& foo) {
                // Holds both number and entity: index 0 is destroyed and index 4 excluded, so
                // index 5 is the member at position 3 and gets 30005. A wrong number or a number
                // given to the wrong entity both show.
                foo.value = indexInQuery * 10000 + e.index;
            });
            int wrong = 0;
            for (size_t i = 0; i < members.size(); ++i)
                wrong += em.GetComponent<Foo>(members[i]).value != int(i) * 10000 + members[i].index;
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Waking the workers for a few members costs more than the members: such a job runs on the calling
// thread whatever range size it asks for, so an idle pool stays asleep.
TEST_F(JobsTest, AJobOfFewMembersRunsOnTheCallingThread) {
    EntityManager em = EntityManager::Create();
    Jobs jobs(em.Store(), MakeExecutor(8));
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<Entity> units;
    // The sizes have to ascend, as units are only ever added. The last one is the largest size
    // that still runs inline.
    for (const int members : {1, 2, 9, Jobs::kInlineMembers}) {
        SCOPED_TRACE(std::to_string(members) + " members");
        while (int(units.size()) < members)
            units.push_back(em.CreateEntity(Archetype::Of<Foo>()));
        const Query query = em.CreateQuery(QueryDesc().All<Foo>());
        // One range takes in all members, so there is nothing to hand to a second thread.
        EXPECT_EQ(jobs.RangePerWorker(members), members);
        // Atomic because the callback would run on several threads at once if the rule under test
        // were broken.
        std::atomic<int> elsewhere{0};
        std::atomic<int> visited{0};
        const auto visit = [&](Foo&) {
            ++visited;
            elsewhere += std::this_thread::get_id() != caller ? 1 : 0;
        };
        jobs.ForEach<Foo>("Few", query, EntityJobMode::Parallel, visit);
        // Asks for ranges of a single member, which would spread even two members over workers if
        // the request alone decided.
        jobs.ForEachInRanges<Foo>("FewInRanges", query, 1, visit);
        // Both jobs share the counter, so each member is counted twice.
        EXPECT_EQ(visited, 2 * members);
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST_F(JobsTest, TransformUpdateWritesRootAndChildMatrices) {
    World world("Transform World");
    EntityManager& em = world.GetEntityManager();
    const Entity root =
        em.CreateEntity(Archetype::Of<Translation, Rotation, NonUniformScale, LocalToWorld>());
    const Entity child = em.CreateEntity(Archetype::Of<Translation, Parent, LocalToWorld>());
    em.SetComponent(root, Translation{{1.0f, 2.0f, 0.0f}});
    em.SetComponent(root, Rotation{Math::quaternion::RotateZ(1.5707964f)});
    em.SetComponent(root, NonUniformScale{Math::float3(2.0f)});
    em.SetComponent(child, Translation{{1.0f, 0.0f, 0.0f}});
    em.SetComponent(child, Parent{root});
    // The link is set up in both directions: Parent on the child and a Child element on the root.
    em.AddBuffer<Child>(root).Add({child});
    world.Update(0.02f);
    // A quarter turn about z scaled by 2: x goes to (0, 2, 0), y to (-2, 0, 0); then moved to (1, 2, 0).
    const Math::float4x4 m = em.GetComponent<LocalToWorld>(root).Value;
    // Each inner row is one column of the matrix, so the last row is the translation (1, 2, 0).
    const float expected[4][4] = {{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 2, 0}, {1, 2, 0, 1}};
    const Math::float4 columns[4] = {m.c0, m.c1, m.c2, m.c3};
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(columns[c].x, expected[c][0], 1e-6f) << "column " << c;
        EXPECT_NEAR(columns[c].y, expected[c][1], 1e-6f) << "column " << c;
        EXPECT_NEAR(columns[c].z, expected[c][2], 1e-6f) << "column " << c;
        EXPECT_EQ(columns[c].w, expected[c][3]) << "column " << c;
    }
    // Transforming the origin point, with w = 1 so that translation counts, gives the child's
    // place in the world.
    const Math::float4 origin =
        Math::Mul(em.GetComponent<LocalToWorld>(child).Value, Math::float4(0, 0, 0, 1));
    // One unit along x, scaled by 2 and turned a quarter: (1, 2) + (0, 2).
    EXPECT_NEAR(origin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 4.0f, 1e-5f);
}

}  // namespace
