#include "battle/world/ValidTargetTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/world/BaseComponentData.h"
#include "battle/world/ComponentCatalogue.h"
#include "battle/world/MotionComponents.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/World.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::int2;

std::tuple<int, int> Key(int2 cell) {
    return {cell.x, cell.y};
}

class ValidTargetTablesTest : public ::testing::TestWithParam<int> {
protected:
    ValidTargetTablesTest() {
        RegisterBattleComponents();
        if (GetParam() == 0)
            m_world = std::make_unique<Ecs::World>("targets");
        else
            m_world = std::make_unique<Ecs::World>("targets",
                                                   std::make_unique<Ecs::WorkerPoolExecutor>(GetParam()));
    }
    ~ValidTargetTablesTest() override {
        m_tables.friends.Dispose();
        m_tables.enemies.Dispose();
    }

    template <class Side>
    Entity Unit(float2 pos, ShapeComp shape, float heading = 0.0f) {
        Ecs::EntityManager& em = m_world->GetEntityManager();
        const Entity e = em.CreateEntity(
            Ecs::Archetype::Of<Side, Ecs::Translation, EulerAngle2D, LifeStateComp, ShapeComp>());
        em.SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        em.SetComponent(e, EulerAngle2D{heading});
        em.SetComponent(e, LifeStateComp{10.0f, 10.0f});
        em.SetComponent(e, shape);
        return e;
    }

    void Rebuild() {
        Ecs::EntityManager& em = m_world->GetEntityManager();
        m_tables.Rebuild(em.CreateQuery(ValidTargetTable::Query<FriendForcesTag>()),
                         em.CreateQuery(ValidTargetTable::Query<EnemyForcesTag>()), m_world->GetJobs(),
                         m_area);
    }
    // The rebuild with work beside its jobs: on a pool each call waits until the job's ranges are done,
    // which only the other workers can bring about; inline it cannot wait, the ranges running after it.
    void RebuildBeside() {
        Ecs::EntityManager& em = m_world->GetEntityManager();
        int calls = 0;
        const auto work = [&](Ecs::FunctionRef<bool()> othersDone) {
            ++calls;
            if (GetParam() == 0) {
                EXPECT_FALSE(othersDone());
                return;
            }
            const auto start = std::chrono::steady_clock::now();
            while (!othersDone())
                ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
                    << "the ranges never ended";
        };
        const ValidTargetTable::Beside beside(work);
        m_tables.Rebuild(em.CreateQuery(ValidTargetTable::Query<FriendForcesTag>()),
                         em.CreateQuery(ValidTargetTable::Query<EnemyForcesTag>()), m_world->GetJobs(),
                         m_area, &beside);
        EXPECT_EQ(calls, 2);
    }

    // The cells a table lists `unit` under, each with how often.
    static std::multiset<std::tuple<int, int>> CellsOf(const ValidTargetTable& table, Entity unit,
                                                       int index) {
        std::multiset<std::tuple<int, int>> cells;
        const auto keys = table.gridMap.GetKeyArray(Ecs::Allocator::Temp);
        const auto values = table.gridMap.GetValueArray(Ecs::Allocator::Temp);
        for (int i = 0; i < keys.Length(); ++i) {
            if (values[i].entity == unit) {
                EXPECT_EQ(values[i].index, index);
                cells.insert(Key(keys[i]));
            }
        }
        return cells;
    }

    std::unique_ptr<Ecs::World> m_world;
    // 15 × 11 cells of 2 × 2 units over 30 × 22.
    Area m_area{int2(15, 11), float2(30.0f, 22.0f)};
    ValidTargetTables m_tables;
};

