/*
 * Casts the final skills of the necromancer, the dark mage and the yo-yo wolf in a small battle
 * and checks the entities and events they leave behind. A cast goes through CastAt, which prepares
 * the frame's data, runs the ability once and then calls Play; the tests read summons, domains,
 * damage and healing after that. All three skills place a triangle of Magic domains, and each adds
 * something of its own: a strike with a lasting zone, a zone that pulls, or blades circling the
 * caster. The blades are the only part steered after the cast, so their tests age them by hand and
 * run idle passes. The summon template and the curves live in two maps that the fixture owns and
 * hands over with each frame's data.
 */
#include "battle/abilities/MagicTriangles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/world/ECSUtility.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

// Zones and blades on a summon template under key 60, curves under keys 1 and 2.
class MagicTrianglesTest : public AbilityHarness {
protected:
    // Persistent native maps are not released by going out of scope, which is why the destructor
    // disposes both.
    MagicTrianglesTest()
        : m_templates(2, Ecs::Allocator::Persistent), m_curves(2, Ecs::Allocator::Persistent) {
        // One template serves all three skills, so it carries the union of what they set:
        // AroundComp for the wolf's blades, DurativeAttractComp for the dark mage's pull, and the
        // action buffer added below for zones and blades alike.
        m_prefab = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp, OwnerComp,
                               SummonData, SummonTag, FriendForcesTag, AroundComp, DurativeAttractComp>());
        m_battle.Em().AddBuffer<DurativeActionBuffer>(m_prefab);
        m_templates.TryAdd(60, m_prefab);
    }
    ~MagicTrianglesTest() override {
        m_templates.Dispose();
        m_curves.Dispose();
    }
    // `size` is the index of the last sample, not their number: (0, 0.5, 1) is stored with size 2.
    void AddCurve(int32_t key, std::vector<float> samples) {
        m_curves.TryAdd(key, m_store.Create<BlobCurveData>([&](Ecs::BlobBuilder& b, BlobCurveData& c) {
            c.size = int32_t(samples.size()) - 1;
            c.array = b.Array(std::span<const float>(samples));
        }));
    }
    // Begins a pass that can find the template and the curves; the two maps are put in here, so a
    // pass that spawns or steers has to start with this rather than with Data alone. The fixed
    // default seed makes random draws the same on every run.
    BaseComponentData& Frame(uint32_t seed = 7) {
        BaseComponentData& data = Data(seed);
        data.entityTemplateMap = m_templates;
        data.blobCurveMap = m_curves;
        return data;
    }
    // The order matters: the data must be ready before Update, and the spawned entities and events
    // are looked at only after Play. The instance is returned so that a test can check
    // finishAbility.
    AbilityInstance CastAt(float2 aimPos) {
        Frame();
        AbilityInstance instance = Spelling();
        instance.aimPos = aimPos;
        Update(instance);
        Play();
        return instance;
    }
    // The template has SummonTag as well, yet tests expect exactly one zone here: a prefab is not
    // matched by this query. The members are copied into a vector, so the list outlives the query.
    std::vector<Entity> Summons() {
        auto query = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<SummonTag>());
        const std::span<const Entity> members = query.Entities();
        return {members.begin(), members.end()};
    }
    std::vector<SpawnDomainEvent> Domains() {
        std::vector<SpawnDomainEvent> domains;
        auto query = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<SpawnDomainEvent>());
        for (const Entity e : query.Entities())
            domains.push_back(m_battle.Get<SpawnDomainEvent>(e));
        return domains;
    }
    // A second action on the summon fails the count, but the first is still returned for the
    // checks that follow.
    DurativeActionData OnlyAction(Entity summon) {
        const auto actions = m_battle.Em().GetBuffer<DurativeActionBuffer>(summon);
        EXPECT_EQ(actions.Length(), 1);
        return actions[0].durativeActionData;
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BlobCurveData>> m_curves;
    Entity m_prefab;
};

