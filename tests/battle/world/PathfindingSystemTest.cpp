#include "battle/world/PathfindingSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "tests/battle/world/HubStandInSystem.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::int2;
using StateType = PathfindingSystem::EPathfindingStateType;

// The default world on the sample battlefield, in battle.
class PathfindingSystemTest : public ::testing::Test {
protected:
    PathfindingSystemTest() {
        BattleFlags::SetInGame(true);
        m_world = DefaultWorld::Create(SystemList<HubStandInSystem, CoreSystemGroup, PathfindingSystem>{});
        m_system = m_world->GetExistingSystem<PathfindingSystem>();
        m_system->OnEnterGame(EGameMode::NormalMode);
    }
    ~PathfindingSystemTest() override {
        m_system->OnExitGame();
        BattleFlags::SetInGame(false);
    }

    // The same world, on a pool of `workers`.
    void UseWorkers(int workers) {
        m_system->OnExitGame();
        m_world = DefaultWorld::Create(SystemList<HubStandInSystem, CoreSystemGroup, PathfindingSystem>{},
                                       std::make_unique<Ecs::WorkerPoolExecutor>(workers));
        m_system = m_world->GetExistingSystem<PathfindingSystem>();
        m_system->OnEnterGame(EGameMode::NormalMode);
    }
    // A mover at `pos` heading for the path cell of `dest`.
    Entity Mover(float2 pos, float2 dest) {
        Ecs::EntityManager& em = m_world->GetEntityManager();
        const Entity e =
            em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation, ColliderComp, PathInterpretState,
                                               PathfindingComp, PathPointBuffer>());
        em.SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        PathInterpretState state;
        state.dest = dest;
        PathArea::Instance()->m_pathArea.GetCoordByPoint(dest, state.destCoord);
        em.SetComponent(e, state);
        return e;
    }
    // The states the path service runs in the next `frames` frames.
    std::vector<StateType> Run(int frames, float dt = 0.02f) {
        std::vector<StateType> states;
        for (int i = 0; i < frames; ++i) {
            states.push_back(m_system->State());
            m_world->Update(dt);
        }
        return states;
    }
    int Collectors() {
        return m_world->GetEntityManager()
            .CreateQuery(Ecs::QueryDesc().All<PathCollector>().Options(Ecs::QueryOptions::IncludeDisabled))
            .Count();
    }
    std::vector<int2> PathOf(Entity mover) {
        std::vector<int2> points;
        for (const PathPointBuffer& p :
             m_world->GetEntityManager().GetBuffer<PathPointBuffer>(mover).AsSpan())
            points.push_back(p.point);
        return points;
    }

    // Removes the movers and collectors of an earlier case and starts a fresh cycle.
    void TearDownMovers() {
        m_system->OnResetGame();
        m_world->GetEntityManager().DestroyAllEntities();
    }

    BattlefieldScene m_scene;
    std::unique_ptr<Ecs::World> m_world;
    PathfindingSystem* m_system = nullptr;
};

constexpr StateType W = StateType::WaitCollectTarget;
constexpr StateType M = StateType::WaitMapped;
constexpr StateType L = StateType::LinkPath;
constexpr StateType G = StateType::GetPath;

TEST_F(PathfindingSystemTest, WithoutMoversTheCycleTakesThreeFrames) {
    EXPECT_EQ(Run(7), (std::vector<StateType>{W, M, G, W, M, G, W}));
}

TEST_F(PathfindingSystemTest, ARequestTakesFiveFramesAndDeliversThePath) {
    // From the left of the pillar to its right: (-5, 0.5) → (5, 0.5).
    const Entity mover = Mover({-5.0f, 0.0f}, {5.0f, 0.0f});
    EXPECT_EQ(Run(6), (std::vector<StateType>{W, M, L, L, G, W}));
    const PathInterpretState state = m_world->GetEntityManager().GetComponent<PathInterpretState>(mover);
    EXPECT_TRUE(state.hasPath);
    const PathfindingComp pathfinding = m_world->GetEntityManager().GetComponent<PathfindingComp>(mover);
    EXPECT_EQ(pathfinding.begin, int2(25, 22));
    EXPECT_EQ(pathfinding.end, int2(35, 22));
    EXPECT_EQ(pathfinding.pathIndex, 0);
    EXPECT_EQ(pathfinding.pathExpiredTime, 0.25f);
    const std::vector<int2> path = PathOf(mover);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), int2(35, 22));
    int2 from = pathfinding.begin;
    for (const int2 point : path) {
        EXPECT_FALSE(PathfindingSystem::CheckObstacle(from, point));
        from = point;
    }
    EXPECT_EQ(Collectors(), 1);
    EXPECT_EQ(m_system->ExistsPathMap().Count(), 1);
}

