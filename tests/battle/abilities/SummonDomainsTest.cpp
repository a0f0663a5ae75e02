/*
 * Checks the abilities that summon a carrier entity and request a linkage domain tied to it. The
 * fixture builds one summon template; a test makes a caster with Hero, picks an ability with
 * Setting and runs Cast, which updates the ability once and then calls Play. After that the
 * carrier, its actions, the domain request and the effects can be read from the battle. The
 * parameterised test steps the battle until carrier and domain are gone, while the others check
 * one ability in detail. Tests that loop over two passes delete the summons and events of a pass,
 * because Only expects a single match.
 */
#include "battle/abilities/SummonDomains.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/combat/FinalSystem.h"
#include "battle/combat/SummonSystem.h"
#include "battle/linkage/LinkageEffectSystem.h"
#include "battle/presentation/PresentationKinds.h"
#include "battle/world/EntityDataKinds.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

// The carriers on a summon template under key 70, in a battle whose summons age and end, whose followers
// follow and whose domain requests become domains, with the sample domain templates.
class SummonDomainsTest : public AbilityHarnessOf<LinkageEffectSystem, SummonSystem, FinalSystem> {
protected:
    // Runs once before the first fixture of the suite is constructed, so the kinds are registered
    // before a battle or prefab exists.
    static void SetUpTestSuite() {
        RegisterEntityDataKinds();
        RegisterPresentationKinds();
    }
    SummonDomainsTest() : m_templates(1, Ecs::Allocator::Persistent) {
        // The prefab has to carry what the tests read back from a carrier, DurativeAttractComp
        // included, although only some of the abilities here are checked for a pull. FollowComp is
        // left out, so finding it on a carrier shows that the ability added it.
        m_prefab = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp, OwnerComp,
                               SummonData, SummonTag, FriendForcesTag, DurativeAttractComp>());
        // The action buffer starts empty, so the entries that Actions returns are those the cast
        // added.
        m_battle.Em().AddBuffer<DurativeActionBuffer>(m_prefab);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(m_prefab);
        m_templates.TryAdd(70, m_prefab);
        // Buff 8 serves most parameter rows; a test that needs another buff applied to a character
        // adds it itself.
        Buff(8);
    }
    // The map is allocated as Persistent and must be released by hand. It is also handed to the
    // battle data in Cast, so it has to outlive the updates of the test.
    ~SummonDomainsTest() override { m_templates.Dispose(); }

    // A caster of linkage area power 0.5 and element Storm.
    Entity Hero(float summonDurationPower = 0.0f) {
        const Entity hero = Caster({0.0f, -6.0f});
        // The component is copied out, changed and written back; without the SetComponent below,
        // the cast would not see the new values.
        PropertyComp property = m_battle.Get<PropertyComp>(hero);
        property.finalProperty.linkageAreaScalePower = 0.5f;
        property.finalProperty.summonDurationPower = summonDurationPower;
        property.finalProperty.elementType = 3;
        m_battle.Em().SetComponent(hero, property);
        return hero;
    }
    // The default aim is 4 ahead of the hero: (0, -2) against (0, -6), which is straight along +y.
    AbilityInstance Cast(float2 aimPos = {0.0f, -2.0f}) {
        // The template map is set before the update because the ability looks up its carrier there
        // under key 70.
        Data().entityTemplateMap = m_templates;
        AbilityInstance instance = Spelling();
        instance.aimPos = aimPos;
        Update(instance);
        Play();
        return instance;
    }
    // Finds the single entity that has component C. The count check is not fatal: a wrong count
    // fails the test but execution goes on with the first entity of the query, so some tests call
    // this only for the check and drop the result.
    template <class C>
    Entity Only() {
        auto query = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<C>());
        EXPECT_EQ(query.Count(), 1);
        return query.FirstEntity();
    }
    // Copies the actions out in buffer order, which lets tests address them by index and compare
    // them with the expected targets.
    std::vector<DurativeActionData> Actions(Entity carrier) {
        std::vector<DurativeActionData> actions;
        const auto buffer = m_battle.Em().GetBuffer<DurativeActionBuffer>(carrier);
        for (int i = 0; i < buffer.Length(); ++i)
            actions.push_back(buffer[i].durativeActionData);
        return actions;
    }
    // An entity that still exists but has lost its Translation counts as gone here. Where must not
    // be asked about such an entity.
    bool Placed(Entity e) {
        return m_battle.Em().Exists(e) && m_battle.Em().HasComponent<Ecs::Translation>(e);
    }
    float2 Where(Entity e) { return m_battle.Get<Ecs::Translation>(e).Value.xy(); }
    // Frames of 0.1 s from a summon's first until it is gone: the upkeep ends it in the frame that finds
    // its age at its duration or beyond, and the playback three frames later removes it.
    static int FramesUntilGone(float duration) {
        // Example for 0.75: the age passes 0, 0.1 and so on to 0.7, and the eighth addition brings
        // it to 0.8, which ends the loop. The frame is then 9 and the result 12.
        float age = 0.0f;
        int frame = 1;
        // The age is summed in float steps on purpose: a division could land one frame off for
        // durations such as 0.6 that are multiples of the step, because rounding decides the last
        // comparison.
        for (; age < duration; ++frame)
            age += 0.1f;
        return frame + 3;
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
    Entity m_prefab;
};

