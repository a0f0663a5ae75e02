/*
 * Checks that an entity query keeps reporting the right members, in ascending index order, while
 * entities are created, destroyed and moved between archetypes. The tests build a world through
 * em, keep their own list of the entities that should match, and hand it to a shared helper that
 * reads the query in several ways. Some also compare the query's runs, stretches of neighbouring
 * rows of one archetype in one block, with a table of expected rows and counts. A query is often
 * made before the change it must notice, so a membership answer kept from an earlier use would
 * fail.
 */
#include "platform/ecs/Query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "tests/platform/ecs/TestComponents.h"

using namespace Ecs;

namespace {

// Adds the membership check to the shared fixture. The check writes to Foo on each member it
// visits, so a test that cares about its own Foo values must not call it between setting and
// reading them.
class QueryTest : public EcsTest {
protected:
    // Every way of reading the query agrees with `expected`, the members in ascending index order.
    void ExpectMembers(const Query& query, std::vector<Entity> expected) {
        // Callers may pass the members in whatever order they collected them.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(query.Count(), int(expected.size()));
        EXPECT_EQ(query.IsEmpty(), expected.empty());
        // Starts at a value no query can report, so a count that FirstEntity leaves unwritten is
        // noticed, even for an empty query.
        int count = -1;
        EXPECT_EQ(query.FirstEntity(&count), expected.empty() ? Entity::Null() : expected.front());
        EXPECT_EQ(count, int(expected.size()));
        EXPECT_EQ(std::vector<Entity>(query.Entities().begin(), query.Entities().end()), expected);
        std::vector<Entity> visited;
        query.ForEach<Foo>([&](Entity e, int indexInQuery, Foo& foo) {
            EXPECT_EQ(indexInQuery, int(visited.size()));
            visited.push_back(e);
            // Stores a value derived from the entity, for example 70 for index 7. The loop over
            // the runs reads it back through Components and so detects a run that points at the
            // wrong rows.
            foo.value = e.index * 10;
        });
        EXPECT_EQ(visited, expected);
        // Each run's rows are its entities' own values.
        int next = 0;
        for (const QueryChunk& run : query.Chunks()) {
            // Runs must follow each other without gap or overlap: each starts at the sum of the
            // counts before it.
            EXPECT_EQ(run.firstIndexInQuery, next);
            for (int i = 0; i < run.count; ++i)
                EXPECT_EQ(run.Components<Foo>()[i].value, expected[size_t(next + i)].index * 10);
            next += run.count;
        }
        EXPECT_EQ(next, int(expected.size()));
        // Matches is asked about the expected members only; entities outside the query are not
        // tried here.
        for (const Entity e : expected)
            EXPECT_TRUE(query.Matches(e));
    }
};

TEST_F(QueryTest, AQueryMadeBeforeItsArchetypesExistSeesThemArrive) {
    const Query foos = em.CreateQuery(QueryDesc().All<Foo>());
    ExpectMembers(foos, {});
    // This entity has no Foo, so its new archetype must not add a member.
    em.CreateEntity(Archetype::Of<Bar>());
    const Entity a = em.CreateEntity(Archetype::Of<Foo, Bar>());
    ExpectMembers(foos, {a});
    const Entity b = em.CreateEntity(Archetype::Of<Foo, Velocity>());
    const Entity c = em.CreateEntity(Archetype::Of<Foo, Bar>());
    ExpectMembers(foos, {a, b, c});
}

// One step changes the world, then the query is read; the query stays the same across all steps.
TEST_F(QueryTest, ArchetypesAppearingAndEmptyingBetweenUses) {
    // The exclusion of Bar lets a step take entities out of the query by adding a component,
    // without destroying them.
    const Query foos = em.CreateQuery(QueryDesc().All<Foo>().None<Bar>());
    std::vector<Entity> plain, withVelocity, withSummon;
    struct Step {
        const char* name;
        std::function<void()> change;
        // A function rather than a list, because the expected members are known only after change
        // has run.
        std::function<std::vector<Entity>()> expected;
    };
    // Joins the three lists as they stand at the time of the call. The result is not in index
    // order, which the helper's sort allows for.
    const auto all = [&] {
        std::vector<Entity> members = plain;
        members.insert(members.end(), withVelocity.begin(), withVelocity.end());
        members.insert(members.end(), withSummon.begin(), withSummon.end());
        return members;
    };
    const Step steps[] = {
        {"first archetype appears",
         [&] {
             for (int i = 0; i < 70; ++i)
                 plain.push_back(em.CreateEntity(Archetype::Of<Foo>()));
         },
         all},
        {"second archetype appears between members of the first",
         [&] {
             // Moves 24 of the 70 entities (0, 3, ... 69), which leaves 46 in the first archetype
             // with the moved ones between them.
             for (int i = 0; i < 70; i += 3) {
                 em.AddComponent<Velocity>(plain[size_t(i)]);
                 withVelocity.push_back(plain[size_t(i)]);
             }
             // The moved entities leave plain after the loop; erasing them inside it would shift
             // the positions that i refers to.
             std::erase_if(plain, [&](Entity e) { return em.HasComponent<Velocity>(e); });
         },
         all},
        {"an archetype is made and emptied before the next use",
         [&] {
             // Leaves an archetype that matches the query but has no entities, which must add
             // nothing to the result.
             const Entity e = em.CreateEntity(Archetype::Of<Foo, SummonData>());
             em.DestroyEntity(e);
         },
         all},
        {"the second archetype empties",
         [&] {
             // The 24 entities stay alive but now carry the excluded Bar.
             for (const Entity e : withVelocity)
                 em.AddComponent<Bar>(e);
             withVelocity.clear();
         },
         all},
        {"an excluded tag leaves and a new archetype is filled",
         [&] {
             // Finds the barred entities again, since withVelocity was cleared in the step before.
             const Query barred = em.CreateQuery(QueryDesc().All<Foo, Velocity, Bar>());
             // Iterates over a copy, because removing Bar takes each entity out of the very query
             // that supplied the list.
             for (const Entity e : std::vector<Entity>(barred.Entities().begin(), barred.Entities().end())) {
                 em.RemoveComponent<Bar>(e);
                 withVelocity.push_back(e);
             }
             for (int i = 0; i < 5; ++i)
                 withSummon.push_back(em.CreateEntity(Archetype::Of<Foo, SummonData>()));
         },
         all},
        {"everything destroyed",
         [&] {
             // The query itself is kept: after this step it must still answer, with no members.
             em.DestroyAllEntities();
             plain.clear();
             withVelocity.clear();
             withSummon.clear();
         },
         all},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Runs after the change, and expected() is evaluated here, so both sides describe the same
        // state.
        ExpectMembers(foos, step.expected());
    }
}

TEST_F(QueryTest, AnEmptiedChunkIsReusedByTheQuery) {
    const Query foos = em.CreateQuery(QueryDesc().All<Foo>());
    std::vector<Entity> units;
    for (int i = 0; i < 64; ++i)
        units.push_back(em.CreateEntity(Archetype::Of<Foo>()));
    ExpectMembers(foos, units);
    em.DestroyEntity(units);
    ExpectMembers(foos, {});
    // An emptied chunk must not remain as a run of zero rows.
    EXPECT_TRUE(foos.Chunks().empty());
    // The old handles name destroyed entities, so the list is rebuilt from the new ones.
    units.clear();
    for (int i = 0; i < 64; ++i)
        units.push_back(em.CreateEntity(Archetype::Of<Foo>()));
    ExpectMembers(foos, units);
    // The reused block is one run again.
    ASSERT_EQ(foos.Chunks().size(), 1u);
    EXPECT_EQ(foos.Chunks()[0].count, 64);
}

TEST_F(QueryTest, InterleavedArchetypesInOneBlockKeepIndexOrder) {
    // Four archetypes in one block, three of them matching, in runs of 1, 2 and 3 rows.
    const Archetype kinds[] = {Archetype::Of<Foo>(), Archetype::Of<Foo, Velocity>(),
                               Archetype::Of<Foo, SummonData>(), Archetype::Of<Foo, Bar>()};
    const int pattern[] = {0, 1, 1, 2, 2, 2, 3, 0, 3, 3, 1};
    std::vector<Entity> matching;
    for (int i = 0; i < 64; ++i) {
        // The pattern has 11 entries, so row 11 starts it again with kind 0.
        const int kind = pattern[size_t(i) % std::size(pattern)];
        const Entity e = em.CreateEntity(kinds[kind]);
        if (kind != 3)
            matching.push_back(e);
    }
    const Query foos = em.CreateQuery(QueryDesc().All<Foo>().None<Bar>());
    ExpectMembers(foos, matching);
    // Rows 0 to 11: 0 | 1 1 | 2 2 2 | (3) | 0 | (3 3) | 1 | 0, each run within one archetype's chunk.
    const struct {
        int firstRow;
        int count;
        bool velocity;
    } runs[] = {{0, 1, false}, {1, 2, true}, {3, 3, false}, {7, 1, false}, {10, 1, true}, {11, 1, false}};
    // The table covers the first 12 rows, and the 64 rows hold more runs, hence at least rather
    // than equal.
    ASSERT_GE(foos.Chunks().size(), std::size(runs));
    // Rows 10 and 11 are neighbours and both match, yet they are two runs, because row 10 has
    // Velocity and row 11 does not.
    for (size_t r = 0; r < std::size(runs); ++r) {
        EXPECT_EQ(foos.Chunks()[r].firstRow, runs[r].firstRow) << "run " << r;
        EXPECT_EQ(foos.Chunks()[r].count, runs[r].count) << "run " << r;
        EXPECT_EQ(foos.Chunks()[r].Has(TypeOf<Velocity>()), runs[r].velocity) << "run " << r;
    }
}

// A block's occupancy spans several 64-row words: runs must cross word boundaries and end at the
// block's end.
TEST_F(QueryTest, RunsCrossTheWordsOfABlocksOccupancy) {
    std::vector<Entity> units;
    // Fills one block and puts 44 entities in the next.
    for (int i = 0; i < kChunkCapacity + 44; ++i)
        units.push_back(em.CreateEntity(Archetype::Of<Foo>()));
    // Adding Velocity changes the archetype but not the row, so the first block is split at rows
    // 60 and 130.
    for (int i = 60; i < 130; ++i)
        em.AddComponent<Velocity>(units[size_t(i)]);
    // Leaves a hole at row 200, which ends one run at 199 and starts another at 201.
    em.DestroyEntity(units[200]);
    std::vector<Entity> expected = units;
    expected.erase(expected.begin() + 200);
    const Query foos = em.CreateQuery(QueryDesc().All<Foo>());
    ExpectMembers(foos, expected);
    // Rows 0-59, 60-129 (with Velocity), 130-199 and 201 to the block's end; then the next block.
    const struct {
        int firstRow;
        int count;
        bool velocity;
    } runs[] = {
        {0, 60, false}, {60, 70, true}, {130, 70, false}, {201, kChunkCapacity - 201, false}, {0, 44, false}};
    ASSERT_EQ(foos.Chunks().size(), std::size(runs));
    for (size_t r = 0; r < std::size(runs); ++r) {
        // firstRow counts from the start of its own block, so the run in the second block begins
        // at 0 again.
        EXPECT_EQ(foos.Chunks()[r].firstRow, runs[r].firstRow) << "run " << r;
        EXPECT_EQ(foos.Chunks()[r].count, runs[r].count) << "run " << r;
        EXPECT_EQ(foos.Chunks()[r].Has(TypeOf<Velocity>()), runs[r].velocity) << "run " << r;
    }
    const Query movers = em.CreateQuery(QueryDesc().All<Foo, Velocity>());
    // The end iterator is exclusive: 60 up to 130 is the 70 entities in rows 60 to 129.
    ExpectMembers(movers, std::vector<Entity>(units.begin() + 60, units.begin() + 130));
    // Alone in its block, rows 60-129 are still one run across the words at 64 and 128.
    ASSERT_EQ(movers.Chunks().size(), 1u);
    EXPECT_EQ(movers.Chunks()[0].firstRow, 60);
    EXPECT_EQ(movers.Chunks()[0].count, 70);
    // The runs used for iteration must not be cut at the word boundaries either.
    ASSERT_EQ(movers.IterationRuns().size(), 1u);
    EXPECT_EQ(movers.IterationRuns()[0].count, 70);
}

TEST_F(QueryTest, MembershipFollowsPlaybackOfAMixedCommandBuffer) {
    std::vector<Entity> units;
    // Even indices have Foo alone and odd ones also Velocity, so each case of the switch below
    // meets both archetypes.
    for (int i = 0; i < 100; ++i)
        units.push_back(em.CreateEntity(i % 2 == 0 ? Archetype::Of<Foo>() : Archetype::Of<Foo, Velocity>()));
    const Query foos = em.CreateQuery(QueryDesc().All<Foo>());
    ExpectMembers(foos, units);

    CommandBuffer cb = CommandBuffer::Create();
    std::vector<Entity> expected;
    for (int i = 0; i < 100; ++i) {
        switch (i % 5) {
            case 0:
                cb.DestroyEntity(units[size_t(i)]);
                break;
            case 1:
                // The query never mentions Disabled, yet these entities are not expected: the tag
                // hides them by default.
                cb.AddComponent<Disabled>(units[size_t(i)]);
                break;
            case 2:
                // Without Foo the entity no longer matches, though it stays alive.
                cb.RemoveComponent<Foo>(units[size_t(i)]);
                break;
            case 3:
                // Bar is neither required nor excluded here, so the entity changes archetype and
                // remains a member.
                cb.AddComponent<Bar>(units[size_t(i)]);
                expected.push_back(units[size_t(i)]);
                break;
            default:
                expected.push_back(units[size_t(i)]);
                break;
        }
    }
    for (int i = 0; i < 30; ++i)
        cb.AddComponent(cb.CreateEntity(Archetype::Of<SummonData>()), Foo{i});
    cb.Playback(em);
    // The destroyed indices (0, 5, 10, ...) are free again; the 20 first creations take them, oldest
    // first, and the 10 others take 100 to 109.
    for (int i = 0; i < 20; ++i)
        expected.push_back({i * 5, 2});
    for (int i = 100; i < 110; ++i)
        expected.push_back({i, 1});
    ExpectMembers(foos, expected);
    // 20 survivors that got Bar, 20 left untouched and 30 created ones make 70.
    EXPECT_EQ(foos.Count(), 70);
}

// Matching archetypes alternate row by row with rows the query excludes; iteration over two components
// must hand each member its own values, in index order, and leave the excluded rows alone.
TEST_F(QueryTest, InterleavedArchetypesIterateWithTheirOwnValues) {
    // Kinds 0 and 1 match the query below. Kind 2 is excluded by its Bar, and kind 3 fails for
    // lack of Velocity.
    const Archetype kinds[] = {Archetype::Of<Foo, Velocity>(), Archetype::Of<Foo, Velocity, SummonData>(),
                               Archetype::Of<Foo, Velocity, Bar>(), Archetype::Of<Foo>()};
    std::vector<Entity> members;
    std::vector<Entity> excluded;
    // Two full blocks and part of a third, so runs end at block ends as well as at excluded rows.
    for (int i = 0; i < 2 * kChunkCapacity + 70; ++i) {
        // One entity in seven is excluded, alternating between the two reasons: i = 3 gives kind 3
        // and i = 10 gives kind 2. The others alternate between the matching kinds 0 and 1.
        const int kind = i % 7 == 3 ? 2 + i % 2 : i % 2;
        const Entity e = em.CreateEntity(kinds[kind]);
        // Iteration writes values from 0 up, so a Foo that still reads -1 was not touched.
        em.SetComponent(e, Foo{-1});
        (kind < 2 ? members : excluded).push_back(e);
    }
    for (const Entity e : excluded)
        if (em.HasComponent<Velocity>(e))
            em.SetComponent(e, Velocity{{-1.0f, -1.0f, -1.0f}});
    const Query movers = em.CreateQuery(QueryDesc().All<Foo, Velocity>().None<Bar>());
    // Gives each member a value of its own, so a Velocity taken from a neighbouring row would not
    // compare equal.
    for (const Entity e : members)
        em.SetComponent(e, Velocity{{float(e.index), 0.0f, 0.0f}});

    int next = 0;
    movers.ForEach<Foo, Velocity>([&](Entity e, int indexInQuery, Foo& foo, Velocity& velocity) {
        // Guards the index into members on the next line; a failure here leaves the callback, not
        // the whole test.
        ASSERT_LT(next, int(members.size()));
        EXPECT_EQ(e, members[size_t(next)]);
        EXPECT_EQ(indexInQuery, next);
        EXPECT_EQ(velocity.Value.x, float(e.index));
        foo.value = indexInQuery;
        ++next;
    });
    EXPECT_EQ(next, int(members.size()));
    // Reads the values back through the entity manager, which shows that the callback's reference
    // was the stored component and not a copy.
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(em.GetComponent<Foo>(members[i]).value, int(i));
    for (const Entity e : excluded) {
        EXPECT_EQ(em.GetComponent<Foo>(e).value, -1);
        // Kind 3 has no Velocity to read, so this check applies to the barred entities.
        if (em.HasComponent<Velocity>(e)) {
            EXPECT_EQ(em.GetComponent<Velocity>(e).Value.x, -1.0f);
        }
    }
}

// Moving between archetypes that both carry a component keeps its value; a component that leaves
// reads zero when it comes back, though its block still holds it for the block's other entities.
TEST_F(QueryTest, AnEntityMovingBetweenArchetypesOfOneBlock) {
    const Entity mover = em.CreateEntity(Archetype::Of<Foo, Velocity>());
    const Entity neighbour = em.CreateEntity(Archetype::Of<Foo, Velocity>());
    em.SetComponent(mover, Foo{5});
    em.SetComponent(mover, Velocity{{1.0f, 2.0f, 3.0f}});
    // A different value from the mover's, so that mixing up the two rows would show.
    em.SetComponent(neighbour, Velocity{{7.0f, 7.0f, 7.0f}});
    const Query plain = em.CreateQuery(QueryDesc().All<Foo, Velocity>().None<Bar>());
    const Query barred = em.CreateQuery(QueryDesc().All<Foo, Bar>());
    ExpectMembers(plain, {mover, neighbour});

    em.AddComponent<Bar>(mover);
    ExpectMembers(plain, {neighbour});
    ExpectMembers(barred, {mover});
    // The mover changed archetype when Bar was added, and its Velocity must have come with it.
    EXPECT_EQ(em.GetComponent<Velocity>(mover).Value, Math::float3(1.0f, 2.0f, 3.0f));

    // The three calls end in the archetype the mover started from, but by way of ones without
    // Velocity, so 1, 2, 3 must not reappear.
    em.RemoveComponent<Velocity>(mover);
    em.RemoveComponent<Bar>(mover);
    em.AddComponent<Velocity>(mover);
    EXPECT_EQ(em.GetComponent<Velocity>(mover).Value, Math::float3());
    // Clearing the mover's value must leave the neighbour's, held in the same block, as it was.
    EXPECT_EQ(em.GetComponent<Velocity>(neighbour).Value, Math::float3(7.0f, 7.0f, 7.0f));
    ExpectMembers(plain, {mover, neighbour});
    ExpectMembers(barred, {});
}

}  // namespace