// fp0..fp11 of the necromancer: strike (10, 0, 0) in radius 1.5 at 2 along the aim, a fifth of the damage
// back, a zone striking (1, 0.5, 0) every 0.5 s for 4 s + max(kills, `leastBonus`).
AbilityHarness::Params Necromancer(float effectRate, float leastBonus) {
    // The third list names effect 9 and the summon template's key 60. An effect rate of 1 makes
    // the strike deal 10 damage, and a rate of 10 makes it deal 100.
    return {{0.0f, effectRate, 0.0f, 1.5f, 2.0f, 0.2f, 0.5f, 4.0f, 1.0f, 0.5f, 1.0f, leastBonus},
            {},
            {9, 60},
            {}};
}

// `kills` is the number of weak targets set up, and `life` is the zone's expected duration in
// seconds.
struct ZoneCase {
    const char* name;
    int kills;
    float leastBonus;
    float life;
    // The strike's 10 leaves 0 or less: a kill either way.
    float victimLife = 5.0f;
};

class ANecromancerZoneTest : public MagicTrianglesTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ANecromancerZoneTest, LivesLongerForEveryKillOfTheStrike) {
    const ZoneCase& c = GetParam();
    const Entity caster = Caster({0.0f, -6.0f});
    for (int i = 0; i < c.kills; ++i) {
        // Aiming at (4, -6) centres the strike at (2, -6), so up to three victims stand 0, 0.3 and
        // 0.6 from the centre, well inside the radius of 1.5.
        const Entity weak = Target({2.0f + 0.3f * float(i), -6.0f});
        m_battle.Em().SetComponent(weak, LifeStateComp{100.0f, c.victimLife});
    }
    Setting(15, T::Necromancer_FinalSkill, Necromancer(1.0f, c.leastBonus));
    const AbilityInstance instance = CastAt({4.0f, -6.0f});
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(Count<MissEvent>(), 0);
    EXPECT_EQ(Count<DamageEvent>(), c.kills);
    for (const Entity hit : m_battle.All<DamageEvent>())
        EXPECT_EQ(m_battle.Get<DamageEvent>(hit).damage, 10.0f);
    const std::vector<Entity> zones = Summons();
    ASSERT_EQ(zones.size(), 1u);
    const Entity zone = zones[0];
    EXPECT_EQ(m_battle.Get<SummonData>(zone).duration, c.life);
    // The zone stands where the strike landed, 2 along the aim, and not at the aim point.
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(zone).Value.xy(), float2(2.0f, -6.0f));
    EXPECT_EQ(m_battle.Get<OwnerComp>(zone).owner, caster);
    const DurativeActionData action = OnlyAction(zone);
    EXPECT_FALSE(action.once);
    EXPECT_EQ(action.interval, 0.5f);
    EXPECT_EQ(action.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(action.actionData.effectShape.float2Params.x, 1.5f);
    EXPECT_EQ(action.actionData.effectValue.effectRate, 1.0f);
    EXPECT_EQ(action.actionData.effectValue.elementRate, 0.5f);
    // A strike that hits nobody leaves no heal event at all, rather than one of 0 points.
    EXPECT_EQ(Count<HealEvent>(), c.kills > 0 ? 1 : 0);
}

