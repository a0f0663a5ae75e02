/*
 * Drives the entity store through its public calls and checks which indices and versions entities
 * get, in what order queries visit them, and what becomes of components, buffers and linked groups
 * when entities move, are copied or are destroyed. Apart from the recycling test, the tests act on
 * the inherited `em` and look at the outcome through queries, lookups or old handles. A literal
 * such as Entity{1, 2} means index 1 in its second use, so those tests need a manager that starts
 * with no entities.
 */
#include "platform/ecs/EntityManager.h"

#include "platform/ecs/CommandBuffer.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "tests/platform/ecs/TestComponents.h"

using namespace Ecs;

namespace {

class EntityManagerTest : public EcsTest {};

// Copies the members out in query order, so that one comparison fails on a wrong order as well as
// on a wrong member.
std::vector<Entity> Members(const Query& query) {
    return {query.Entities().begin(), query.Entities().end()};
}

TEST_F(EntityManagerTest, FreedIndicesAreReusedOldestFirstWithRaisedVersions) {
    std::vector<Entity> e;
    for (int i = 0; i < 5; ++i)
        e.push_back(em.CreateEntity(Archetype::Of<Foo>()));
    // Index 1 is freed before index 3, so `f` gets 1 and `g` gets 3. Taking the latest freed index
    // first would swap them. Both slots go from version 1 to 2.
    em.DestroyEntity(e[1]);
    em.DestroyEntity(e[3]);
    const Entity f = em.CreateEntity(Archetype::Of<Foo>());
    const Entity g = em.CreateEntity(Archetype::Of<Foo>());
    EXPECT_EQ(f, (Entity{1, 2}));
    EXPECT_EQ(g, (Entity{3, 2}));

    // Slot 1 is occupied again, by `f`, so these checks hold only if the version is compared along
    // with the index.
    EXPECT_FALSE(em.Exists(e[1]));
    EXPECT_NE(e[1], f);
    EXPECT_FALSE(em.HasComponent<Foo>(e[1]));
    EXPECT_FALSE(em.GetComponentLookup<Foo>().HasComponent(e[1]));

    const Query query = em.CreateQuery(QueryDesc().All<Foo>());
    // `f` and `g` were created last but stand second and fourth: a member's place follows its
    // index, not its age.
    EXPECT_EQ(Members(query), (std::vector<Entity>{e[0], f, e[2], g, e[4]}));
    // The array is a copy. After e[0] is destroyed below it still has five elements and begins
    // with the dead handle, while the live query counts four.
    NativeArray<Entity> array = query.ToEntityArray(Allocator::Temp);
    query.ForEachSnapshot([&](Entity entity, int indexInQuery) { EXPECT_EQ(array[indexInQuery], entity); });
    em.DestroyEntity(e[0]);
    EXPECT_EQ(array.Length(), 5);
    EXPECT_EQ(array[0], e[0]);
    EXPECT_EQ(query.Count(), 4);

    // Destroying everything restarts the indices at 0 but not the versions. `next` therefore
    // shares index 0 with e[0] and must still differ from it, or old handles would come back to
    // life.
    em.DestroyAllEntities();
    const Entity next = em.CreateEntity();
    EXPECT_EQ(next.index, 0);
    for (Entity old : {e[2], e[4], f, g})
        EXPECT_FALSE(em.Exists(old));
    EXPECT_NE(next, e[0]);
    array.Dispose();
}

// Rounds of destructions and creations of different sizes, so that the freed indices wrap around and
// outgrow their store: a creation still takes the oldest freed index, else a fresh one.
TEST_F(EntityManagerTest, FreedIndicesStayOldestFirstOverManyRounds) {
    std::deque<int32_t> freed;  // the rule, written out
    int32_t fresh = 0;
    std::vector<Entity> live;
    // In a round the destructions come first, so `destroy` must not exceed what is alive by then.
    // Round two leaves 100 freed indices and round three 210. Round four's 260 creations use up
    // those 210 and then take 50 fresh ones, 300 to 349.
    const struct {
        int destroy;
        int create;
    } rounds[] = {{0, 300}, {200, 100}, {150, 40}, {0, 260}, {290, 10}, {5, 700}, {600, 600}};
    for (const auto& round : rounds) {
        // The positions below reach up to two before the last element and up to index 4 from the
        // front, so at least five entities must be alive. The rounds never go below 50.
        for (int i = 0; i < round.destroy; ++i) {
            // Every third from the back, then from the front: the freed order is not the index order.
            const size_t at = i % 2 == 0 ? live.size() - 1 - size_t(i % 3) : size_t(i % 5);
            em.DestroyEntity(live[at]);
            freed.push_back(live[at].index);
            live.erase(live.begin() + std::ptrdiff_t(at));
        }
        for (int i = 0; i < round.create; ++i) {
            int32_t expected;
            if (freed.empty()) {
                expected = fresh++;
            } else {
                expected = freed.front();
                freed.pop_front();
            }
            live.push_back(em.CreateEntity(Archetype::Of<Foo>()));
            // Stops at the first mismatch, because after it the written-out rule and the manager
            // would drift apart and the later numbers would mean nothing.
            ASSERT_EQ(live.back().index, expected);
        }
    }
}

TEST_F(EntityManagerTest, DestroyAllNumbersTheNextBattleLikeTheFirst) {
    for (int i = 0; i < 4; ++i)
        em.CreateEntity();
    // Index 2 is freed ahead of the others. If DestroyAllEntities only queued the rest behind it,
    // the next creation would get 2 instead of 0.
    em.DestroyEntity(Entity{2, 1});
    em.DestroyAllEntities();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(em.CreateEntity().index, i);
}

TEST_F(EntityManagerTest, IterationOrderIsAscendingIndexAcrossArchetypes) {
    // Interleave archetypes and move entities between them: the order stays by index.
    std::vector<Entity> all;
    for (int i = 0; i < 200; ++i)
        all.push_back(i % 3 == 0 ? em.CreateEntity(Archetype::Of<Foo>())
                                 : em.CreateEntity(Archetype::Of<Foo, Bar>()));
    // Moves 29 units into archetypes with Velocity, which makes four archetypes in total. A walk
    // that finished one archetype before the next would not give back the order of `all`.
    for (int i = 0; i < 200; i += 7)
        em.AddComponent<Velocity>(all[size_t(i)]);
    const Query query = em.CreateQuery(QueryDesc().All<Foo>());
    ASSERT_EQ(query.Count(), 200);
    EXPECT_EQ(Members(query), all);
    int visited = 0;
    // The number passed to the callback is the member's rank in index order. With no holes here it
    // equals the position in `all`, so unit 123 ends up holding 123.
    query.ForEach<Foo>([&](Entity e, int indexInQuery, Foo& foo) {
        EXPECT_EQ(e, all[size_t(indexInQuery)]);
        foo.value = indexInQuery;
        ++visited;
    });
    EXPECT_EQ(visited, 200);
    EXPECT_EQ(em.GetComponent<Foo>(all[123]).value, 123);
}

TEST_F(EntityManagerTest, AddWritesValueRemoveKeepsTheRest) {
    const Entity e = em.CreateEntity(Archetype::Of<Foo, Velocity>());
    em.SetComponent(e, Foo{7});
    em.SetComponent(e, Velocity{{1.0f, 2.0f, 3.0f}});
    em.AddComponent(e, Foo{9});  // present: overwritten
    // Adding Bar and removing Velocity both change the archetype of `e`, so the 9 written to Foo
    // has to be carried along twice.
    em.AddComponent<Bar>(e);
    em.RemoveComponent<Velocity>(e);
    em.RemoveComponent<SummonData>(e);  // missing: nothing happens
    EXPECT_EQ(em.GetComponent<Foo>(e).value, 9);
    EXPECT_TRUE(em.HasComponent<Bar>(e));
    EXPECT_FALSE(em.HasComponent<Velocity>(e));
    // Adding Velocity again starts from zero; the {1, 2, 3} stored before its removal must not
    // reappear.
    em.AddComponent<Velocity>(e);
    EXPECT_EQ(em.GetComponent<Velocity>(e).Value, Math::float3());
}

TEST_F(EntityManagerTest, BuffersSurviveOtherEntitiesChangingAndHandlesReResolve) {
    const Entity a = em.CreateEntity();
    DynamicBuffer<AlreadyEnchantBuffer> buffer = em.AddBuffer<AlreadyEnchantBuffer>(a);
    buffer.Add({1});
    const Entity b = em.CreateEntity();
    em.AddComponent<Foo>(b);
    em.AddComponent<Foo>(a);  // a moves: the handle finds the buffer again
    // The handle was obtained before `a` gained Foo and changed archetype. It is used here both to
    // read an element and to append it.
    buffer.Add(buffer[0]);
    ASSERT_EQ(buffer.Length(), 2);
    EXPECT_EQ(buffer[1].enchantId, 1);
    // Walking last to first while removing and appending.
    for (int i = buffer.Length() - 1; i >= 0; --i) {
        // The walk starts from [1, 1] with its start index taken once, so appended elements are
        // not visited. At i = 1 the second element goes and 11 is appended, giving [1, 11]; at i =
        // 0 only 10 is appended, giving [1, 11, 10].
        if (i == 1)
            buffer.RemoveAt(i);
        buffer.Add({10 + i});
    }
    std::vector<int> ids;
    for (const auto& element : buffer.AsSpan())
        ids.push_back(element.enchantId);
    EXPECT_EQ(ids, (std::vector<int>{1, 11, 10}));
    EXPECT_EQ(buffer.Reinterpret<int32_t>()[1], 11);
    // Moving `a` kept the handle usable, but destroying it ends that, and IsValid() is how a
    // holder finds out.
    em.DestroyEntity(a);
    EXPECT_FALSE(buffer.IsValid());
}

TEST_F(EntityManagerTest, InstantiateCopiesBuffersDeeplyAndQueriesFilterMarkers) {
    const Entity p = em.CreatePrefab(Archetype::Of<Translation>());
    em.AddBuffer<DurativeActionBuffer>(p).CopyFrom(std::vector<DurativeActionBuffer>{{1}, {2}});
    const Entity u = em.CreateEntity(Archetype::Of<Translation, Disabled>());

    const Entity c1 = em.Instantiate(p);
    const Entity c2 = em.Instantiate(p);
    CommandBuffer cb = CommandBuffer::Create();
    // The third copy comes from a recorded command and appears only with Playback(), which must
    // run before the count below.
    cb.Instantiate(p);
    cb.Playback(em);
    // Only `c1` grows to three elements. If the copies shared storage with the template, `c2` or
    // `p` would show the third element too.
    em.GetBuffer<DurativeActionBuffer>(c1).Add({3});

    // The template has the buffer as well, but a query leaves out entities with Prefab unless told
    // otherwise, so just the three copies are counted.
    const Query copies = em.CreateQuery(QueryDesc().All<DurativeActionBuffer>());
    ASSERT_EQ(copies.Count(), 3);
    for (Entity e : copies.Entities()) {
        EXPECT_FALSE(em.HasComponent<Prefab>(e));
        EXPECT_EQ(em.GetBuffer<DurativeActionBuffer>(e).Length(), e == c1 ? 3 : 2);
    }
    EXPECT_NE(c1, c2);
    EXPECT_EQ(em.GetBuffer<DurativeActionBuffer>(p).Length(), 2);
    EXPECT_EQ(
        em.CreateQuery(QueryDesc().All<DurativeActionBuffer>().Options(QueryOptions::IncludePrefab)).Count(),
        4);
    // Naming Prefab in All() also lifts the default exclusion, without the option, and then `p` is
    // the single match.
    EXPECT_EQ(em.CreateQuery(QueryDesc().All<DurativeActionBuffer, Prefab>()).Count(), 1);
    EXPECT_TRUE(em.GetBufferLookup<DurativeActionBuffer>().HasBuffer(p));

    // Disabled hides `u` from All and Any descriptions alike. The option brings it back, and a
    // lookup by entity ignores the marker altogether.
    EXPECT_FALSE(em.CreateQuery(QueryDesc().All<Translation>()).Matches(u));
    EXPECT_FALSE(em.CreateQuery(QueryDesc().Any<Translation, SummonData, EventTag>()).Matches(u));
    EXPECT_TRUE(
        em.CreateQuery(QueryDesc().All<Translation>().Options(QueryOptions::IncludeDisabled)).Matches(u));
    EXPECT_TRUE(em.GetComponentLookup<Translation>().HasComponent(u));
}

TEST_F(EntityManagerTest, LinkedGroupIsCopiedRemappedAndDestroyedTogether) {
    const Entity r = em.CreatePrefab(Archetype::Of<Translation>());
    const Entity v = em.CreatePrefab(Archetype::Of<Translation, Parent>());
    em.SetComponent(v, Parent{r});
    // The group lists its own root first and then the linked entity. Parent, Child and LinkedGroup
    // all hold handles into this group, and each of them has to be translated in the copy.
    em.AddBuffer<LinkedGroup>(r).CopyFrom(std::vector<LinkedGroup>{{r}, {v}});
    em.AddBuffer<Child>(r).Add({v});

    const Entity r2 = em.Instantiate(r);
    // The copied root's Child element is followed to find the copied view. Without remapping it
    // would still name the template's `v`.
    const Entity v2 = em.GetBuffer<Child>(r2)[0].Value;
    EXPECT_NE(v2, v);
    EXPECT_TRUE(em.Exists(v2));
    EXPECT_FALSE(em.HasComponent<Prefab>(v2));
    EXPECT_EQ(em.GetComponent<Parent>(v2).Value, r2);
    EXPECT_EQ(em.GetBuffer<LinkedGroup>(r2)[1].Value, v2);

    // A component added to the root stays on the root. Only copying and destroying act on the
    // group, so `v2` remains visible to queries.
    em.AddComponent<Disabled>(r2);
    EXPECT_FALSE(em.HasComponent<Disabled>(v2));
    EXPECT_TRUE(em.CreateQuery(QueryDesc().All<Parent>()).Matches(v2));

    // Destroying the copied root takes `v2` along through the copied LinkedGroup. The templates
    // survive because that group no longer names them.
    em.DestroyEntity(r2);
    EXPECT_FALSE(em.Exists(r2));
    EXPECT_FALSE(em.Exists(v2));
    EXPECT_TRUE(em.Exists(r));
    EXPECT_TRUE(em.Exists(v));
}

TEST_F(EntityManagerTest, AQueryDestroyRefusesAGroupItHoldsInPart) {
    const Entity r = em.CreatePrefab(Archetype::Of<Translation>());
    const Entity v = em.CreateEntity(Archetype::Of<Parent>());
    em.AddBuffer<LinkedGroup>(r).CopyFrom(std::vector<LinkedGroup>{{r}, {v}});
    const Entity other = em.CreatePrefab(Archetype::Of<Translation>());
    // The query holds `r` and `other` but not `v`, which lacks Prefab, so it covers just half of
    // the group of `r`.
    const Query templates = em.CreateQuery(QueryDesc().All<Prefab>().Options(QueryOptions::IncludePrefab));
    EXPECT_THROW(em.DestroyEntity(templates), Runtime::ArgumentException);
    // The refusal comes before any destruction: even `other`, which is in no group, is still
    // there.
    EXPECT_TRUE(em.Exists(r) && em.Exists(v) && em.Exists(other));  // nothing went

    // With Prefab on `v` the same live query covers the group completely, and the same call now
    // succeeds.
    em.AddComponent<Prefab>(v);
    em.DestroyEntity(templates);
    EXPECT_FALSE(em.Exists(r) || em.Exists(v) || em.Exists(other));
}

TEST_F(EntityManagerTest, InstantiateOfAGoneTemplateLogsAndReturnsNull) {
    const Entity p = em.CreatePrefab(Archetype::Of<Foo>());
    em.DestroyEntity(p);
    // Opened after the destruction, so the two errors counted are those of the two Instantiate
    // calls: one for a stale handle, one for the null entity.
    Engine::LogCapture log;
    EXPECT_TRUE(em.Instantiate(p).IsNull());
    EXPECT_TRUE(em.Instantiate(Entity::Null()).IsNull());
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
}

TEST_F(EntityManagerTest, BatchFormsAndQueryDestroy) {
    const NativeArray<Entity> made = em.CreateEntities(Archetype::Of<Foo>(), 4, Allocator::Temp);
    // Disabling all four empties the query although they still have Foo. Enabling the first two
    // again brings back just those.
    em.AddComponent(made.AsSpan(), TypeOf<Disabled>());
    const Query foos = em.CreateQuery(QueryDesc().All<Foo>());
    EXPECT_TRUE(foos.IsEmpty());
    em.RemoveComponent(made.AsSpan().subspan(0, 2), TypeOf<Disabled>());
    int count = 0;
    EXPECT_EQ(foos.FirstEntity(&count), made[0]);
    EXPECT_EQ(count, 2);
    // Destroys what the query matches at this moment, made[0] and made[1]. made[2] is still
    // disabled, hence no member, and survives.
    em.DestroyEntity(foos);
    EXPECT_FALSE(em.Exists(made[0]));
    EXPECT_TRUE(em.Exists(made[2]));
}

TEST_F(EntityManagerTest, QueriesAreLiveAndUnionsMatchEitherDescription) {
    const Entity u = em.CreateEntity(Archetype::Of<Foo, Bar>());
    const Entity w = em.CreateEntity(Archetype::Of<Bar>());
    const Query both = em.CreateQuery(QueryDesc().All<Foo, Bar>());
    EXPECT_EQ(both.FirstEntity(), u);
    // `u` and `w` trade places as the holder of both components, and the query created earlier
    // must notice without being created again.
    em.RemoveComponent<Foo>(u);
    em.AddComponent<Foo>(w);
    EXPECT_EQ(std::vector<Entity>(both.Entities().begin(), both.Entities().end()), std::vector<Entity>{w});

    // An entity matches if either description fits. Nobody has SummonData, and `w` now has Foo, so
    // only `u` fits, through the second one.
    const Query either = em.CreateQuery({QueryDesc().All<SummonData>(), QueryDesc().All<Bar>().None<Foo>()});
    EXPECT_EQ(either.Count(), 1);
    EXPECT_EQ(either.FirstEntity(), u);
    // Copies of a query share one state, so disposing the copy also ends `either`.
    Query copy = either;
    copy.Dispose();
    EXPECT_FALSE(either.IsCreated());
}

TEST_F(EntityManagerTest, ForEachSnapshotAllowsStructuralChanges) {
    for (int i = 0; i < 3; ++i)
        em.CreateEntity(Archetype::Of<Foo>());
    const Query query = em.CreateQuery(QueryDesc().All<Foo>());
    std::vector<int> seen;
    // The members are fixed before the first call. Each call destroys its entity and creates
    // another that matches too; visiting the new ones would make the walk endless. Afterwards the
    // count is again three, made up entirely of replacements.
    query.ForEachSnapshot([&](Entity e, int indexInQuery) {
        seen.push_back(indexInQuery);
        em.DestroyEntity(e);
        em.CreateEntity(Archetype::Of<Foo, Bar>());
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(query.Count(), 3);
}

TEST_F(EntityManagerTest, ToComponentArrayFollowsQueryOrder) {
    for (int i = 0; i < 3; ++i)
        em.SetComponent(em.CreateEntity(Archetype::Of<Foo>()), Foo{i * 10});
    // Moves the middle entity to another archetype. Values gathered archetype by archetype would
    // read 0, 20, 10 instead of 0, 10, 20.
    em.AddComponent<Bar>(Entity{1, 1});
    const NativeArray<Foo> values =
        em.CreateQuery(QueryDesc().All<Foo>()).ToComponentArray<Foo>(Allocator::Temp);
    ASSERT_EQ(values.Length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(values[i].value, i * 10);
}

TEST_F(EntityManagerTest, LookupsReadAndWriteInPlace) {
    const Entity e = em.CreateEntity(Archetype::Of<Foo, Bar>());
    const ComponentLookup<Foo> foos = em.GetComponentLookup<Foo>();
    // The lookup yields a reference into the store, so this changes the component itself: a fresh
    // Foo starts at 0 and becomes -3.
    foos[e].value -= 3;
    Foo read{};
    EXPECT_TRUE(foos.TryGetComponent(e, read));
    EXPECT_EQ(read.value, -3);
    // Right index, wrong version: the lookup must refuse it rather than read the component of `e`.
    EXPECT_FALSE(foos.TryGetComponent(Entity{e.index, e.version + 1}, read));
    EXPECT_TRUE(em.GetComponentLookup<Bar>(true).HasComponent(e));
    EXPECT_TRUE(em.GetComponentLookup<Bar>(true).IsReadOnly());
}

// Memory that held values comes back zeroed, whichever way its rows or chunks were given up.
TEST_F(EntityManagerTest, RecycledRowsAndChunksStartZeroed) {
    const Archetype moving = Archetype::Of<Translation, Velocity>();
    struct Case {
        const char* name;
        // Gives up the rows of `units` and returns entities placed where they were.
        std::function<std::vector<Entity>(EntityManager&, const std::vector<Entity>&)> recycle;
    };
    const Case cases[] = {
        {"destroyed, then created again on the freed indices",
         [&](EntityManager& m, const std::vector<Entity>& units) {
             // The units are freed in the order of the list and freed indices return oldest first,
             // so again[i] gets the index of units[i].
             m.DestroyEntity(units);
             std::vector<Entity> again;
             for (size_t i = 0; i < units.size(); ++i)
                 again.push_back(m.CreateEntity(moving));
             return again;
         }},
        {"components removed, then added back",
         [](EntityManager& m, const std::vector<Entity>& units) {
             // This loop ends before the next begins, so the rows of all units are given up before
             // the first is filled again.
             for (const Entity e : units) {
                 m.RemoveComponent<Translation>(e);
                 m.RemoveComponent<Velocity>(e);
             }
             for (const Entity e : units) {
                 m.AddComponent<Translation>(e);
                 m.AddComponent<Velocity>(e);
             }
             return units;
         }},
        {"everything destroyed, then created again",
         [&](EntityManager& m, const std::vector<Entity>& units) {
             m.DestroyAllEntities();
             std::vector<Entity> again;
             for (size_t i = 0; i < units.size(); ++i)
                 again.push_back(m.CreateEntity(moving));
             return again;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own manager, since the index comparison below depends on numbering
        // that starts afresh.
        EntityManager m = EntityManager::Create();
        std::vector<Entity> units;
        // Two full blocks and part of a third.
        for (int i = 0; i < 150; ++i) {
            units.push_back(m.CreateEntity(moving));
            // No coordinate is zero, so any float left over from the earlier use of the row shows
            // up.
            m.SetComponent(units.back(), Translation{{1.0f, -2.0f, 3.0f}});
            m.SetComponent(units.back(), Velocity{{4.0f, 5.0f, -6.0f}});
        }
        const std::vector<Entity> recycled = c.recycle(m, units);
        ASSERT_EQ(recycled.size(), units.size());
        int nonZero = 0;
        for (size_t i = 0; i < recycled.size(); ++i) {
            // The same index shows that the new entity stands in the old one's slot; without that,
            // zeroed values would prove little.
            EXPECT_EQ(recycled[i].index, units[i].index);
            nonZero += m.GetComponent<Translation>(recycled[i]).Value != Math::float3() ||
                       m.GetComponent<Velocity>(recycled[i]).Value != Math::float3();
        }
        EXPECT_EQ(nonZero, 0);
    }
}

#ifndef NDEBUG
TEST_F(EntityManagerTest, StructuralChangeInsideIterationAsserts) {
    em.CreateEntity(Archetype::Of<Foo>());
    const Query query = em.CreateQuery(QueryDesc().All<Foo>());
    // The death check runs the statement in a child process, so `em` is unchanged here. The
    // assertion is expected only in builds without NDEBUG, hence the guard.
    EXPECT_DEATH(query.ForEach<Foo>([&](Foo&) { em.CreateEntity(); }), "structural change");
}
#endif

}  // namespace