TEST_F(PathfindingSystemTest, TwoMoversOfOnePairMakeTwoCollectorsAndShareTheFirst) {
    const Entity a = Mover({-5.0f, 0.0f}, {5.0f, 0.0f});
    const Entity b = Mover({-4.8f, 0.1f}, {5.0f, 0.0f});  // the same cell (25, 22)
    Run(5);
    EXPECT_EQ(Collectors(), 2);
    EXPECT_EQ(m_system->ExistsPathMap().Count(), 1);
    EXPECT_EQ(PathOf(a), PathOf(b));
    EXPECT_TRUE(m_world->GetEntityManager().GetComponent<PathInterpretState>(b).hasPath);
}

TEST_F(PathfindingSystemTest, ALaterCycleFloodsItsOwnDestinationWithAPooledFlood) {
    Mover({-5.0f, 0.0f}, {5.0f, 0.0f});
    Run(5);
    // The way back: a flood still aimed at (35, 22) would lead nowhere from there.
    const Entity back = Mover({5.0f, 0.0f}, {-5.0f, 0.0f});
    Run(5);
    const std::vector<int2> path = PathOf(back);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), int2(25, 22));
    int2 from(35, 22);
    for (const int2 point : path) {
        EXPECT_FALSE(PathfindingSystem::CheckObstacle(from, point));
        from = point;
    }
    EXPECT_EQ(m_system->ExistsPathMap().Count(), 2);
}

TEST_F(PathfindingSystemTest, DirectionMoversAskForNothing) {
    const Entity mover = Mover({-5.0f, 0.0f}, {1.0f, 0.0f});
    PathInterpretState state = m_world->GetEntityManager().GetComponent<PathInterpretState>(mover);
    state.isDirection = true;
    m_world->GetEntityManager().SetComponent(mover, state);
    EXPECT_EQ(Run(4), (std::vector<StateType>{W, M, G, W}));
    EXPECT_EQ(Collectors(), 0);
}

TEST_F(PathfindingSystemTest, LargeDestinationsAreLinkedInBatches) {
    struct Case {
        int movers;
        int linkFrames;  // frames that schedule a batch
    };
    // Up to 1000 start cells in one batch; 1200 as 1000 + 200; 6000 in five batches of 1200.
    const Case cases[] = {{1000, 1}, {1200, 2}, {6000, 5}};
    for (const Case& c : cases) {
        TearDownMovers();
        // Every mover's request is linked, several in one cell included: spread them over the walkable
        // cells, round after round.
        int made = 0;
        while (made < c.movers)
            for (int x = 0; x < 60 && made < c.movers; ++x)
                for (int y = 0; y < 45 && made < c.movers; ++y)
                    if (PathArea::Instance()->Check(x, y)) {
                        float2 pos;
                        PathArea::Instance()->m_pathArea.GetPointByCoord(int2(x, y), pos);
                        Mover(pos, {25.5f, -18.0f});
                        ++made;
                    }
        const std::vector<StateType> states = Run(3 + c.linkFrames + 1);
        std::vector<StateType> expected = {W, M};
        expected.insert(expected.end(), size_t(c.linkFrames + 1), L);
        expected.push_back(G);
        EXPECT_EQ(states, expected) << c.movers;
        EXPECT_EQ(Collectors(), c.movers) << c.movers;
    }
}

TEST_F(PathfindingSystemTest, InterleavedDestinationsEachLinkTheirOwnMovers) {
    // The first and every fifth mover head for the pillar's right, the others for the lower right: 301
    // and 1199 requests interleaved over the whole query, so the lower right takes two batches. On 8
    // workers the requests are tallied in blocks, the pillar's right asked first only in the first:
    // their merge must give the same paths and the same map, entry by entry, as one pass on 1 worker.
    const float2 lowerRight(25.5f, -18.0f);
    const float2 pillarRight(5.0f, 0.0f);
    std::vector<Ecs::Math::int4> firstKeys;
    for (const int workers : {1, 8}) {
        UseWorkers(workers);
        std::vector<Entity> movers;
        while (movers.size() < 1500)
            for (int x = 0; x < 60 && movers.size() < 1500; ++x)
                for (int y = 0; y < 45 && movers.size() < 1500; ++y)
                    if (PathArea::Instance()->Check(x, y)) {
                        float2 pos;
                        PathArea::Instance()->m_pathArea.GetPointByCoord(int2(x, y), pos);
                        const bool pillar = movers.size() % 5 == 4 || movers.empty();
                        movers.push_back(Mover(pos, pillar ? pillarRight : lowerRight));
                    }
        EXPECT_EQ(Run(7), (std::vector<StateType>{W, M, L, L, L, G, W})) << workers;
        EXPECT_EQ(Collectors(), 1500) << workers;
        Ecs::EntityManager& em = m_world->GetEntityManager();
        for (const Entity mover : movers) {
            ASSERT_TRUE(em.GetComponent<PathInterpretState>(mover).hasPath) << workers;
            const std::vector<int2> path = PathOf(mover);
            ASSERT_FALSE(path.empty()) << workers;
            EXPECT_EQ(path.back(), em.GetComponent<PathInterpretState>(mover).destCoord) << workers;
        }
        std::vector<Ecs::Math::int4> keys;
        for (const auto& [key, collector] : m_system->ExistsPathMap().Entries())
            keys.push_back(key);
        if (firstKeys.empty())
            firstKeys = keys;
        else
            EXPECT_EQ(keys, firstKeys);
    }
}