// One row of the member test: the ability and its parameters first, then what the carrier and its
// domain request must look like. The expected values are written out rather than computed from the
// parameters, so a changed parameter needs its expectation changed too.
struct MemberCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters and digits.
    const char* name;
    T type;
    // The lists hold, in order, the floats (fp), the integers (ip) and the ids, where 70 is the
    // summon template and 5 an effect. The fourth list is empty in these tests.
    AbilityHarness::Params params;
    EDomainType domain;
    // For a circle, x is the radius and y stays 0; for a rectangle these are half the width and
    // half the length.
    float2 halfExtents;  // of the carrier's action; the domain is 1.5 times as large
    bool isCircle;
    bool follows;
    // Equals a duration parameter, or turns times interval for the WindSeeker: 3 × 0.25 = 0.75.
    float life;
    std::vector<uint8_t> targets;  // of the carrier's actions, in order
    float2 offset{};               // of the carrier from the caster, aimed 4 ahead along +y
};

// Joins the fixture with the row, so each row gets a fresh battle, prefab and template map.
class AMemberTest : public SummonDomainsTest, public ::testing::WithParamInterface<MemberCase> {};

// Frame by frame: the request becomes a domain tied to the carrier; a following pair moves with the caster,
// the others stay where the cast began; the domain ends in the ageing after the carrier has gone.
TEST_P(AMemberTest, TiesItsDomainToTheCarrierUntilTheCarrierEnds) {
    const MemberCase& c = GetParam();
    const Entity hero = Hero();
    Setting(c.type == T::PhoenixKnight_FinalSkill ? 34 : 81, c.type, c.params);
    const AbilityInstance instance = Cast();
    EXPECT_EQ(instance.finishAbility, c.type != T::PhoenixKnight_FinalSkill) << "the phoenix casts for fp5";
    const Entity carrier = Only<SummonTag>();
    // Taken from the cast position, before the hero starts moving. The WolfTank's offset puts its
    // carrier at (0, -4.5); the other rows leave the offset at zero and stand on the caster.
    const float2 placed = float2(0.0f, -6.0f) + c.offset;
    EXPECT_EQ(Where(carrier), placed);
    // Exact equality is possible because this hero has a summon duration power of 0, which leaves
    // the life as the parameters give it.
    EXPECT_EQ(m_battle.Get<SummonData>(carrier).duration, c.life);
    EXPECT_EQ(m_battle.Get<OwnerComp>(carrier).owner, hero);
    EXPECT_EQ(m_battle.Em().HasComponent<FollowComp>(carrier), c.follows);
    const std::vector<DurativeActionData> actions = Actions(carrier);
    // Fatal, since the loop below indexes the row's targets with the same counter.
    ASSERT_EQ(actions.size(), c.targets.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i].actionData.targetType, c.targets[i]);
        EXPECT_FALSE(actions[i].once);
        EXPECT_EQ(actions[i].actionData.effectShape.isCircle, c.isCircle);
        EXPECT_EQ(actions[i].actionData.effectShape.float2Params, c.halfExtents) << "unscaled";
    }
    // The request must be read before the battle is stepped, because stepping turns it into a
    // domain.
    const SpawnDomainEvent request = m_battle.Get<SpawnDomainEvent>(Only<SpawnDomainEvent>());
    EXPECT_EQ(request.domainType, uint8_t(c.domain));
    EXPECT_EQ(request.elementType, 3);
    EXPECT_TRUE(request.isFriend);
    EXPECT_FALSE(request.isFixedTime);
    EXPECT_EQ(request.dependency, carrier);
    EXPECT_EQ(request.isFollowEntity, c.follows);
    // The factor is 1 plus the hero's linkage area power of 0.5. The WindSeeker's (1.5, 2) becomes
    // (2.25, 3), while its carrier keeps the unscaled size checked above.
    EXPECT_EQ(request.effectShape.float2Params, c.halfExtents * 1.5f);
    m_battle.Step();  // the domain system records the domain, made at the next playback
    m_battle.Step();
    const Entity domain = Only<LinkageDomainData>();
    // Counts the steps made inside the loop, including the last one, in which the carrier
    // disappears.
    int frames = 0;
    while (Placed(carrier)) {
        SCOPED_TRACE(testing::Message() << "frame " << frames);
        // Fatal check at the start of each frame: as long as the carrier is placed, its domain
        // must still be there to be compared below.
        ASSERT_TRUE(m_battle.Em().Exists(domain));
        // The hero moves before the step, so a follower has to reach the new position within the
        // same frame. In frame 3 the hero is at (0.3, -6); a carrier that stays put is still
        // expected at its cast position.
        m_battle.Em().SetComponent(hero, Ecs::Translation{{float2(0.1f * float(frames), -6.0f), 0.0f}});
        m_battle.Step();
        // The bound stops the loop if a carrier never ends. The longest life here is 0.8 s, which
        // needs far fewer than 100 frames.
        ASSERT_LT(++frames, 100);
        // The carrier may have gone in the step just made, and then it has no Translation left to
        // compare.
        if (!Placed(carrier))
            break;
        const float2 expected = c.follows ? Where(hero) : placed;
        EXPECT_EQ(Where(carrier), expected);
        EXPECT_EQ(Where(domain), expected);
    }
    // Two frames stepped before the loop.
    EXPECT_EQ(frames + 2, FramesUntilGone(c.life)) << "the carrier lives its duration";
    // The domain outlasts its carrier by a little: it is given two more steps to notice the loss
    // and be removed.
    m_battle.Step();
    m_battle.Step();
    EXPECT_FALSE(m_battle.Em().Exists(domain));
}