TEST_P(ValidTargetTablesTest, ListsEachUnitOnceUnderEveryCellItsShapeOccupies) {
    // Column = (x + 15) / 2, row = (11 - y) / 2, truncated: (0.5, 0.5) is in cell (7, 5).
    const Entity small = Unit<FriendForcesTag>({0.5f, 0.5f}, ShapeComp(0.1f));
    // Inscribed square of radius 3: ±2.121 around (0, 0) → columns 6..8, rows 4..6.
    const Entity circle = Unit<FriendForcesTag>({0.0f, 0.0f}, ShapeComp(3.0f));
    // A 7 × 5 rectangle at (-9, 6): x from -12.5 to -5.5 → columns 1..4; y from 8.5 to 3.5 → rows 1..3.
    const Entity big = Unit<EnemyForcesTag>({-9.0f, 6.0f}, ShapeComp(float2(3.5f, 2.5f)));
    // Its inscribed square, ±0.354 around (13.5, -9.5), stays in cell (14, 10).
    const Entity sector = Unit<EnemyForcesTag>({13.5f, -9.5f}, ShapeComp(0.5f, 0.3f), 90.0f);

    // Never targets: a village walker with a side tag, a dead unit (no life state), a disabled unit.
    const Entity walker = Unit<FriendForcesTag>({3.0f, 3.0f}, ShapeComp(0.5f));
    m_world->GetEntityManager().AddComponent<VillageTag>(walker);
    const Entity dead = Unit<EnemyForcesTag>({3.0f, 3.0f}, ShapeComp(0.5f));
    m_world->GetEntityManager().RemoveComponent<LifeStateComp>(dead);
    const Entity disabled = Unit<EnemyForcesTag>({3.0f, 3.0f}, ShapeComp(0.5f));
    m_world->GetEntityManager().AddComponent<Ecs::Disabled>(disabled);

    Rebuild();

    const ValidTargetTable& friends = m_tables.friends;
    ASSERT_EQ(friends.targets.Length(), 2);
    EXPECT_EQ(friends.targets[0].entity, small);
    EXPECT_EQ(friends.targets[1].entity, circle);
    EXPECT_EQ(friends.targets[1].index, 1);
    EXPECT_EQ(friends.targets[1].pos, float2(0.0f, 0.0f));
    EXPECT_EQ(CellsOf(friends, small, 0), (std::multiset<std::tuple<int, int>>{{7, 5}}));
    std::multiset<std::tuple<int, int>> block;
    for (int x = 6; x <= 8; ++x)
        for (int y = 4; y <= 6; ++y)
            block.insert({x, y});
    EXPECT_EQ(CellsOf(friends, circle, 1), block);
    EXPECT_EQ(friends.gridMap.Count(), 1 + 9);
    EXPECT_EQ(friends.gridMap.Capacity(), friends.gridMap.Count());

    const ValidTargetTable& enemies = m_tables.enemies;
    ASSERT_EQ(enemies.targets.Length(), 2);
    EXPECT_EQ(enemies.targets[0].entity, big);
    EXPECT_EQ(enemies.targets[1].entity, sector);
    EXPECT_EQ(enemies.targets[1].eulerAngle, 90.0f);
    EXPECT_TRUE(enemies.targets[1].shape.isCircle);
    block.clear();
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 3; ++y)
            block.insert({x, y});
    EXPECT_EQ(CellsOf(enemies, big, 0), block);
    // 12 cells of the rectangle, more than 4 per unit on average, and the map holds them all.
    EXPECT_EQ(enemies.gridMap.Count(), 12 + 1);
    EXPECT_EQ(CellsOf(enemies, sector, 1), (std::multiset<std::tuple<int, int>>{{14, 10}}));
}

TEST_P(ValidTargetTablesTest, AddsTheLastCellFirst) {
    // The inscribed square, ±0.707 around the corner (-13, 9) of cells (0, 0) to (1, 1), spans all four.
    Unit<FriendForcesTag>({-13.0f, 9.0f}, ShapeComp(1.0f));
    Rebuild();
    const auto keys = m_tables.friends.gridMap.GetKeyArray(Ecs::Allocator::Temp);
    std::vector<std::tuple<int, int>> order;
    for (const int2 cell : keys)
        order.push_back(Key(cell));
    EXPECT_EQ(order, (std::vector<std::tuple<int, int>>{{1, 1}, {1, 0}, {0, 1}, {0, 0}}));
}