TEST_F(PathfindingSystemTest, ExpiredCollectorsLeaveTheMapAndArePooled) {
    Mover({-5.0f, 0.0f}, {5.0f, 0.0f});
    Run(5);  // delivered; the collector has 10 s, counted one frame per cycle
    ASSERT_EQ(m_system->ExistsPathMap().Count(), 1);
    // A 10 s frame in WaitCollectTarget ends it: its key goes and the mover asks again at once.
    EXPECT_EQ(Run(1, 10.0f), std::vector<StateType>{W});
    EXPECT_EQ(m_system->ExistsPathMap().Count(), 0);
    Run(4);  // mapped, linked with the pooled collector, delivered
    EXPECT_EQ(Collectors(), 1);
    EXPECT_EQ(m_system->ExistsPathMap().Count(), 1);
}

// A collector that expired in an earlier cycle stays pooled, past its time, while its key is taken
// again: a later cycle's removal takes only the keys of the collectors expiring then.
TEST_F(PathfindingSystemTest, OnlyThisCyclesExpiriesLeaveTheMap) {
    Ecs::EntityManager& em = m_world->GetEntityManager();
    const std::vector<Entity> movers = {Mover({-5.0f, 0.0f}, {5.0f, 0.0f}),
                                        Mover({-5.0f, 3.0f}, {5.0f, 3.0f}),
                                        Mover({-5.0f, -3.0f}, {5.0f, -3.0f})};
    Run(5);
    const Ecs::Query live = em.CreateQuery(Ecs::QueryDesc().All<PathCollector>());
    auto collectors = live.ToEntityArray(Ecs::Allocator::Temp);
    ASSERT_EQ(collectors.Length(), 3);
    const auto keyOf = [&](Entity collector) {
        const PathCollector c = em.GetComponent<PathCollector>(collector);
        return Ecs::Math::int4(c.begin.x, c.begin.y, c.end.x, c.end.y);
    };
    // Less than one frame left: the next collect ends it.
    const auto expireNext = [&](Entity collector) {
        PathCollector c = em.GetComponent<PathCollector>(collector);
        c.validTimer = 0.01f;
        em.SetComponent(collector, c);
    };
    // The last collector's mover goes, then the collector expires: it stays pooled, the map loses it.
    const Entity last = collectors[2];
    const Ecs::Math::int4 lastKey = keyOf(last);
    for (const Entity mover : movers) {
        const PathfindingComp p = em.GetComponent<PathfindingComp>(mover);
        if (Ecs::Math::int4(p.begin.x, p.begin.y, p.end.x, p.end.y) == lastKey)
            em.DestroyEntity(mover);
    }
    expireNext(last);
    EXPECT_EQ(Run(3), (std::vector<StateType>{W, M, G}));
    EXPECT_EQ(live.Count(), 2);
    ASSERT_FALSE(m_system->ExistsPathMap().ContainsKey(lastKey));
    // The key is back under another entity; the first collector expires.
    const Entity other = em.CreateEntity();
    m_system->ExistsPathMap().TryAdd(lastKey, other);
    const Ecs::Math::int4 firstKey = keyOf(collectors[0]);
    const Ecs::Math::int4 secondKey = keyOf(collectors[1]);
    expireNext(collectors[0]);
    collectors.Dispose();
    EXPECT_EQ(Run(1), std::vector<StateType>{W});
    EXPECT_FALSE(m_system->ExistsPathMap().ContainsKey(firstKey));
    EXPECT_TRUE(m_system->ExistsPathMap().ContainsKey(secondKey));
    Entity found;
    ASSERT_TRUE(m_system->ExistsPathMap().TryGetValue(lastKey, found));
    EXPECT_EQ(found, other);
}

TEST_F(PathfindingSystemTest, PausedOrOutOfBattleTheServiceHolds) {
    Mover({-5.0f, 0.0f}, {5.0f, 0.0f});
    BattleFlags::SetGamePaused(true);
    EXPECT_EQ(Run(3), (std::vector<StateType>{W, W, W}));
    BattleFlags::SetGamePaused(false);
    EXPECT_EQ(Run(2), (std::vector<StateType>{W, M}));
}

}  // namespace