// In these rows the carriers that follow the caster ask for a Ring domain and those that stand
// still ask for an Area. Lives are kept below a second so that the frame loop stays short, and
// 0.75 covers a life that is not a whole number of frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, AMemberTest,
    ::testing::Values(
        MemberCase{"PhoenixKnight",
                   T::PhoenixKnight_FinalSkill,
                   {{0, 1, 1, 2.0f, 0.5f, 0.8f}, {1, 2, 8}, {70}, {}},
                   EDomainType::Area,
                   {2.0f, 0.0f},
                   true,
                   false,
                   0.8f,
                   {uint8_t(ActionData::ETargetType::Enemy)}},
        MemberCase{"WindSeeker",
                   T::WindSeeker_FinalSkill,
                   {{1, 0.25f, 3.0f, 4.0f, 2.0f}, {3, 8, 8}, {70}, {}},
                   EDomainType::Area,
                   {1.5f, 2.0f},
                   false,
                   false,
                   0.75f,
                   {uint8_t(ActionData::ETargetType::Enemy)}},
        MemberCase{"WolfOfDark",
                   T::WolfOfDark_FinalSkill,
                   {{2.0f, 0.6f}, {8}, {70}, {}},
                   EDomainType::Ring,
                   {2.0f, 0.0f},
                   true,
                   true,
                   0.6f,
                   {uint8_t(ActionData::ETargetType::Friend)}},
        MemberCase{"WolfTank",
                   T::WolfTank_FinalSkill,
                   {{0.5f, 2.0f, 0.5f, 0.6f, 1.5f, 3.0f, 2.5f}, {8}, {5, 70}, {}},
                   EDomainType::Area,
                   {2.0f, 0.0f},
                   true,
                   false,
                   0.6f,
                   {uint8_t(ActionData::ETargetType::Enemy)},
                   {0.0f, 1.5f}},
        MemberCase{"Palmer",
                   T::Palmer_FinalSkill,
                   {{2.0f, 0.5f, 0.7f, 0.5f, 0.3f}, {8, 8, 8}, {70, 5}, {}},
                   EDomainType::Ring,
                   {2.0f, 0.0f},
                   true,
                   true,
                   0.7f,
                   {uint8_t(ActionData::ETargetType::Enemy), uint8_t(ActionData::ETargetType::Enemy)}},
        MemberCase{"BigMother",
                   T::BigMother_FinalSkill,
                   {{0, 1, 1, 2.5f, 0.5f, 0.7f, 1, 1}, {8}, {70}, {}},
                   EDomainType::Ring,
                   {2.5f, 0.0f},
                   true,
                   true,
                   0.7f,
                   {uint8_t(ActionData::ETargetType::Enemy), uint8_t(ActionData::ETargetType::Friend)}},
        MemberCase{"SpriteQueen",
                   T::SpriteQueen_FinalSkill,
                   {{0, 1, 1, 1.0f, 0.5f, 0.5f, 2.0f, 0.7f, 0.25f}, {}, {5, 70}, {}},
                   EDomainType::Ring,
                   {2.0f, 0.0f},
                   true,
                   true,
                   0.7f,
                   {uint8_t(ActionData::ETargetType::Friend)}},
        MemberCase{"Featherwit",
                   T::Featherwit_FinalSkill,
                   {{2.0f, 0.25f, 0.6f, 1, 1, 1}, {8, 8}, {70}, {}},
                   EDomainType::Ring,
                   {2.0f, 0.0f},
                   true,
                   true,
                   0.6f,
                   {uint8_t(ActionData::ETargetType::Friend)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The queen's strike at the aim point and its effect there, with or without someone to strike; the aura
// heals every fp8 and comes either way.
TEST_F(SummonDomainsTest, TheSpriteQueenStrikesAtTheAimThenLeavesItsHealingAura) {
    // On the first pass the enemy is a null entity and is not looked at. On the second it stands
    // at (3, -2), half a unit from the aim point (3, -2.5).
    for (const bool enemyAtAim : {false, true}) {
        SCOPED_TRACE(enemyAtAim);
        Hero();
        const Entity enemy = enemyAtAim ? Target({3.0f, -2.0f}) : Entity();
        Setting(4, T::SpriteQueen_FinalSkill,
                {{0, 1, 1, 1.0f, 0.5f, 0.5f, 2.0f, 0.7f, 0.25f}, {}, {5, 70}, {}});
        EXPECT_TRUE(Cast({3.0f, -2.5f}).finishAbility);
        // A strike on one enemy leaves one outcome event, hit or miss. With nobody there neither
        // kind may appear, though the effect and the aura are still expected.
        EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), enemyAtAim ? 1 : 0);
        if (enemyAtAim) {
            EXPECT_LT(m_battle.Life(enemy), 100.0f);
        }
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].id, 5);
        EXPECT_EQ(effects[0].point, float2(3.0f, -2.5f));
        EXPECT_EQ(effects[0].color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        const Entity aura = Only<SummonTag>();
        // Takes a copy, because the vector returned by Actions is destroyed at the end of this
        // statement and a reference into it would dangle.
        const DurativeActionData heal = Actions(aura)[0];
        EXPECT_EQ(heal.actionData.type, uint8_t(ActionData::EActionType::Heal));
        EXPECT_EQ(heal.actionData.elementType, 3);
        EXPECT_EQ(heal.actionData.effectValue.effectRate, 0.5f);
        EXPECT_EQ(heal.interval, 0.25f);
        // The domain depends on the aura for its life, but the entity it follows is the caster.
        EXPECT_EQ(m_battle.Get<SpawnDomainEvent>(Only<SpawnDomainEvent>()).followedEntity, m_caster);
        // Events left from the first pass would break the counts of the second, where exactly one
        // effect and one outcome are expected.
        for (const Entity e : m_battle.All<SpawnEffectEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<DamageEvent>())
            m_battle.Em().DestroyEntity(e);
        m_battle.Em().DestroyEntity(aura);
        m_battle.Em().DestroyEntity(Only<SpawnDomainEvent>());
    }
}