TEST_P(ValidTargetTablesTest, EachRebuildListsOnlyTheUnitsOfItsFrame) {
    // Cells (7, 5), (2, 2) and (12, 8) by the fixture's rule; each unit's radius keeps it in its cell.
    const Entity a = Unit<EnemyForcesTag>({0.5f, 0.5f}, ShapeComp(0.1f));
    const Entity b = Unit<EnemyForcesTag>({-10.5f, 6.5f}, ShapeComp(0.1f));
    const Entity c = Unit<EnemyForcesTag>({9.5f, -5.5f}, ShapeComp(0.1f));
    Rebuild();
    ASSERT_EQ(m_tables.enemies.gridMap.Count(), 3);
    // A unit leaves, one moves, one stays.
    m_world->GetEntityManager().DestroyEntity(b);
    m_world->GetEntityManager().SetComponent(c, Ecs::Translation{{{-10.5f, 6.5f}, 0.0f}});
    Rebuild();
    const ValidTargetTable& enemies = m_tables.enemies;
    ASSERT_EQ(enemies.targets.Length(), 2);
    EXPECT_EQ(enemies.targets[1].entity, c);
    EXPECT_EQ(enemies.gridMap.Count(), 2);
    EXPECT_EQ(CellsOf(enemies, a, 0), (std::multiset<std::tuple<int, int>>{{7, 5}}));
    EXPECT_EQ(CellsOf(enemies, c, 1), (std::multiset<std::tuple<int, int>>{{2, 2}}));
    EXPECT_TRUE(enemies.gridMap.GetValues(int2(12, 8)).empty());
    // The same units again: the same tables.
    Rebuild();
    EXPECT_EQ(enemies.gridMap.Count(), 2);
    EXPECT_EQ(CellsOf(enemies, c, 1), (std::multiset<std::tuple<int, int>>{{2, 2}}));
}

TEST_P(ValidTargetTablesTest, AUnitMovingBetweenListedCellsMovesBetweenTheirLists) {
    // Cells (7, 5) and (2, 2), as above: the keys stay the same and in the same order, only their
    // units change.
    const Entity a = Unit<FriendForcesTag>({0.5f, 0.5f}, ShapeComp(0.1f));
    const Entity b = Unit<FriendForcesTag>({0.5f, 0.5f}, ShapeComp(0.1f));
    const Entity c = Unit<FriendForcesTag>({-10.5f, 6.5f}, ShapeComp(0.1f));
    const auto entitiesIn = [&](int2 cell) {
        std::vector<Entity> entities;
        for (const ValidTargetData& target : m_tables.friends.gridMap.GetValues(cell))
            entities.push_back(target.entity);
        return entities;
    };
    Rebuild();
    EXPECT_EQ(entitiesIn(int2(7, 5)), (std::vector<Entity>{a, b}));
    EXPECT_EQ(entitiesIn(int2(2, 2)), (std::vector<Entity>{c}));
    m_world->GetEntityManager().SetComponent(b, Ecs::Translation{{{-10.5f, 6.5f}, 0.0f}});
    Rebuild();
    const auto keys = m_tables.friends.gridMap.GetKeyArray(Ecs::Allocator::Temp);
    std::vector<std::tuple<int, int>> order;
    for (const int2 cell : keys)
        order.push_back(Key(cell));
    EXPECT_EQ(order, (std::vector<std::tuple<int, int>>{{7, 5}, {2, 2}, {2, 2}}));
    EXPECT_EQ(entitiesIn(int2(7, 5)), (std::vector<Entity>{a}));
    EXPECT_EQ(entitiesIn(int2(2, 2)), (std::vector<Entity>{b, c}));
    EXPECT_EQ(m_tables.friends.gridMap.Count(), 3);
}

TEST_P(ValidTargetTablesTest, TurnedRectangleIsListedUnderItsBoundingBox) {
    // Half extents (2.9, 0.5) turned by 90 degrees stand upright around (0.4, 0): x from -0.1 to 0.9 is
    // column 7, y from 2.9 to -2.9 rows 4 to 6. Unturned, the same bar lies in row 5, columns 6 to 9.
    const Entity upright = Unit<EnemyForcesTag>({0.4f, 0.0f}, ShapeComp(float2(2.9f, 0.5f)), 90.0f);
    const Entity flat = Unit<EnemyForcesTag>({0.4f, 0.0f}, ShapeComp(float2(2.9f, 0.5f)), 0.0f);
    Rebuild();
    EXPECT_EQ(CellsOf(m_tables.enemies, upright, 0),
              (std::multiset<std::tuple<int, int>>{{7, 4}, {7, 5}, {7, 6}}));
    EXPECT_EQ(CellsOf(m_tables.enemies, flat, 1),
              (std::multiset<std::tuple<int, int>>{{6, 5}, {7, 5}, {8, 5}, {9, 5}}));
}

