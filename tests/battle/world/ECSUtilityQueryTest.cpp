/*
 * Runs target searches against a grid of cells and a flat target list built from the units of one
 * side. A test places its units, calls Build to fill the tables from the world, then queries them;
 * units placed after Build are not found until the next one. Area and nearest searches go through
 * the grid, so the cells they visit limit what they can find, while FindNearest takes the flat
 * list alone. The last two tests cover the query for transient entities and the classification of
 * effect sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/world/CombatComponents.h"
#include "battle/world/ComponentCatalogue.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/ValidTargetTables.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/World.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::int2;
using Mode = ECSUtility::EFindEntityMode;

// Target queries over one side's tables on the 15 × 11 grid of 2-unit cells over 30 × 22.
class ECSUtilityQueryTest : public ::testing::Test {
protected:
    // Registration comes before any entity is made, since the archetypes in the tests are built
    // from these component types.
    ECSUtilityQueryTest() { RegisterBattleComponents(); }
    // The table's native containers are freed by hand; this runs before the members are destroyed,
    // so the world still exists.
    ~ECSUtilityQueryTest() override { m_table.Dispose(); }

    // Creates a living unit with the components the side's query is meant to find. It gets into
    // the tables only with the next Build.
    Entity Unit(float2 pos, ShapeComp shape = ShapeComp(0.5f), float heading = 0.0f) {
        Ecs::EntityManager& em = m_world.GetEntityManager();
        const Entity e = em.CreateEntity(
            Ecs::Archetype::Of<EnemyForcesTag, Ecs::Translation, EulerAngle2D, LifeStateComp, ShapeComp>());
        em.SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        em.SetComponent(e, EulerAngle2D{heading});
        em.SetComponent(e, LifeStateComp{1.0f, 1.0f});
        em.SetComponent(e, shape);
        return e;
    }
    void Build() {
        m_table.Rebuild(m_world.GetEntityManager().CreateQuery(ValidTargetTable::Query<EnemyForcesTag>()),
                        m_world.GetJobs(), m_area);
    }
    // Asks the same question twice, once for the list and once for yes or no, and expects the two
    // answers to agree.
    std::vector<Entity> Targets(float2 center, ShapeComp shape, float heading = 0.0f) {
        // Left uncreated: GetValidTargets makes the list, even when it finds nothing, and the
        // caller disposes of it.
        Ecs::NativeList<ValidTargetData> found;
        ECSUtility::GetValidTargets(m_area, m_table.gridMap, m_table.targets.AsReadOnly(), center, shape,
                                    heading, found);
        std::vector<Entity> result;
        for (const ValidTargetData& t : found)
            result.push_back(t.entity);
        found.Dispose();
        EXPECT_EQ(ECSUtility::CheckValidTargets(m_area, m_table.gridMap, m_table.targets.AsReadOnly(), center,
                                                shape, heading),
                  !result.empty());
        return result;
    }
    Ecs::ComponentLookup<NoSenseTag> NoSense() {
        return m_world.GetEntityManager().GetComponentLookup<NoSenseTag>(true);
    }

    Ecs::World m_world{"queries"};
    // The field is centred on the origin, so x runs from -15 to 15 and y from -11 to 11. A
    // position's column is ⌊(x + 15) / 2⌋ and its row ⌊(y + 11) / 2⌋, which puts (0, 0) in cell
    // (7, 5).
    Area m_area{int2(15, 11), float2(30.0f, 22.0f)};
    ValidTargetTable m_table;
};

TEST_F(ECSUtilityQueryTest, UnitUnderSeveralCellsIsFoundOnce) {
    // Its inscribed square spans the four cells around the corner (1, -1).
    const Entity big = Unit({1.0f, -1.0f}, ShapeComp(1.0f));
    Build();
    // One entry per covered cell: columns 7 and 8, rows 4 and 5. The query visits all four, so it
    // must drop the repeats to return the unit once.
    ASSERT_EQ(m_table.gridMap.Count(), 4);
    EXPECT_EQ(Targets({1.0f, -1.0f}, ShapeComp(3.0f)), std::vector<Entity>{big});
}

TEST_F(ECSUtilityQueryTest, CircleQueriesVisitCeilingOfRadiusOverCellWidthAround) {
    // Tables made by hand: two large units listed only under the cells two and three to the right of the
    // query's cell (7, 5), so only the visited cells decide what is found.
    const ValidTargetData two{0, Entity{1, 1}, {4.0f, 0.0f}, 0.0f, ShapeComp(10.0f)};
    const ValidTargetData three{1, Entity{2, 1}, {6.0f, 0.0f}, 0.0f, ShapeComp(10.0f)};
    const ValidTargetData units[] = {two, three};
    Ecs::NativeArray<ValidTargetData> array(std::span<const ValidTargetData>(units), Ecs::Allocator::Temp);
    ECSUtility::TargetMap map(2, Ecs::Allocator::Temp);
    map.Add(int2(9, 5), two);
    map.Add(int2(10, 5), three);
    struct Case {
        float radius;
        size_t found;
    };
    // n = ⌈radius / 2⌉ cells each way: 0.5 → 1, 3.9 → 2, 4.1 → 3 (7 × 7 cells).
    const Case cases[] = {{0.5f, 0}, {2.0f, 0}, {3.9f, 1}, {4.1f, 2}};
    for (const Case& c : cases) {
        Ecs::NativeList<ValidTargetData> found;
        ECSUtility::GetValidTargets(m_area, map, array.AsReadOnly(), {0, 0}, ShapeComp(c.radius), 0.0f,
                                    found);
        EXPECT_EQ(size_t(found.Length()), c.found) << c.radius;
        EXPECT_EQ(
            ECSUtility::CheckValidTargets(m_area, map, array.AsReadOnly(), {0, 0}, ShapeComp(c.radius), 0.0f),
            c.found > 0)
            << c.radius;
        found.Dispose();
    }
    map.Dispose();
    array.Dispose();
}

TEST_F(ECSUtilityQueryTest, QueryOutsideTheFieldStartsAtTheClampedBorderCell) {
    const Entity edge = Unit({14.5f, 0.0f}, ShapeComp(0.5f));
    Build();
    // (40, 0) clamps to column 14; radius 1 visits columns 13 to 15 around it, but the overlap test uses
    // the real centre: nothing is 40 units out.
    EXPECT_TRUE(Targets({40.0f, 0.0f}, ShapeComp(1.0f)).empty());
    // Also outside the field, by half a unit. It clamps to column 14, where the unit is listed,
    // and the centres are 1 apart, less than the radii 1 + 0.5.
    EXPECT_EQ(Targets({15.5f, 0.0f}, ShapeComp(1.0f)), std::vector<Entity>{edge});
}

TEST_F(ECSUtilityQueryTest, FanDoesNotTakeAUnitBehindItsCaster) {
    const Entity ahead = Unit({0.0f, 2.0f}, ShapeComp(0.5f));
    // At 1.5 behind with radius 1.5 it touches the caster's position and would pass a plain circle
    // test of radius 3; only the fan's direction excludes it. At heading 0 the fan opens towards
    // +y.
    Unit({0.0f, -1.5f}, ShapeComp(1.5f));  // its circle reaches the caster
    Build();
    EXPECT_EQ(Targets({0.0f, 0.0f}, ShapeComp(3.0f, 0.785f)), std::vector<Entity>{ahead});
}

TEST_F(ECSUtilityQueryTest, RectangleQueriesVisitTheirTurnedBox) {
    // A long bar turned 90° stands along y; a unit 6 units up is inside it but outside its unturned box.
    const Entity up = Unit({0.0f, 6.0f}, ShapeComp(0.5f));
    const Entity right = Unit({6.0f, 0.0f}, ShapeComp(0.5f));
    Build();
    // The size is measured from the centre. The unit's near edge is at 5.5, which 7 reaches and
    // half of 7 would not.
    EXPECT_EQ(Targets({0.0f, 0.0f}, ShapeComp(float2(7.0f, 0.5f)), 90.0f), std::vector<Entity>{up});
    EXPECT_EQ(Targets({0.0f, 0.0f}, ShapeComp(float2(7.0f, 0.5f)), 0.0f), std::vector<Entity>{right});
}

TEST_F(ECSUtilityQueryTest, EmptySideFindsNothing) {
    Build();
    Ecs::NativeList<ValidTargetData> found;
    ECSUtility::GetValidTargets(m_area, m_table.gridMap, m_table.targets.AsReadOnly(), {0, 0},
                                ShapeComp(5.0f), 0.0f, found);
    // Even an empty result is a created list, so callers can dispose of it without looking at its
    // length.
    EXPECT_TRUE(found.IsCreated());
    EXPECT_EQ(found.Length(), 0);
    found.Dispose();
    ValidTargetResultData result;
    EXPECT_FALSE(
        ECSUtility::GetNearestTarget(m_area, m_table.gridMap, m_table.targets.AsReadOnly(), {0, 0}, result));
    EXPECT_FALSE(
        ECSUtility::FindNearest({}, {0, 0}, Mode::None, m_table.targets.AsReadOnly(), NoSense(), result));
}

// The search stops at the first ring of cells that holds units and takes the nearest there, though a
// unit of a later ring may be nearer.
TEST_F(ECSUtilityQueryTest, NearestTakesTheNearestOfTheFirstRingThatHoldsUnits) {
    struct Case {
        const char* name;
        float2 centre;
        float2 expected;  // the unit found; the other one is nearer the centre or in a later ring
        float2 other;
    };
    const Case cases[] = {
        // Centre (0.9, 0) is in cell (7, 5), with a unit 1.7 away; the one 0.2 away is in the next cell.
        {"own cell over a nearer neighbour", {0.9f, 0.0f}, {-0.8f, 0.0f}, {1.1f, 0.0f}},
        // Centre (0, 0), cell (7, 5), is empty; ring 1 holds (8, 5) at 3.04, ring 2 holds (5, 5) at 3.1.
        {"ring 1 over ring 2", {0.0f, 0.0f}, {2.9f, 0.9f}, {-3.1f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Units of the previous case would still match the side's query and enter the next Build.
        m_world.GetEntityManager().DestroyAllEntities();
        const Entity expected = Unit(c.expected, ShapeComp(0.1f));
        Unit(c.other, ShapeComp(0.1f));
        Build();
        ValidTargetResultData result;
        ASSERT_TRUE(ECSUtility::GetNearestTarget(m_area, m_table.gridMap, m_table.targets.AsReadOnly(),
                                                 c.centre, result))
            << c.name;
        EXPECT_EQ(result.rawData.entity, expected) << c.name;
        const float2 delta = c.expected - c.centre;
        // delta runs from the centre to the unit. In the first case it is -0.8 - 0.9 = -1.7, so
        // disSq is 2.89, larger than the 0.04 of the unit in the next cell.
        EXPECT_FLOAT_EQ(result.disSq, delta.x * delta.x + delta.y * delta.y) << c.name;
        EXPECT_FLOAT_EQ(result.delta.x, delta.x) << c.name;
    }
}

TEST_F(ECSUtilityQueryTest, FilteredNearestBoundsAndFilters) {
    const Entity self = Unit({0.0f, 0.0f}, ShapeComp(0.1f));
    const Entity near = Unit({4.9f, 0.0f}, ShapeComp(0.1f));
    const Entity hidden = Unit({0.0f, 1.0f}, ShapeComp(0.1f));
    // The tag doesn't keep the unit out of the tables, as the later search without IgnoreNoSense
    // shows. It is looked up during the search, through the lookup passed in.
    m_world.GetEntityManager().AddComponent<NoSenseTag>(hidden);
    Build();
    const auto array = m_table.targets.AsReadOnly();
    ValidTargetResultData result;
    // Radius 5 accepts 4.9; IgnoreSelf and IgnoreNoSense skip the two nearer units.
    ASSERT_TRUE(ECSUtility::GetFilterNearestTarget(m_area, m_table.gridMap, array,
                                                   Mode::IgnoreSelf | Mode::IgnoreNoSense, self, {0, 0}, 5.0f,
                                                   NoSense(), result));
    EXPECT_EQ(result.rawData.entity, near);
    // Radius 4.9 rejects a unit at exactly 4.9.
    EXPECT_FALSE(ECSUtility::GetFilterNearestTarget(m_area, m_table.gridMap, array,
                                                    Mode::IgnoreSelf | Mode::IgnoreNoSense, self, {0, 0},
                                                    4.9f, NoSense(), result));
    // Without IgnoreNoSense the hidden one is nearest; without IgnoreSelf, self.
    ASSERT_TRUE(ECSUtility::GetFilterNearestTarget(m_area, m_table.gridMap, array, Mode::IgnoreSelf, self,
                                                   {0, 0}, 5.0f, NoSense(), result));
    EXPECT_EQ(result.rawData.entity, hidden);
    ASSERT_TRUE(ECSUtility::GetFilterNearestTarget(m_area, m_table.gridMap, array, Mode::None, self, {0, 0},
                                                   5.0f, NoSense(), result));
    EXPECT_EQ(result.rawData.entity, self);
}

TEST_F(ECSUtilityQueryTest, FilteredNearestNeverReturnsSelfAsTheOnlyUnit) {
    const Entity self = Unit({0.0f, 0.0f}, ShapeComp(0.1f));
    Build();
    ValidTargetResultData result;
    // The radius reaches far beyond the field, so the search has to end at the field's limits and
    // answer false instead of falling back on the caster.
    EXPECT_FALSE(ECSUtility::GetFilterNearestTarget(m_area, m_table.gridMap, m_table.targets.AsReadOnly(),
                                                    Mode::IgnoreSelf, self, {0, 0}, 100.0f, NoSense(),
                                                    result));
}

TEST_F(ECSUtilityQueryTest, FindNearestAnswersTrueOnlyWithAUnit) {
    // 400 units away: beyond the bound of 99999 on the squared distance, so nothing is kept.
    Unit({400.0f, 0.0f}, ShapeComp(0.1f));
    Build();
    ValidTargetResultData result;
    EXPECT_FALSE(
        ECSUtility::FindNearest({}, {0, 0}, Mode::None, m_table.targets.AsReadOnly(), NoSense(), result));
    // A failed search still leaves a defined result: a null entity, and the starting bound as
    // squared distance. 400² = 160000 is above that bound.
    EXPECT_TRUE(result.rawData.entity.IsNull());
    EXPECT_EQ(result.disSq, 99999.0f);
}

TEST_F(ECSUtilityQueryTest, FindNearestKeepsTheHigherIndexOfEqualDistances) {
    Unit({-2.0f, 0.0f}, ShapeComp(0.1f));
    const Entity later = Unit({2.0f, 0.0f}, ShapeComp(0.1f));
    // Distance 0 would win outright, so the result also depends on IgnoreSelf being applied to
    // this entity.
    const Entity self = Unit({0.0f, 0.0f}, ShapeComp(0.1f));
    Build();
    ValidTargetResultData result;
    ASSERT_TRUE(ECSUtility::FindNearest(self, {0, 0}, Mode::IgnoreSelf, m_table.targets.AsReadOnly(),
                                        NoSense(), result));
    // Both units are at squared distance 4. A later entry replaces the current best on equality,
    // so the order of the target list settles ties.
    EXPECT_EQ(result.rawData.entity, later);
    EXPECT_EQ(result.disSq, 4.0f);
}

TEST_F(ECSUtilityQueryTest, CommonQueryMatchesEveryTransientKind) {
    Ecs::EntityManager& em = m_world.GetEntityManager();
    const Entity unit = Unit({0.0f, 0.0f});
    const Entity damage = em.CreateEntity(Ecs::Archetype::Of<DamageEvent>());
    const Entity collector = em.CreateEntity();
    em.AddBuffer<PathCollectorPointBuffer>(collector);
    const Entity timer = em.CreateEntity(Ecs::Archetype::Of<EcsTimerEvent>());
    // One of the kinds is enough for a match: each entity below has a single one, and for the
    // collector it is a buffer rather than a plain component.
    const Ecs::Query common = em.CreateQuery(ECSUtility::CreateCommonQuery());
    EXPECT_FALSE(common.Matches(unit));
    EXPECT_TRUE(common.Matches(damage));
    EXPECT_TRUE(common.Matches(collector));
    EXPECT_TRUE(common.Matches(timer));
}

TEST_F(ECSUtilityQueryTest, SourceClassification) {
    struct Setting {
        int32_t id;
        uint8_t abilityType;
    };
    // Owns the records that the map only refers to, so it is declared first and outlives the map's
    // use.
    Ecs::BlobStore store;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<Setting>> settings(4, Ecs::Allocator::Temp);
    settings.TryAdd(1, store.Create<Setting>([](Ecs::BlobBuilder&, Setting& s) { s = {1, 0}; }));
    settings.TryAdd(2, store.Create<Setting>([](Ecs::BlobBuilder&, Setting& s) { s = {2, 2}; }));
    settings.TryAdd(3, store.Create<Setting>([](Ecs::BlobBuilder&, Setting& s) { s = {3, 1}; }));
    const uint8_t ability = uint8_t(EFromType::Ability);
    // The id is looked up in settings and the ability type found there decides: 0 and 2 are the
    // basic attacks, 1 is the final ability, which counts as an ability effect instead.
    EXPECT_TRUE(ECSUtility::IsAttackEffect(SourceData{ability, 1, 0}, settings));   // BasicAttack
    EXPECT_TRUE(ECSUtility::IsAttackEffect(SourceData{ability, 2, 0}, settings));   // BasicAttackEx
    EXPECT_FALSE(ECSUtility::IsAttackEffect(SourceData{ability, 3, 0}, settings));  // FinalAbility
    EXPECT_TRUE(ECSUtility::IsAbilityEffect(SourceData{ability, 3, 0}, settings));
    // Id 3 exists in settings, but ids are only meaningful together with their source type, and
    // this source is a linkage. The linkage test below needs no settings at all.
    EXPECT_FALSE(ECSUtility::IsAbilityEffect(SourceData{uint8_t(EFromType::Linkage), 3, 0}, settings));
    EXPECT_TRUE(ECSUtility::IsLinkageEffect(SourceData{uint8_t(EFromType::Linkage), 3, 0}));
    settings.Dispose();
}

}  // namespace