// The instant buff goes to the caster's own side within fp0 of it, the caster included, in the valued form.
TEST_F(SummonDomainsTest, TheFeatherwitBuffsItsSideAroundItAtOnce) {
    // With the radius fp0 = 2 around (0, -6), the ally at distance 1.5 is inside and the one at 3
    // is outside. The enemy is only 1 away, so it can be left out for its side alone.
    const Entity hero = Hero();
    const Entity near = Target<FriendForcesTag>({1.5f, -6.0f});
    const Entity far = Target<FriendForcesTag>({3.0f, -6.0f});
    const Entity enemy = Target({0.0f, -5.0f});
    Buff(9);
    // Integer 8 is the buff of the lasting pulse and 9 the instant one. The last three floats
    // differ from each other, so mixing up ratio 0.5, effect rate 3 and element rate 4 would show.
    Setting(21, T::Featherwit_FinalSkill, {{2.0f, 0.25f, 0.6f, 0.5f, 3.0f, 4.0f}, {8, 9}, {70}, {}});
    EXPECT_TRUE(Cast().finishAbility);
    for (const Entity e : {hero, near}) {
        const std::vector<BuffInstance> buffs = Buffs(e);
        ASSERT_EQ(buffs.size(), 1u);
        EXPECT_EQ(buffs[0].settingRef.Value().id, 9);
        EXPECT_EQ(buffs[0].buffSrc, hero);
        EXPECT_EQ(buffs[0].elementType, 3);
        EXPECT_EQ(buffs[0].effectValue.effectRate, 3.0f);
        EXPECT_EQ(buffs[0].effectValue.elementRate, 4.0f);
        EXPECT_EQ(buffs[0].effectValue.abilityRatio, 0.5f);
        EXPECT_EQ(buffs[0].property.attackDamage, 10.0f);
    }
    EXPECT_TRUE(Buffs(far).empty());
    EXPECT_TRUE(Buffs(enemy).empty());
    const DurativeActionData pulse = Actions(Only<SummonTag>())[0];
    EXPECT_EQ(pulse.actionData.type, uint8_t(ActionData::EActionType::Buff));
    EXPECT_EQ(pulse.actionData.buffId, 8);
    // Unlike the instant buff, the pulse is sent in the plain form, with no element and no effect
    // rate.
    EXPECT_EQ(pulse.actionData.elementType, 0);
    EXPECT_EQ(pulse.actionData.effectValue.effectRate, 0.0f);
    EXPECT_EQ(pulse.interval, 0.25f);
}

