/*
 * Summons are followed frame by frame from creation to destruction, and the spawning helper is
 * checked on its own through a command buffer. The system tests set up carriers in a battle world,
 * call `Step` once a frame and then read the event buffers, the summon's flags and the counts of
 * the two health bar pools. Those pools are static members of another system, so they are shared
 * state outside the fixture. Structural changes wait for a playback, which is why several effects
 * show one frame after their cause.
 */
#include "battle/combat/SummonSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/combat/SummonHelper.h"
#include "platform/engine/Log.h"
#include "tests/battle/combat/CombatWorld.h"

namespace {

using Ecs::Entity;
using Hub = AfterBeginSimulationSystem;

class SummonSystemTest : public ::testing::TestWithParam<int> {
protected:
    // The test parameter is the number of workers, so each test body runs once for every value in
    // the instantiation below.
    SummonSystemTest() : m_battle(GetParam()) {}

    // Collects the summons named in the creation or the destruction records, in buffer order. The
    // buffers hold the records of the latest frame, so call this after the `Step` in question and
    // before the next one.
    std::vector<Entity> Records(bool created) {
        std::vector<Entity> summons;
        const Entity holder = m_battle.EventEntity();
        if (created)
            for (const auto& r : m_battle.Em().GetBuffer<SummonCreateEventBuffer>(holder).AsSpan())
                summons.push_back(r.eventData.summon);
        else
            for (const auto& r : m_battle.Em().GetBuffer<SummonDestroyEventBuffer>(holder).AsSpan())
                summons.push_back(r.eventData.summon);
        return summons;
    }

    CombatWorld<SummonSystem> m_battle;
};

// With 0 the jobs run inline, with 4 on worker threads; records and their order must come out the
// same.
INSTANTIATE_TEST_SUITE_P(Workers, SummonSystemTest, ::testing::Values(0, 4));

// Duration 1 at 0.25 a frame: ended in the fifth frame, reported in the sixth, destruction recorded in
// the seventh and played at the start of the eighth; the bar goes back to its side's pool.
TEST_P(SummonSystemTest, ASummonEndsInThreeStepsAndReturnsItsBar) {
    const Entity owner = m_battle.Unit<FriendForcesTag>({0.0f, 0.0f});
    SummonData data;
    // The timer grows by 0.25 a frame and reaches 1.0 after the fourth. Quarters are exact in
    // binary floating point, so the loop can compare the timer with `EXPECT_EQ`.
    data.duration = 1.0f;
    const Entity summon = m_battle.Carrier<FriendForcesTag>({1.0f, 0.0f}, owner, data);
    // The bar needs no components of its own: the test looks at its place in the pool and at the
    // `Disabled` tag it receives.
    const Entity bar = m_battle.Em().CreateEntity();
    m_battle.Em().AddComponent(summon, HPBarCarrier{bar});
    // The counterexample: an enemy carrier without a duration. It must neither end nor put a bar
    // into the enemy pool.
    const Entity lasting = m_battle.Carrier<EnemyForcesTag>({2.0f, 0.0f}, owner);
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        m_battle.Step(0.25f);
        // An assertion rather than an expectation, because the reads below need the entity to be
        // there.
        if (frame <= 6) {
            ASSERT_TRUE(m_battle.Em().Exists(summon));
        }
        if (frame == 1) {
            EXPECT_EQ(Records(true), (std::vector<Entity>{summon, lasting}));
        } else {
            EXPECT_TRUE(Records(true).empty());
        }
        EXPECT_EQ(Records(false), frame == 6 ? std::vector<Entity>{summon} : std::vector<Entity>{});
        if (frame <= 4) {
            EXPECT_EQ(m_battle.Get<SummonData>(summon).timer, 0.25f * float(frame));
        }
        if (frame == 5) {
            EXPECT_TRUE(m_battle.Get<SummonData>(summon).waitForDestroy);
        }
        if (frame == 6) {
            EXPECT_TRUE(m_battle.Get<SummonData>(summon).isDestroy);
            // The bar is counted in the pool in the same frame that reports the end. Its
            // `Disabled` tag is a structural change that waits for the next playback, so it is
            // checked in frame 7.
            EXPECT_EQ(Hub::s_playerHpBarRecycler.Count(), 1);
            EXPECT_EQ(Hub::s_enemyHpBarRecycler.Count(), 0);
        }
        if (frame == 7) {
            EXPECT_TRUE(m_battle.Get<SummonData>(summon)._destroyed);
            EXPECT_TRUE(m_battle.Em().HasComponent<Ecs::Disabled>(bar));
        }
    }
    EXPECT_FALSE(m_battle.Em().Exists(summon));
    // A summon without duration lives on.
    EXPECT_FALSE(m_battle.Get<SummonData>(lasting).waitForDestroy);
}