// The zone lives 4 + max(kills, least bonus): no kill with a bonus of 2 gives 6, three kills give
// 7. A NaN bonus loses the comparison, so the kill count stands alone: one kill gives 5 and none
// gives 4. The last case takes a life of 10 down to exactly 0, which must count as a kill too.
INSTANTIATE_TEST_SUITE_P(Cases, ANecromancerZoneTest,
                         ::testing::Values(ZoneCase{"NoKill", 0, 2.0f, 6.0f},
                                           ZoneCase{"ThreeKills", 3, 2.0f, 7.0f},
                                           ZoneCase{"OneKillNoLeastBonus", 1, std::nanf(""), 5.0f},
                                           ZoneCase{"NoKillNoLeastBonus", 0, std::nanf(""), 4.0f},
                                           ZoneCase{"AKillLeftAtExactlyZero", 1, std::nanf(""), 5.0f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hits of 100 and 50 and one miss heal the caster by 30, up to its maximum.
TEST_F(MagicTrianglesTest, TheNecromancerStealsAFifthOfTheDamageDealt) {
    const Entity caster = Caster({0.0f, -6.0f});
    m_battle.Em().SetComponent(caster, LifeStateComp{100.0f, 80.0f});
    Target({2.0f, -6.0f});
    const Entity halved = Target({2.5f, -6.0f});
    Property resist;
    resist.damageResist = 0.5f;
    // Half resistance turns the strike's 100 into 50, so the damage adds up to 150 and a fifth of
    // it is 30.
    m_battle.Em().SetComponent(halved, PropertyComp{{}, resist});
    const Entity dodger = Target({1.5f, -6.0f});
    Property dodge;
    dodge.dodgeRate = 1.0f;
    m_battle.Em().SetComponent(dodger, PropertyComp{{}, dodge});
    Setting(15, T::Necromancer_FinalSkill, Necromancer(10.0f, 2.0f));
    // A seed whose draw for the dodger misses (its hit chance is floored at 0.2).
    constexpr uint32_t kSeed = 12;
    // CastAt would take the default seed, so the cast is spelled out here to let the chosen one
    // decide the dodger's draw.
    Frame(kSeed);
    AbilityInstance instance = Spelling();
    instance.aimPos = {4.0f, -6.0f};
    Update(instance);
    Play();
    ASSERT_EQ(Count<MissEvent>(), 1);
    ASSERT_EQ(Count<DamageEvent>(), 2);
    std::vector<float> damages;
    auto query = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<DamageEvent>());
    for (const Entity e : query.Entities())
        damages.push_back(m_battle.Get<DamageEvent>(e).damage);
    // The order in which the query yields the hits is not part of the rule, so they are sorted
    // before comparing.
    std::sort(damages.begin(), damages.end());
    EXPECT_EQ(damages, (std::vector<float>{50.0f, 100.0f}));
    EXPECT_EQ(m_battle.Life(caster), 100.0f) << "healed by 30, capped";
    ASSERT_EQ(Count<HealEvent>(), 1);
    const HealEvent heal =
        m_battle.Get<HealEvent>(m_battle.Em().CreateQuery(Ecs::QueryDesc().All<HealEvent>()).FirstEntity());
    // The event reports the full 30 although only 20 were missing; the cap shows in the caster's
    // life alone, and rawLife is the life before the heal.
    EXPECT_FLOAT_EQ(heal.healPoint, 30.0f);
    EXPECT_EQ(heal.rawLife, 80.0f);
    EXPECT_FALSE(heal.isCrit);
    EXPECT_EQ(heal.doctor, caster);
    EXPECT_EQ(heal.patient, caster);
    EXPECT_EQ(heal.srcData.id, 15);
    // The first target died: the zone lives 4 + max(1, 2).
    EXPECT_EQ(m_battle.Get<SummonData>(Summons()[0]).duration, 6.0f);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0].id, 9);
    EXPECT_EQ(Effects()[0].color.w, 0.0f) << "untinted";
}

// `ring` is the distance of each domain from `center`. The centre lies 2 along the aim for the
// necromancer, 3 for the dark mage, and on the caster itself for the wolf.
struct TriangleCase {
    const char* name;
    T type;
    AbilityHarness::Params params;
    float2 aimPos;
    float2 center;  // from a caster at (0, -6)
    float ring;
};

class ATriangleTest : public MagicTrianglesTest, public ::testing::WithParamInterface<TriangleCase> {};