// Four turns of 0.5 s: the carrier lives 2 s, or 3 s when the caster lengthens its summons by half.
TEST_F(SummonDomainsTest, TheWindSeekersRectangleTurnsToTheAimAndPullsAlongALine) {
    // A power of 0.5 multiplies the life by 1.5, so 4 × 0.5 = 2 becomes 3. The interval is
    // expected to be 0.5 on both passes: the power stretches the life, not the rhythm.
    for (const auto& [power, life] : {std::pair{0.0f, 2.0f}, std::pair{0.5f, 3.0f}}) {
        SCOPED_TRACE(power);
        const Entity hero = Hero(power);
        Setting(81, T::WindSeeker_FinalSkill, {{1, 0.5f, 3.0f, 4.0f, 2.0f}, {4, 8, 9}, {70}, {}});
        const AbilityInstance instance = Cast({-3.0f, -6.0f});  // along -x: heading 90
        // The ability keeps the unit direction from caster to aim: (-3, -6) minus (0, -6) is (-3,
        // 0), which normalises to (-1, 0).
        EXPECT_EQ(instance.tempFloat4Params.x, -1.0f);
        EXPECT_EQ(instance.tempFloat4Params.y, 0.0f);
        const Entity carrier = Only<SummonTag>();
        EXPECT_EQ(m_battle.Get<SummonData>(carrier).duration, life);
        // Headings count from +y and grow towards -x, so a cast along -x gives 90. The domain
        // request must carry the same angle, or its rectangle would not lie over the carrier's.
        EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(carrier).Value, 90.0f);
        const DurativeActionData action = Actions(carrier)[0];
        EXPECT_EQ(action.interval, 0.5f);
        // The third integer is the buff of the strike; the second one goes to the caster and is
        // counted at the end of the pass.
        EXPECT_EQ(action.actionData.buffId, 9);
        const DurativeAttractComp pull = m_battle.Get<DurativeAttractComp>(carrier);
        EXPECT_TRUE(pull.isLine);
        EXPECT_FALSE(pull.isSpiral || pull.isSlowAttract || pull.completed);
        EXPECT_EQ(pull.speed, 2.0f);
        // The pull covers the same rectangle as the strike: 3 wide and 4 long, halved to (1.5, 2).
        EXPECT_EQ(pull.effectShape.float2Params, float2(1.5f, 2.0f));
        EXPECT_FLOAT_EQ(m_battle.Get<SpawnDomainEvent>(Only<SpawnDomainEvent>()).eulerAngle, 90.0f);
        ASSERT_EQ(Buffs(hero).size(), 1u);
        EXPECT_EQ(Buffs(hero)[0].buffSrc, hero);
        m_battle.Em().DestroyEntity(carrier);
        m_battle.Em().DestroyEntity(Only<SpawnDomainEvent>());
    }
}

