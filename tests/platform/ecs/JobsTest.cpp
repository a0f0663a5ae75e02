#include "platform/ecs/Jobs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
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

std::vector<std::string>* g_seen = nullptr;

// A parallel per-entity job whose item 2 throws once armed, then a chained single job.
class WritingSystem : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>(); }
    bool throwAtTwo = false;
    std::vector<int> order;

protected:
    void OnCreate() override { m_query = &DeclareQuery(QueryDesc().All<Foo>()); }
    void OnUpdate() override {
        CommandBuffer cb =
            GetWorld().GetExistingSystem<BeginSimulationCommandBufferSystem>()->CreateCommandBuffer();
        CommandBuffer::ParallelWriter writer = cb.AsParallelWriter();
        order.clear();
        Dependency() = GetJobs().ForEach<Foo>(
            "WriteFoo", *m_query, EntityJobMode::Parallel,
            [&, writer](Entity e, int indexInQuery, Foo& foo) mutable {
                if (throwAtTwo && indexInQuery == 2)
                    throw std::runtime_error("bad unit");
                order.push_back(indexInQuery);
                foo.value = 100 + indexInQuery;
                writer.AddComponent<Bar>(indexInQuery, e);
            },
            Dependency());
        Dependency() = GetJobs().Schedule(
            "SumFoo",
            [this] {
                int sum = 0;
                for (const Entity e : m_query->Entities())
                    sum += GetEntityManager().GetComponent<Foo>(e).value;
                g_seen->push_back("sum " + std::to_string(sum));
            },
            Dependency());
    }

private:
    Query* m_query = nullptr;
};

class NextSystem : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>().After<WritingSystem>(); }

protected:
    void OnUpdate() override { g_seen->push_back("next"); }
};

class JobsTest : public ::testing::Test {
protected:
    JobsTest() {
        RegisterTestTypes();
        g_seen = &seen;
    }
    ~JobsTest() override { g_seen = nullptr; }
    std::vector<std::string> seen;
};

TEST_F(JobsTest, ParallelJobsVisitInQueryOrderAndAFailureStopsOnlyItsJob) {
    World world("Jobs World");
    EntityManager& em = world.GetEntityManager();
    std::vector<Entity> units;
    for (int i = 0; i < 5; ++i)
        units.push_back(em.CreateEntity(Archetype::Of<Foo>()));
    auto& writing = world.CreateSystem<WritingSystem>();
    world.CreateSystem<NextSystem>();

    world.Update(0.02f);
    EXPECT_EQ(writing.order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(seen, (std::vector<std::string>{"sum 510", "next"}));

    for (const Entity e : units)
        em.SetComponent(e, Foo{0});
    writing.throwAtTwo = true;
    seen.clear();
    Engine::LogCapture log;
    world.Update(0.02f);  // plays back frame 1's commands, then records frame 2's
    for (const Entity e : units)
        em.RemoveComponent<Bar>(e);
    world.Update(0.02f);
    EXPECT_EQ(em.GetComponent<Foo>(units[0]).value, 100);
    EXPECT_EQ(em.GetComponent<Foo>(units[1]).value, 101);
    EXPECT_EQ(em.GetComponent<Foo>(units[3]).value, 0);
    // Frame 3's playback brought only the commands recorded before the failure of frame 2.
    EXPECT_TRUE(em.HasComponent<Bar>(units[1]));
    EXPECT_FALSE(em.HasComponent<Bar>(units[2]));
    EXPECT_FALSE(em.HasComponent<Bar>(units[4]));
    EXPECT_EQ(seen, (std::vector<std::string>{"sum 201", "next", "sum 201", "next"}));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("Job WriteFoo of WritingSystem failed at item 2: bad unit"));
}

