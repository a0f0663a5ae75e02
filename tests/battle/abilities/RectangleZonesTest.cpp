/*
 * Casts two abilities that leave rectangular striking zones and checks the zones, their strike
 * records and what else the cast produces. The fixture supplies the zone template and a caster,
 * Cast() plays a single entering frame towards an aim point, and ExpectStrike() checks the
 * settings both abilities share. The DevilHerald cases add an energy refund decided by a random
 * draw, which the test reproduces from the same seed. The DarkKnight test follows each domain
 * request to the zone it depends on.
 */
#include "battle/abilities/RectangleZones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using float4 = Ecs::Math::float4;

constexpr float2 kHerald{0.0f, -6.0f};

void ExpectAt(float2 actual, float2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// Zones on a friendly template under key 80; the caster's linkage area power is 0.5.
class RectangleZonesTest : public AbilityHarness {
protected:
    RectangleZonesTest() : m_templates(1, Ecs::Allocator::Persistent) {
        // Made as a prefab, so that All<SummonTag>() lists only the zones spawned from it,
        // although the template carries the tag too.
        const Entity prefab = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp, OwnerComp,
                               SummonData, SummonTag, FriendForcesTag>());
        m_battle.Em().AddBuffer<DurativeActionBuffer>(prefab);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(prefab);
        m_templates.TryAdd(80, prefab);
    }
    // The map is allocated as Persistent, so it has to be released by hand.
    ~RectangleZonesTest() override { m_templates.Dispose(); }

    // Energy is given as current points, then maximum. The area power of 0.5 is there to show
    // which shapes grow with it: the domains do, the strikes do not.
    Entity Herald(EnergyComp energy = {10.0f, 100.0f}) {
        const Entity hero = Caster(kHerald);
        PropertyComp property = m_battle.Get<PropertyComp>(hero);
        property.finalProperty.linkageAreaScalePower = 0.5f;
        m_battle.Em().SetComponent(hero, property);
        m_battle.Em().AddComponent(hero, energy);
        return hero;
    }
    // The template map must be in the frame data before Update() spawns a zone from it. `aim` is a
    // point in the world, not a direction, and `seed` fixes the frame's random draws.
    AbilityInstance Cast(float2 aim, uint32_t seed = 7) {
        Data(seed).entityTemplateMap = m_templates;
        AbilityInstance instance = Spelling();
        instance.aimPos = aim;
        Update(instance);
        Play();
        return instance;
    }
    DurativeActionData OnlyRecord(Entity zone) {
        const auto records = m_battle.Em().GetBuffer<DurativeActionBuffer>(zone);
        EXPECT_EQ(records.Length(), 1);
        return records[0].durativeActionData;
    }
    // `halfExtents` holds half the width and half the length, so a rectangle 1 wide and 3 long is
    // {0.5, 1.5}. The rates 2 and 3 and the ratio 0.5 are fixed here, so each setting checked must
    // start with 0.5, 2, 3.
    void ExpectStrike(const DurativeActionData& r, float2 halfExtents, float interval, int32_t buffId,
                      bool burst) {
        EXPECT_EQ(r.stopMode, uint8_t(EDurativeStopMode::Resident));
        EXPECT_FALSE(r.once);
        EXPECT_EQ(r.interval, interval);
        EXPECT_EQ(r.chanceToDo, -1.0f);
        EXPECT_FALSE(r.detectOnly);
        EXPECT_EQ(r.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
        EXPECT_EQ(r.actionData.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_FALSE(r.actionData.effectShape.isCircle);
        EXPECT_EQ(r.actionData.effectShape.float2Params, halfExtents) << "unscaled";
        EXPECT_EQ(r.actionData.elementType, 1);
        EXPECT_EQ(r.actionData.effectValue.effectRate, 2.0f);
        EXPECT_EQ(r.actionData.effectValue.elementRate, 3.0f);
        EXPECT_EQ(r.actionData.effectValue.abilityRatio, 0.5f);
        EXPECT_EQ(r.actionData.buffId, buffId);
        EXPECT_EQ(r.actionData.isBurst, burst);
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
};

struct RefundCase {
    const char* name;
    float chance;  // fp5, or fp5 minus the cast's draw when `aboveDraw`
    // When set, `chance` is added to the draw to give fp5, which places the threshold exactly at
    // the draw or just above it.
    bool aboveDraw;
    float point, expected;
    int32_t strikes;
};

// GoogleTest finds this overload through the namespace of RefundCase, so it must stay beside the
// struct; failures then show the case name.
void PrintTo(const RefundCase& c, std::ostream* os) {
    *os << c.name;
}

class ADevilHeraldZoneTest : public RectangleZonesTest, public ::testing::WithParamInterface<RefundCase> {};

// The zone reaches forward from the caster and strikes with a burst every fp7 for fp7 x ip0 seconds (0: no
// fixed life); the cast's one draw below fp5 refunds fp6 of the maximum energy, capped, at once.
TEST_P(ADevilHeraldZoneTest, StrikesAheadAndMayRefundEnergy) {
    constexpr uint32_t kSeed = 99;
    const RefundCase& c = GetParam();
    // Holds only while the refund uses the first number drawn from the frame's seed; another draw
    // before it in the cast would shift the threshold cases.
    const float draw = Ecs::Math::Random(kSeed).NextFloat();
    const Entity hero = Herald({c.point, 100.0f});
    Setting(41, T::DevilHerald_FinalSkill,
            {{0.5f, 2.0f, 3.0f, 1.0f, 3.0f, c.aboveDraw ? draw + c.chance : c.chance, 0.3f, 0.5f},
             {c.strikes},
             {5, 80},
             {}});
    const AbilityInstance instance = Cast(kHerald + float2(4.0f, 0.0f), kSeed);
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_FLOAT_EQ(m_battle.Get<EnergyComp>(hero).point, c.expected);

    const std::vector<Entity> zones = m_battle.All<SummonTag>();
    ASSERT_EQ(zones.size(), 1u);
    // The rectangle is 3 long, so its centre lies 1.5 ahead of the caster, however far away the
    // aim point is.
    ExpectAt(m_battle.Get<Ecs::Translation>(zones[0]).Value.xy(), kHerald + float2(1.5f, 0.0f), "zone");
    // Heading 0 points up and angles grow counter-clockwise, so an aim along +x is −90.
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(zones[0]).Value, -90.0f);
    // Three strikes at 0.5 s give 1.5 s; a count of 0 gives a duration of 0.
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(zones[0]).duration, 0.5f * float(c.strikes));
    EXPECT_FALSE(m_battle.Get<SummonData>(zones[0]).destroyOnHit);
    ExpectStrike(OnlyRecord(zones[0]), {0.5f, 1.5f}, 0.5f, 0, true);

    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, 5);
    // The effect sits on the caster, not at the zone's centre.
    ExpectAt(effects[0].point, kHerald, "effect");
    EXPECT_FLOAT_EQ(effects[0].eulerAngle, -90.0f);
    EXPECT_EQ(effects[0].color, float4(0.0f, 0.0f, 0.0f, 0.0f));
}