// Buff 12 is made with resetDuration set, and that is what this test depends on: the second cast
// must restart the running buff instead of adding another one beside it.
TEST_F(SummonDomainsTest, CastingAgainRefreshesTheWindSeekersOwnBuff) {
    const Entity hero = Hero();
    Buff(12, /*resetDuration=*/true);
    Setting(81, T::WindSeeker_FinalSkill, {{1, 0.5f, 3.0f, 4.0f, 2.0f}, {4, 12, 9}, {70}, {}});
    Cast();
    auto buffs = m_battle.Em().GetBuffer<BuffBuffer>(hero);
    // Ages the buff by hand. Its timer must differ from 0 before the second cast, or the final
    // check could not tell a refresh from a buff that was never touched.
    buffs[0].buffInstance.durationTimer = 1.0f;
    Cast();
    ASSERT_EQ(Buffs(hero).size(), 1u);
    EXPECT_EQ(Buffs(hero)[0].durationTimer, 0.0f);
}

// The phoenix places its zone at the first Spelling frame even when there is nothing to swap.
TEST_F(SummonDomainsTest, ThePhoenixPlacesItsZoneWhetherOrNotTheSwapFindsTheLentAbility) {
    Hero();
    // The buffer is added but left empty, so the swap has a list to search and finds no ability in
    // it.
    m_battle.Em().AddBuffer<AbilityBuffer>(m_caster);
    Setting(34, T::PhoenixKnight_FinalSkill, {{0, 1, 1, 2.0f, 0.5f, 0.8f}, {1, 2, 8}, {70}, {}});
    AbilityInstance instance = Cast();
    EXPECT_FALSE(instance.tempBool2Params.x);
    // Called for its count check alone, as is the next line: one carrier and one request after the
    // first frame.
    Only<SummonTag>();
    Only<SpawnDomainEvent>();
    Data().entityTemplateMap = m_templates;
    // Turns the instance into one that is already past its first Spelling frame. With the flag
    // still set, the second update would stand for another entry instead of the end of the cast.
    instance.isEnterSpelling = false;
    // 0.8 is fp5, the casting time, so this update is the one that finishes the ability.
    instance.stateTimer = 0.8f;
    Update(instance);
    Play();
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(Count<SummonTag>(), 1) << "one zone per cast";
}