// Recorders interleaved with other entities, as the link frame makes them, past the map's room: every
// key enters once, the first recorder of a key in query order wins, and playback destroys them all.
TEST_F(PathfindingSystemTest, RecordedPathsEnterTheMapFirstRecorderWinning) {
    Ecs::EntityManager& em = m_world->GetEntityManager();
    const auto recorderArchetype = Ecs::Archetype::Of<PathCollectRecorder>();
    const auto collectorArchetype = Ecs::Archetype::Of<PathCollector>();
    constexpr int kKeys = 3000;  // more than the map's starting capacity of 2048
    std::vector<Entity> firsts;
    std::vector<Entity> recorders;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < kKeys; ++k) {
            const Entity collector = em.CreateEntity(collectorArchetype);
            const Entity recorder = em.CreateEntity(recorderArchetype);
            em.SetComponent(recorder, PathCollectRecorder{Ecs::Math::int4(k % 60, k / 60, 7, 9), collector});
            recorders.push_back(recorder);
            if (pass == 0)
                firsts.push_back(collector);
        }
    const Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    m_system->AddRecordedPaths(ecb);
    const auto& map = m_system->ExistsPathMap();
    ASSERT_EQ(map.Count(), kKeys);
    for (int k = 0; k < kKeys; k += 499) {
        Entity found;
        ASSERT_TRUE(map.TryGetValue(Ecs::Math::int4(k % 60, k / 60, 7, 9), found));
        EXPECT_EQ(found, firsts[size_t(k)]) << k;
    }
    Ecs::CommandBuffer(ecb).Playback(em);
    for (const Entity recorder : recorders)
        ASSERT_FALSE(em.Exists(recorder));
}

// Keys already in the map keep their collector and their place; the new keys follow in the order of
// their first recorders, each under that recorder's collector, whatever the worker count and however
// the adds are cut into stints.
TEST_F(PathfindingSystemTest, RecordedPathsKeepPresentKeysAndEnterInQueryOrder) {
    constexpr int kKeys = 3000;  // past the map's starting capacity of 2048
    const auto key = [](int k) { return Ecs::Math::int4(k % 60, k / 60, 3, 4); };
    // looks: 0 adds all in one call; n > 0 ends each stint at its n-th look at `enough`.
    const struct {
        int workers;
        int looks;
    } cases[] = {{1, 0}, {8, 0}, {1, 1}, {8, 7}};
    for (const auto [workers, looks] : cases) {
        SCOPED_TRACE(testing::Message() << workers << " workers, stints of " << looks << " looks");
        UseWorkers(workers);
        Ecs::EntityManager& em = m_world->GetEntityManager();
        const Entity stale = em.CreateEntity();
        auto& map = m_system->ExistsPathMap();
        for (const int k : {2500, 5, 100})
            map.TryAdd(key(k), stale);
        // Two passes over the keys, the second backwards; only the first pass's recorders may win.
        std::vector<Entity> firsts(kKeys);
        for (int pass = 0; pass < 2; ++pass)
            for (int n = 0; n < kKeys; ++n) {
                const int k = pass == 0 ? n : kKeys - 1 - n;
                const Entity collector = em.CreateEntity(Ecs::Archetype::Of<PathCollector>());
                const Entity recorder = em.CreateEntity(Ecs::Archetype::Of<PathCollectRecorder>());
                em.SetComponent(recorder, PathCollectRecorder{key(k), collector});
                if (pass == 0)
                    firsts[size_t(k)] = collector;
            }
        if (looks == 0) {
            m_system->AddRecordedPaths(Ecs::CommandBuffer::Create());
        } else {
            ASSERT_EQ(m_system->CollectRecordedPaths(Ecs::CommandBuffer::Create()), 2 * kKeys);
            int stints = 0;
            for (bool done = false; !done; ++stints) {
                int seen = 0;
                done = m_system->AddCollectedPaths([&] { return ++seen == looks; });
                ASSERT_LE(stints, 2 * kKeys);
            }
            EXPECT_GT(stints, 2);
        }

        std::vector<std::pair<Ecs::Math::int4, Entity>> expected = {
            {key(2500), stale}, {key(5), stale}, {key(100), stale}};
        for (int k = 0; k < kKeys; ++k)
            if (k != 2500 && k != 5 && k != 100)
                expected.emplace_back(key(k), firsts[size_t(k)]);
        const auto entries = map.Entries();
        ASSERT_EQ(entries.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(entries[i].first, expected[i].first) << "entry " << i;
            ASSERT_EQ(entries[i].second, expected[i].second) << "entry " << i;
        }
    }
}