#ifndef NDEBUG
TEST_F(JobsTest, StructuralChangeInsideAJobAsserts) {
    World world("Jobs World");
    EntityManager& em = world.GetEntityManager();
    em.CreateEntity(Archetype::Of<Foo>());
    const Query query = em.CreateQuery(QueryDesc().All<Foo>());
    EXPECT_DEATH(world.GetJobs().Schedule("Create", [&] { em.CreateEntity(); }), "structural change");
    EXPECT_DEATH(world.GetJobs().ForEach<Foo>("Remove", query, EntityJobMode::SingleWorker,
                                              [&](Entity e, int, Foo&) { em.RemoveComponent<Foo>(e); }),
                 "structural change");
}
#endif

// A workload of several systems whose results depend on visit order through parallel writers.
struct Outputs {
    NativeList<int> list;
    NativeMultiHashMap<int, int> cells;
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
        g_outputs->cells.Clear();
        Dependency() = GetJobs().ForEach<Translation>(
            "Cells", *m_query, EntityJobMode::Parallel,
            [=](Entity e, int index, Translation& t) mutable {
                const int cell = int(t.Value.x) % 7;
                list.AddNoResize(e.index);
                cells.Add(cell, e.index);
                first.TryAdd(cell, e.index);
                if (index % 3 == 0) {
                    const Entity made = writer.CreateEntity(index);
                    writer.AddComponent(index, made, Foo{e.index});
                }
            },
            Dependency());
        Dependency() = GetJobs().ParallelFor(
            "Squares", 50, 4, [=](int i) { list.AddNoResize(-i * i); }, Dependency());
    }

private:
    Query* m_query = nullptr;
};

std::vector<int> RunWorkload(std::unique_ptr<JobExecutor> executor) {
    Outputs outputs{NativeList<int>(20000, Allocator::Persistent),
                    NativeMultiHashMap<int, int>(4096, Allocator::Persistent),
                    NativeHashMap<int, int>(16, Allocator::Persistent)};
    g_outputs = &outputs;
    std::vector<int> result;
    {
        World world("Workload", std::move(executor));
        EntityManager& em = world.GetEntityManager();
        for (int i = 0; i < 1000; ++i) {
            const Entity e = em.CreateEntity(Archetype::Of<Translation, Velocity>());
            em.SetComponent(e, Velocity{{float(i % 13), float(i % 5), 0.0f}});
        }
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
            result.push_back(e.index);
            result.push_back(em.GetComponent<Foo>(e).value);
        }
    }
    result.insert(result.end(), outputs.list.begin(), outputs.list.end());
    for (int cell = 0; cell < 7; ++cell)
        for (const int v : outputs.cells.GetValues(cell))
            result.push_back(v);
    for (const auto& [cell, index] : outputs.firstByCell.Entries())
        result.push_back(cell * 100000 + index);
    g_outputs = nullptr;
    return result;
}

TEST_F(JobsTest, BothExecutorsGiveTheSameResults) {
    const std::vector<int> inline_ = RunWorkload(std::make_unique<InlineExecutor>());
    EXPECT_EQ(RunWorkload(std::make_unique<InlineExecutor>()), inline_) << "inline again";
    ASSERT_GT(inline_.size(), 8000u);
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the system's oneTBB is not instrumented: its task hand-offs look like races";
#endif
    for (const int workers : {1, 4, 8})
        EXPECT_EQ(RunWorkload(std::make_unique<WorkerPoolExecutor>(workers)), inline_)
            << workers << " workers";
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
    em.AddBuffer<Child>(root).Add({child});
    world.Update(0.02f);
    const auto rootMatrix = em.GetComponent<LocalToWorld>(root).Value;
    EXPECT_EQ(rootMatrix, Math::float4x4::TRS({1.0f, 2.0f, 0.0f}, Math::quaternion::RotateZ(1.5707964f),
                                              Math::float3(2.0f)));
    const Math::float4 origin =
        Math::Mul(em.GetComponent<LocalToWorld>(child).Value, Math::float4(0, 0, 0, 1));
    // One unit along x, scaled by 2 and turned a quarter: (1, 2) + (0, 2).
    EXPECT_NEAR(origin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 4.0f, 1e-5f);
}

}  // namespace