// Aimed at the caster itself, the zone stands f4 along +x, keeps the template's heading, strikes every f2
// with the buff and pulls slowly in its own radius; the domain and the untinted effect stand with it.
TEST_F(SummonDomainsTest, TheWolfTanksZoneStandsAheadAlongXWhenAimedAtTheCaster) {
    Hero();
    // The odd angle is set on the template so that a heading kept from it cannot be confused with
    // one computed from the aim. The prefab belongs to this fixture, so other tests are not
    // affected.
    m_battle.Em().SetComponent(m_prefab, EulerAngle2D{33.0f});
    Setting(73, T::WolfTank_FinalSkill, {{0.5f, 2.0f, 0.25f, 4.0f, 1.5f, 3.0f, 2.5f}, {8}, {5, 70}, {}});
    // Aim and caster coincide, so their difference has no direction to normalise and the ability
    // falls back to +x. With fp4 = 1.5 the centre is (0 + 1.5, -6).
    const AbilityInstance instance = Cast({0.0f, -6.0f});
    EXPECT_TRUE(instance.finishAbility);
    const Entity zone = Only<SummonTag>();
    const float2 center(1.5f, -6.0f);
    EXPECT_EQ(Where(zone), center);
    EXPECT_EQ(m_battle.Get<EulerAngle2D>(zone).Value, 33.0f);
    EXPECT_EQ(m_battle.Get<SummonData>(zone).duration, 4.0f);
    EXPECT_FALSE(m_battle.Get<SummonData>(zone).destroyOnHit);
    const std::vector<DurativeActionData> actions = Actions(zone);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].stopMode, uint8_t(EDurativeStopMode::Resident));
    EXPECT_EQ(actions[0].interval, 0.25f);
    EXPECT_EQ(actions[0].chanceToDo, -1.0f);
    EXPECT_FALSE(actions[0].once || actions[0].detectOnly);
    const ActionData strike = actions[0].actionData;
    EXPECT_EQ(strike.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_EQ(strike.buffId, 8);
    EXPECT_EQ(strike.elementType, 3);
    EXPECT_EQ(strike.effectValue.elementRate, 0.5f);
    EXPECT_EQ(strike.effectValue.abilityRatio, 1.0f);
    const DurativeAttractComp pull = m_battle.Get<DurativeAttractComp>(zone);
    EXPECT_TRUE(pull.isSlowAttract);
    EXPECT_FALSE(pull.isSpiral || pull.isLine || pull.completed);
    EXPECT_EQ(pull.stopMode, uint8_t(EDurativeStopMode::Resident));
    EXPECT_EQ(pull.speed, 3.0f);
    EXPECT_TRUE(pull.effectShape.isCircle);
    // The pull has its own radius fp6 = 2.5, which is larger than the strike radius fp1 = 2.
    EXPECT_EQ(pull.effectShape.float2Params.x, 2.5f);
    const SpawnDomainEvent request = m_battle.Get<SpawnDomainEvent>(Only<SpawnDomainEvent>());
    EXPECT_EQ(request.domainType, uint8_t(EDomainType::Area));
    EXPECT_EQ(request.point, center);
    EXPECT_EQ(request.dependency, zone);
    // Scaled from the strike radius, 2 × 1.5 = 3; starting from the pull radius would give 3.75.
    EXPECT_EQ(request.effectShape.float2Params.x, 3.0f);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].id, 5);
    EXPECT_EQ(Effects()[0].point, center);
    EXPECT_EQ(Effects()[0].color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
}