// Many units over several archetypes, with holes left by the destroyed: the map reads as the units'
// cells added one by one in unit order, each unit's cells last first, however the rebuild splits them
// and whatever runs beside it.
TEST_P(ValidTargetTablesTest, ManyUnitsReadAsTheirCellsAddedInUnitOrder) {
    Ecs::EntityManager& em = m_world->GetEntityManager();
    Ecs::Math::Random random(11u);
    std::vector<Entity> units;
    // The last round keeps a few enemies to many friends, so that the sides take unequal shares of the
    // ranges.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int friendEvery = round == 3 ? 8 : 2;
        if (round == 3)
            for (const Entity e : units)
                if (em.Exists(e) && em.HasComponent<EnemyForcesTag>(e))
                    em.DestroyEntity(e);
        for (int i = 0; i < 400; ++i) {
            const float2 pos(random.NextFloat(-16.0f, 16.0f), random.NextFloat(-12.0f, 12.0f));
            const ShapeComp shape = i % 3 == 2 ? ShapeComp(float2(random.NextFloat(0.2f, 3.0f), 0.4f))
                                               : ShapeComp(random.NextFloat(0.1f, 2.5f));
            const Entity e = (i % friendEvery == 0) != (round == 3)
                                 ? Unit<FriendForcesTag>(pos, shape, float(i % 7) * 20.0f)
                                 : Unit<EnemyForcesTag>(pos, shape, float(i % 7) * 20.0f);
            if (i % 5 == 0)
                em.AddComponent<VillageTag>(e);  // never a target
            else if (i % 5 == 1)
                em.AddComponent<Ecs::Disabled>(e);  // nor this
            else if (i % 5 == 2)
                em.AddComponent<MovementComp>(e);  // a target of another archetype
            units.push_back(e);
        }
        for (size_t i = 0; i < units.size(); i += 4 + size_t(round))
            if (em.Exists(units[i]))
                em.DestroyEntity(units[i]);
        // Every round also runs on another grid: the tables follow the area they are given.
        m_area =
            round == 1 ? Area(int2(40, 30), float2(30.0f, 22.0f)) : Area(int2(15, 11), float2(30.0f, 22.0f));
        // Odd rounds with work beside the rebuild, which changes nothing of the tables.
        if (round % 2 == 1)
            RebuildBeside();
        else
            Rebuild();
        for (const ValidTargetTable* table : {&m_tables.friends, &m_tables.enemies}) {
            Ecs::NativeMultiHashMap<int2, ValidTargetData> expected(0, Ecs::Allocator::Temp);
            for (const ValidTargetData& target : table->targets) {
                const auto cells = m_area.GetOccupyCoord(target.pos, target.shape, target.eulerAngle);
                for (int c = cells.Length() - 1; c >= 0; --c)
                    expected.Add(cells[c], target);
            }
            ASSERT_GT(expected.Count(), table->targets.Length());
            const auto keys = table->gridMap.GetKeyArray(Ecs::Allocator::Temp);
            const auto values = table->gridMap.GetValueArray(Ecs::Allocator::Temp);
            const auto expectedKeys = expected.GetKeyArray(Ecs::Allocator::Temp);
            const auto expectedValues = expected.GetValueArray(Ecs::Allocator::Temp);
            ASSERT_EQ(keys.Length(), expectedKeys.Length());
            for (int i = 0; i < keys.Length(); ++i) {
                ASSERT_EQ(keys[i], expectedKeys[i]) << i;
                ASSERT_EQ(values[i].entity, expectedValues[i].entity) << i;
                ASSERT_EQ(values[i].index, expectedValues[i].index) << i;
            }
            EXPECT_EQ(table->gridMap.Count(), expected.Count());
            expected.Dispose();
        }
    }
    // The targets in query order: positions 0, 1, ... and no village walker or disabled unit.
    for (const ValidTargetTable* table : {&m_tables.friends, &m_tables.enemies})
        for (int i = 0; i < table->targets.Length(); ++i) {
            ASSERT_EQ(table->targets[i].index, i);
            ASSERT_FALSE(em.HasComponent<VillageTag>(table->targets[i].entity));
        }
}