// The refund is 0.3 × 100 = 30: 10 becomes 40, and 90 stops at 100 instead of 120. A threshold
// equal to the draw refunds nothing because the comparison is strict. A chance of 1 always
// refunds, as NextFloat() stays below 1.
INSTANTIATE_TEST_SUITE_P(RectangleZones, ADevilHeraldZoneTest,
                         ::testing::Values(RefundCase{"Refunded", 1e-4f, true, 10.0f, 40.0f, 3},
                                           RefundCase{"RefundCapped", 1e-4f, true, 90.0f, 100.0f, 3},
                                           RefundCase{"ChanceEqualToTheDraw", 0.0f, true, 10.0f, 10.0f, 3},
                                           RefundCase{"NoChance", 0.0f, false, 10.0f, 10.0f, 3},
                                           RefundCase{"NoStrikesNoFixedLife", 1.0f, false, 10.0f, 40.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two arms strike round m, fp6 / 2 ahead, while their Area domains stand on the caster, each turned
// as its arm, a quarter turn apart, and each ending with its own arm's zone.
TEST_F(RectangleZonesTest, TheDarkKnightsCrossStrikesAheadWithItsDomainsOnTheCaster) {
    const Entity hero = Herald();
    // fp3 is the life 1.2, fp4 the interval 0.4, fp5 and fp6 the width 1 and length 4, and ip0 the
    // buff 8 that the strikes carry.
    Setting(2, T::DarkKnight_FinalSkill, {{0.5f, 2.0f, 3.0f, 1.2f, 0.4f, 1.0f, 4.0f}, {8}, {80}, {}});
    const AbilityInstance instance = Cast(kHerald + float2(0.0f, 4.0f));
    EXPECT_TRUE(instance.finishAbility);
    const std::vector<Entity> zones = m_battle.All<SummonTag>();
    ASSERT_EQ(zones.size(), 2u);
    std::vector<float> zoneHeadings;
    for (const Entity zone : zones) {
        ExpectAt(m_battle.Get<Ecs::Translation>(zone).Value.xy(), kHerald + float2(0.0f, 2.0f), "arm");
        zoneHeadings.push_back(m_battle.Get<EulerAngle2D>(zone).Value);
        EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(zone).duration, 1.2f);
        EXPECT_EQ(m_battle.Get<OwnerComp>(zone).owner, hero);
        ExpectStrike(OnlyRecord(zone), {0.5f, 2.0f}, 0.4f, 8, false);
    }
    // The world's listing order does not say which arm comes first, so only the size of the angle
    // between them is checked.
    EXPECT_NEAR(std::abs(zoneHeadings[0] - zoneHeadings[1]), 90.0f, 1e-4f);

    const std::vector<Entity> requests = m_battle.All<SpawnDomainEvent>();
    ASSERT_EQ(requests.size(), 2u);
    std::vector<Entity> dependencies;
    for (const Entity e : requests) {
        const SpawnDomainEvent domain = m_battle.Get<SpawnDomainEvent>(e);
        EXPECT_EQ(domain.domainType, uint8_t(EDomainType::Area));
        EXPECT_EQ(domain.elementType, 1);
        EXPECT_TRUE(domain.isFriend);
        EXPECT_FALSE(domain.isFixedTime);
        EXPECT_FALSE(domain.isFollowEntity);
        ExpectAt(domain.point, kHerald, "domain on the caster");
        EXPECT_FALSE(domain.effectShape.isCircle);
        // Unlike the strike's {0.5, 2}, the domain is enlarged by the caster's area power: × (1 +
        // 0.5) gives {0.75, 3}.
        EXPECT_EQ(domain.effectShape.float2Params, float2(0.75f, 3.0f));
        // ASSERT stops the test here, before the next check reads a component of the zone.
        ASSERT_TRUE(m_battle.Em().Exists(domain.dependency));
        EXPECT_FLOAT_EQ(domain.eulerAngle, m_battle.Get<EulerAngle2D>(domain.dependency).Value)
            << "turned as the arm it depends on";
        dependencies.push_back(domain.dependency);
    }
    // Two domains tied to the same arm would pass the checks in the loop, so the dependencies are
    // compared as well.
    EXPECT_NE(dependencies[0], dependencies[1]);
    std::vector<float> domainHeadings;
    for (const Entity e : requests)
        domainHeadings.push_back(m_battle.Get<SpawnDomainEvent>(e).eulerAngle);
    // Sorted, so that the two headings can be checked whichever request is listed first.
    std::sort(domainHeadings.begin(), domainHeadings.end());
    EXPECT_NEAR(domainHeadings[0], 0.0f, 1e-4f) << "the aim, upward";
    EXPECT_NEAR(domainHeadings[1], 90.0f, 1e-4f) << "a quarter turn counter-clockwise";
}

}  // namespace