// The Palmer's zone strikes with buff ip0 and stamps ip1 on enemies; at once the caster's side in the radius
// gets ip2 valued (0, fp4, 1), and with nobody of its side in the table the rest still comes.
TEST_F(SummonDomainsTest, ThePalmerBuffsItsSideAtOnceAndItsZoneDebuffsEnemies) {
    for (const bool inTable : {true, false}) {
        SCOPED_TRACE(inTable);
        const Entity hero = Hero();
        // The radius is 2: the ally at distance 1 is inside, the other at 5 is outside, and the
        // enemy at 1 is near enough but on the wrong side.
        const Entity ally = Target<FriendForcesTag>({1.0f, -6.0f});
        const Entity far = Target<FriendForcesTag>({5.0f, -6.0f});
        const Entity enemy = Target({-1.0f, -6.0f});
        // Without a ShapeComp the caster's side cannot be found by the area search. The enemy
        // keeps its shape, so the second pass differs only in who is there to be buffed.
        if (!inTable)
            for (const Entity e : {hero, ally, far})
                m_battle.Em().RemoveComponent<ShapeComp>(e);
        Buff(11);
        Buff(12);
        // Integers in order: 8 for the damage strike, 11 for the debuff on enemies, 12 for the
        // instant buff on the caster's side.
        Setting(86, T::Palmer_FinalSkill, {{2.0f, 0.5f, 3.0f, 0.5f, 0.3f}, {8, 11, 12}, {70, 5}, {}});
        const AbilityInstance instance = Cast();
        EXPECT_TRUE(instance.finishAbility);
        const Entity zone = Only<SummonTag>();
        EXPECT_EQ(m_battle.Get<FollowComp>(zone).entity, hero);
        const std::vector<DurativeActionData> actions = Actions(zone);
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(actions[0].actionData.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_EQ(actions[0].actionData.buffId, 8);
        EXPECT_EQ(actions[0].actionData.effectValue.elementRate, 0.5f);
        EXPECT_EQ(actions[0].actionData.effectValue.abilityRatio, 1.0f);
        EXPECT_EQ(actions[1].actionData.type, uint8_t(ActionData::EActionType::Buff));
        EXPECT_EQ(actions[1].actionData.buffId, 11);
        // The debuff action is plain, with no element and no element rate, while the damage action
        // before it carries rate 0.5 and ratio 1.
        EXPECT_EQ(actions[1].actionData.elementType, 0);
        EXPECT_EQ(actions[1].actionData.effectValue.elementRate, 0.0f);
        for (const DurativeActionData& action : actions)
            EXPECT_EQ(action.interval, 0.5f);
        Only<SpawnDomainEvent>();
        ASSERT_EQ(Effects().size(), 1u);
        EXPECT_EQ(Effects()[0].id, 5);
        EXPECT_EQ(Effects()[0].color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        for (const Entity e : {hero, ally}) {
            const std::vector<BuffInstance> buffs = Buffs(e);
            ASSERT_EQ(buffs.size(), inTable ? 1u : 0u);
            // With nobody buffed the list is empty, and the checks below would read past its end.
            if (!inTable)
                continue;
            EXPECT_EQ(buffs[0].settingRef->id, 12);
            EXPECT_EQ(buffs[0].elementType, 3);
            EXPECT_EQ(buffs[0].effectValue.elementRate, 0.3f);
            EXPECT_EQ(buffs[0].effectValue.abilityRatio, 1.0f);
        }
        EXPECT_TRUE(Buffs(far).empty());
        EXPECT_TRUE(Buffs(enemy).empty());
        for (const Entity e : m_battle.All<SummonTag>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<SpawnDomainEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<SpawnEffectEvent>())
            m_battle.Em().DestroyEntity(e);
        // The characters are removed as well: those of the first pass stand at the same places and
        // would be inside the radius of the second cast.
        for (const Entity e : {hero, ally, far, enemy})
            m_battle.Em().DestroyEntity(e);
    }
}

}  // namespace