TEST_P(ValidTargetTablesTest, EmptySidesAndClearedTablesFindNothing) {
    Unit<FriendForcesTag>({0.0f, 0.0f}, ShapeComp(1.0f));
    Rebuild();
    EXPECT_EQ(m_tables.enemies.targets.Length(), 0);
    EXPECT_TRUE(m_tables.enemies.gridMap.IsEmpty());
    m_tables.friends.Clear();
    EXPECT_TRUE(m_tables.friends.targets.IsCreated());
    EXPECT_EQ(m_tables.friends.targets.Length(), 0);
    EXPECT_TRUE(m_tables.friends.gridMap.IsEmpty());
}

TEST_P(ValidTargetTablesTest, ContextCarriesTheTablesAndTheConsumerHalf) {
    const Entity unit = Unit<EnemyForcesTag>({0.0f, 0.0f}, ShapeComp(1.0f));
    Rebuild();
    Ecs::EntityManager& em = m_world->GetEntityManager();
    const Entity eventEntity = em.CreateEntity();
    em.AddBuffer<DamageEventBuffer>(eventEntity);
    em.AddBuffer<DeadEventBuffer>(eventEntity);
    em.AddBuffer<MissEventBuffer>(eventEntity);
    em.AddBuffer<HealEventBuffer>(eventEntity);
    em.AddBuffer<SpellEventBuffer>(eventEntity);
    em.AddBuffer<AvoidDieEventBuffer>(eventEntity);
    em.AddBuffer<TimerExpiredEventBuffer>(eventEntity);
    em.AddBuffer<SummonDestroyEventBuffer>(eventEntity);
    em.AddBuffer<SummonCreateEventBuffer>(eventEntity);
    DamageEventBuffer damage;
    damage.eventData.victim = unit;
    damage.eventData.damage = 5.0f;
    em.GetBuffer<DamageEventBuffer>(eventEntity).Add(damage);

    BaseComponentData shared;
    shared.colliderArea = m_area;
    shared.SetTargetTables(m_tables);
    Ecs::Math::Random::SetSeedSource([] { return 0u; });
    const BaseComponentData data =
        shared.Complete(em, 0.02f, 1.5f, Ecs::CommandBuffer::Create(), eventEntity);
    Ecs::Math::Random::SetSeedSource(nullptr);

    EXPECT_FLOAT_EQ(data.deltaTime, 0.03f);
    // A seed of 0 counts as 1, then one step: the generator equals one made from 1.
    EXPECT_EQ(data.random, Ecs::Math::Random(1u));
    ASSERT_EQ(data.validEnemyTargets.Length(), 1);
    EXPECT_EQ(data.validEnemyTargets[0].entity, unit);
    EXPECT_EQ(data.validEnemyTargetWithGridMap.Count(), m_tables.enemies.gridMap.Count());
    EXPECT_EQ(data.validFriendTargets.Length(), 0);
    EXPECT_EQ(data.colliderArea.gridCount, 165);
    ASSERT_EQ(data.allDamageBuffer.Length(), 1);
    EXPECT_EQ(data.allDamageBuffer[0].eventData.damage, 5.0f);
    EXPECT_TRUE(data.abilityBufferFromEntity.IsReadOnly());
    EXPECT_TRUE(data.propertyFromEntity.IsReadOnly());
    EXPECT_FALSE(data.lifeFromEntity.IsReadOnly());
    EXPECT_TRUE(data.lifeFromEntity.HasComponent(unit));
    // The shared copy keeps its consumer half cleared.
    EXPECT_FALSE(shared.allDamageBuffer.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Executors, ValidTargetTablesTest, ::testing::Values(0, 4, 8), [](const auto& info) {
    return info.param == 0 ? std::string("Inline") : "Workers" + std::to_string(info.param);
});

}  // namespace