// An ending summon's bar goes back to the pool of the summon's own side: an enemy's to the enemy pool, a
// friend's to the player's, each disabled from the next frame's playback on.
TEST_P(SummonSystemTest, AnEndingSummonsBarGoesBackToItsOwnSidesPool) {
    const Entity owner = m_battle.Unit<EnemyForcesTag>({0.0f, 0.0f});
    // Both summons belong to an enemy owner. The friendly one therefore tells whether the pool is
    // chosen by the summon's own side or by the owner's.
    const Entity enemy = m_battle.Carrier<EnemyForcesTag>({1.0f, 0.0f}, owner);
    const Entity friendly = m_battle.Carrier<FriendForcesTag>({2.0f, 0.0f}, owner);
    const Entity enemyBar = m_battle.Em().CreateEntity();
    const Entity friendlyBar = m_battle.Em().CreateEntity();
    m_battle.Em().AddComponent(enemy, HPBarCarrier{enemyBar});
    m_battle.Em().AddComponent(friendly, HPBarCarrier{friendlyBar});
    // Sets the flag that an expired duration would set, so the next `Step` reports the end without
    // any waiting. The data is read, changed and written back whole, which keeps its other fields.
    const auto End = [&](Entity summon) {
        SummonData data = m_battle.Get<SummonData>(summon);
        data.waitForDestroy = true;
        m_battle.Em().SetComponent(summon, data);
    };
    m_battle.Step();  // both reported as new
    End(enemy);
    m_battle.Step();
    EXPECT_EQ(Records(false), std::vector<Entity>{enemy});
    EXPECT_EQ(Hub::s_enemyHpBarRecycler.Count(), 1);
    EXPECT_EQ(Hub::s_playerHpBarRecycler.Count(), 0);
    End(friendly);
    m_battle.Step();
    EXPECT_EQ(Records(false), std::vector<Entity>{friendly});
    EXPECT_EQ(Hub::s_enemyHpBarRecycler.Count(), 1);
    EXPECT_EQ(Hub::s_playerHpBarRecycler.Count(), 1);
    // One more frame has started since the enemy's bar was returned, so its tag has been played
    // back. The friend's bar went back in this frame and gets the tag with the next `Step`.
    EXPECT_TRUE(m_battle.Em().HasComponent<Ecs::Disabled>(enemyBar));
    EXPECT_FALSE(m_battle.Em().HasComponent<Ecs::Disabled>(friendlyBar));
    m_battle.Step();
    EXPECT_TRUE(m_battle.Em().HasComponent<Ecs::Disabled>(friendlyBar));
}

// A template missing from the map spawns nothing; a projectile starts a tenth of its direction ahead,
// facing and flying along it; the duration grows with the caster's power.
TEST_P(SummonSystemTest, TheHelperSpawnsFromKnownTemplatesOnly) {
    Ecs::EntityManager& em = m_battle.Em();
    // The template has neither `SummonData` nor `OwnerComp`; the spawned entity must get both from
    // the recorded commands. The query for `SummonData` further down can therefore find the
    // spawned entity but not the template.
    const Entity prefab =
        em.CreateEntity(Ecs::Archetype::Of<Ecs::Prefab, SimpleMovementComp, Ecs::Translation, EulerAngle2D,
                                           PropertyComp, IdentityComp>());
    // `canDecay` is set on the template to see that it survives while the velocity is replaced.
    em.SetComponent(prefab, SimpleMovementComp{true, {}});
    BaseComponentData data;
    data.entityTemplateMap = Ecs::NativeHashMap<int32_t, Entity>(4, Ecs::Allocator::Persistent);
    data.entityTemplateMap.TryAdd(77, prefab);
    data.simpleMovementFromEntity = em.GetComponentLookup<SimpleMovementComp>();
    Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    PropertyComp caster;
    caster.finalProperty.summonDurationPower = 0.5f;
    const SourceData src{uint8_t(EFromType::Ability), 301, 0};
    {
        // An unknown id must give a null entity and an error in the log, and must leave no
        // half-made spawn behind in the command buffer.
        const Engine::LogCapture log;
        EXPECT_TRUE(SummonHelper::CreateSummon(ecb, caster, data, src, {0.0f, 0.0f}, 78).IsNull());
        EXPECT_EQ(ecb.CommandCount(), 0);
        EXPECT_TRUE(log->Contains("summon template 78 not found"));
    }
    const Entity shot =
        SummonHelper::CreateProjectile(ecb, caster, data, src, {0.0f, 0.0f}, {0.0f, 1.0f}, 5.0f, 77);
    // This handle belongs to no entity made here. It is stored in `OwnerComp` and compared as a
    // value.
    const Entity owner{5, 1};
    SummonHelper::SetSummonData(shot, ecb, owner, caster.finalProperty, 4.0f, true, false, true);
    ecb.Playback(em);
    // The shot exists as recorded commands until playback, so the real entity is looked up
    // afterwards.
    const Entity made = em.CreateQuery(Ecs::QueryDesc().All<SummonData>()).FirstEntity();
    ASSERT_FALSE(made.IsNull());
    EXPECT_EQ(em.GetComponent<Ecs::Translation>(made).Value.y, 0.1f);
    EXPECT_EQ(em.GetComponent<EulerAngle2D>(made).Value, 0.0f);
    EXPECT_EQ(em.GetComponent<SimpleMovementComp>(made).velocity.y, 5.0f);
    EXPECT_TRUE(em.GetComponent<SimpleMovementComp>(made).canDecay);
    EXPECT_EQ(em.GetComponent<IdentityComp>(made).prefabId, 77);
    EXPECT_EQ(em.GetComponent<PropertyComp>(made).finalProperty.summonDurationPower, 0.5f);
    EXPECT_EQ(em.GetComponent<OwnerComp>(made).owner, owner);
    const SummonData summon = em.GetComponent<SummonData>(made);
    // The base duration of 4 grows by the caster's power of 0.5: 4 x (1 + 0.5) = 6.
    EXPECT_EQ(summon.duration, 6.0f);
    EXPECT_TRUE(summon.destroyOnHit && summon.isDerivant);
    // The map uses the persistent allocator and is not freed by leaving the scope.
    data.entityTemplateMap.Dispose();
}

}  // namespace