// Three 10-second Magic domains of the caster's element, a ring radius from the centre, 120 degrees apart
// from the aim heading, each of radius 1 scaled by the linkage area power.
TEST_P(ATriangleTest, SurroundsTheCentreInTheAimDirection) {
    const TriangleCase& c = GetParam();
    const Entity caster = Caster({0.0f, -6.0f});
    PropertyComp property = m_battle.Get<PropertyComp>(caster);
    // The power adds to 1, so a domain's radius of 1 becomes 1 × (1 + 0.5) = 1.5, as checked
    // below.
    property.finalProperty.linkageAreaScalePower = 0.5f;
    property.finalProperty.elementType = 5;
    m_battle.Em().SetComponent(caster, property);
    AddCurve(1, {0.0f, 1.0f});
    AddCurve(2, {0.0f, 1.0f});
    Setting(20, c.type, c.params);
    const AbilityInstance instance = CastAt(c.aimPos);
    EXPECT_TRUE(instance.finishAbility);
    const std::vector<SpawnDomainEvent> domains = Domains();
    ASSERT_EQ(domains.size(), 3u);
    // An aim point on the caster gives no direction, and the skill then falls back to +x. The
    // other cases aim straight up.
    const float2 aim = c.aimPos == float2(0.0f, -6.0f) ? float2(1.0f, 0.0f) : float2(0.0f, 1.0f);
    const float start = ECSUtility::VectorToRadians(aim) * 57.29578f;
    std::vector<bool> seen(3, false);
    for (const SpawnDomainEvent& domain : domains) {
        EXPECT_EQ(domain.domainType, uint8_t(EDomainType::Magic));
        EXPECT_EQ(domain.elementType, 5);
        EXPECT_TRUE(domain.isFriend);
        EXPECT_TRUE(domain.isFixedTime);
        EXPECT_EQ(domain.duration, 10.0f);
        EXPECT_EQ(domain.effectShape.float2Params.x, 1.5f);
        // Each domain ticks off the corner it stands on, whatever order the events come in. With
        // three domains and three separate corners, all are seen only if no two domains share one.
        for (int k = 0; k < 3; ++k) {
            float2 forward;
            ECSUtility::DegreesToForward(start + 120.0f * float(k), forward);
            const float2 expected = c.center + forward * c.ring;
            if (std::abs(domain.point.x - expected.x) < 1e-4f &&
                std::abs(domain.point.y - expected.y) < 1e-4f)
                seen[size_t(k)] = true;
        }
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
}

// The ring radius is the strike's 1.5 for the necromancer, the pull's 2.5 for the dark mage, and
// for the wolf the 3 that also scales the distance curve.
INSTANTIATE_TEST_SUITE_P(Cases, ATriangleTest,
                         ::testing::Values(TriangleCase{"Necromancer",
                                                        T::Necromancer_FinalSkill,
                                                        Necromancer(1.0f, 2.0f),
                                                        {0.0f, -2.0f},
                                                        {0.0f, -4.0f},
                                                        1.5f},
                                           TriangleCase{
                                               "DarkMageAlongXWhenAimedAtItself",
                                               T::DarkMage_FinalSkill,
                                               {{0, 1, 1, 2.5f, 0.5f, 3.0f, 5.0f, 2.0f}, {}, {60}, {}},
                                               {0.0f, -6.0f},
                                               {3.0f, -6.0f},
                                               2.5f},
                                           TriangleCase{"YoYoWolfRoundTheCaster",
                                                        T::YoYoWolf_FinalSkill,
                                                        {{0, 1, 1, 0.5f, 3.0f, 2.0f}, {2, 1, 2}, {60}, {}},
                                                        {0.0f, 0.0f},
                                                        {0.0f, -6.0f},
                                                        3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagicTrianglesTest, TheDarkMagesZonePullsAlongASpiralForItsWholeLife) {
    Caster({0.0f, -6.0f});
    Setting(23, T::DarkMage_FinalSkill, {{0.5f, 1, 1, 2.5f, 0.25f, 3.0f, 5.0f, 2.0f}, {}, {60}, {}});
    CastAt({0.0f, -6.0f});
    const std::vector<Entity> zones = Summons();
    ASSERT_EQ(zones.size(), 1u);
    // The cast aims at the caster's own position, so the zone goes 3 along +x from (0, -6).
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(zones[0]).Value.xy(), float2(3.0f, -6.0f));
    EXPECT_EQ(m_battle.Get<SummonData>(zones[0]).duration, 5.0f);
    const DurativeAttractComp pull = m_battle.Get<DurativeAttractComp>(zones[0]);
    EXPECT_FALSE(pull.completed);
    // The pull has no time limit of its own: its duration stays 0 with the Resident stop mode, and
    // the 5 seconds are held by the zone's SummonData.
    EXPECT_EQ(pull.duration, 0.0f);
    EXPECT_EQ(pull.stopMode, uint8_t(EDurativeStopMode::Resident));
    EXPECT_EQ(pull.effectShape.float2Params.x, 2.5f);
    EXPECT_TRUE(pull.isSpiral);
    EXPECT_FALSE(pull.isLine || pull.isSlowAttract);
    EXPECT_EQ(pull.speed, 2.0f);
    EXPECT_EQ(OnlyAction(zones[0]).interval, 0.25f);
    EXPECT_TRUE(Effects().empty());
}

// Three blades of 2 s from the aim heading, steered by a distance curve (0, 0.5, 1) × 3 and an angle curve
// (0, 0.25, 0.5) turns.
class YoYoWolfTest : public MagicTrianglesTest {
protected:
    YoYoWolfTest() {
        // The cast records its blades in this buffer on the caster, and Blades reads them back
        // from it.
        m_battle.Em().AddBuffer<EntityStorageBuffer>(Caster({0.0f, -6.0f}));
        AddCurve(1, {0.0f, 0.5f, 1.0f});
        AddCurve(2, {0.0f, 0.25f, 0.5f});
    }
    // The float list ends with the distance scale 3 and the life of 2 s; the integers are the
    // blade count, the distance curve and the angle curve.
    void Wolf(int32_t blades, int32_t angleCurve = 2) {
        Setting(49, T::YoYoWolf_FinalSkill, {{0, 1, 1, 0.5f, 3.0f, 2.0f}, {blades, 1, angleCurve}, {60}, {}});
    }
    // The blades in the order of the caster's storage.
    std::vector<Entity> Blades() {
        std::vector<Entity> blades;
        const auto storage = m_battle.Em().GetBuffer<EntityStorageBuffer>(m_caster);
        for (int i = 0; i < storage.Length(); ++i)
            blades.push_back(storage[i].storageData.entity);
        return blades;
    }
    // Puts a blade at a chosen age without running the frames in between; the rest of its
    // SummonData is kept.
    void Age(Entity blade, float timer, float duration = 2.0f) {
        SummonData summon = m_battle.Get<SummonData>(blade);
        summon.timer = timer;
        summon.duration = duration;
        m_battle.Em().SetComponent(blade, summon);
    }
    // The instance is a fresh one that never cast anything, so steering cannot depend on the state
    // of the instance that sent the blades.
    void Idle() {
        Frame();
        AbilityInstance instance;
        Update(instance);
        Play();
    }
};

TEST_F(YoYoWolfTest, SendsBladesEvenlyRoundTheAimAndRemembersThem) {
    Wolf(3);
    CastAt({0.0f, -2.0f});  // aim heading 0
    const std::vector<Entity> blades = Blades();
    ASSERT_EQ(blades.size(), 3u);
    // The blades are 120 degrees apart: 120 and 240 lie above 90, so they come back as -240 and
    // -120.
    const float headings[] = {0.0f, -240.0f, -120.0f};  // VectorToRadians lies in (-270, 90]
    for (size_t i = 0; i < blades.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(m_battle.Get<EulerAngle2D>(blades[i]).Value, headings[i], 1e-3f);
        const AroundComp around = m_battle.Get<AroundComp>(blades[i]);
        EXPECT_EQ(around.entity, m_caster);
        // With no speed of its own and a distance of 0, a new blade sits on the caster; its
        // distance and angle come from the later steering passes.
        EXPECT_EQ(around.aroundSpeed, 0.0f);
        EXPECT_EQ(around.distance, 0.0f);
        EXPECT_EQ(m_battle.Get<Ecs::Translation>(blades[i]).Value.xy(), float2(0.0f, -6.0f));
        const DurativeActionData action = OnlyAction(blades[i]);
        EXPECT_TRUE(action.once);
        EXPECT_EQ(action.interval, 0.05f);
        const StorageData entry = m_battle.Em().GetBuffer<EntityStorageBuffer>(m_caster)[int(i)].storageData;
        EXPECT_EQ(entry.useType, uint8_t(EStorageUseType::CacheEntity));
        EXPECT_EQ(entry.directSrcType, uint8_t(EStorageDirectSrcType::Ability));
        EXPECT_EQ(entry.srcData.id, 49);
    }
}

TEST_F(YoYoWolfTest, ACastWithoutBladesOnlyPlacesTheTriangle) {
    Wolf(0);
    CastAt({0.0f, -2.0f});
    EXPECT_TRUE(Blades().empty());
    EXPECT_EQ(Domains().size(), 3u);
}

// Frame by frame, on two casts' blades: distance and angle follow the curves until the age passes the life.
TEST_F(YoYoWolfTest, SteersEveryLivingBladeByTheTwoCurves) {
    Wolf(1);
    CastAt({0.0f, -2.0f});
    Frame();
    CastAt({0.0f, -2.0f});
    const std::vector<Entity> blades = Blades();
    // The second cast adds its blade to the storage without replacing the first, and both have to
    // be steered in the same pass.
    ASSERT_EQ(blades.size(), 2u);
    struct Step {
        float timer, duration;
        float distance, angle;
    };
    // At age 1 of 2 the curves are read halfway: 0.5 × 3 = 1.5 away and 0.25 of a turn = 90
    // degrees. Age 2 of 2 is still steered, and only an age beyond the life is not. The order of
    // the rows counts: the fourth expects what the third wrote, and the last must bring 3 and 180
    // back to 0, which proves that it writes.
    const Step steps[] = {{0.0f, 2.0f, 0.0f, 0.0f},
                          {1.0f, 2.0f, 1.5f, 90.0f},
                          {2.0f, 2.0f, 3.0f, 180.0f},
                          {2.1f, 2.0f, 3.0f, 180.0f},  // past its life: left as it was
                          {0.0f, 0.0f, 0.0f, 0.0f}};   // no life: NaN reads the first samples
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "age " << s.timer << " of " << s.duration);
        for (const Entity blade : blades)
            Age(blade, s.timer, s.duration);
        Idle();
        for (const Entity blade : blades) {
            EXPECT_FLOAT_EQ(m_battle.Get<AroundComp>(blade).distance, s.distance);
            EXPECT_FLOAT_EQ(m_battle.Get<AroundComp>(blade).angle, s.angle);
        }
    }
}

TEST_F(YoYoWolfTest, AMissingCurveSkipsTheSteeringAndIsLoggedOnce) {
    // The distance curve 1 exists and only the angle curve 3 is absent, yet neither value may be
    // written: at age 1 the distance would otherwise be 1.5.
    Wolf(1, 3);
    CastAt({0.0f, -2.0f});
    const Entity blade = Blades()[0];
    // Two passes meet the same missing curve, and the log must still hold a single error.
    for (int frame = 0; frame < 2; ++frame) {
        Age(blade, 1.0f);
        Idle();
    }
    EXPECT_EQ(m_battle.Get<AroundComp>(blade).distance, 0.0f);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_log->Contains("curve 3"));
}

}  // namespace
