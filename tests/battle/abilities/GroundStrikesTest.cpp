#include "battle/abilities/GroundStrikes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/combat/DurativeSystem.h"
#include "battle/combat/SummonSystem.h"
#include "tests/battle/abilities/ProjectileHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr int32_t kZoneKey = 50;
constexpr int32_t kMarkerEffect = 51;

// The rock warrior's zones on template 50 of the player's side, in a battle whose summons age and end and
// whose durative actions strike.
class GroundStrikesTest : public ProjectileHarnessOf<SummonSystem, DurativeSystem> {
protected:
    GroundStrikesTest() { Template<FriendForcesTag>(kZoneKey); }

    Entity Warrior(float summonDurationPower) {
        const Entity warrior = Caster({0.0f, -6.0f});
        PropertyComp property = m_battle.Get<PropertyComp>(warrior);
        property.finalProperty.summonDurationPower = summonDurationPower;
        m_battle.Em().SetComponent(warrior, property);
        return warrior;
    }
    // fp: ability ratio 0, effect rate 1, element rate 0, radius 1, distance fp4, delay fp5.
    const AbilitySetting& Strike(float distance, float delay, int32_t marker = kMarkerEffect) {
        return Setting(50, T::RockWarrior_BasicAttack,
                       {{0.0f, 1.0f, 0.0f, 1.0f, distance, delay}, {}, {kZoneKey, marker}, {}});
    }
};

struct SpotCase {
    const char* name;
    float2 aimPos;
    float2 spot;
    int32_t marker;
};

class ASpotTest : public GroundStrikesTest, public ::testing::WithParamInterface<SpotCase> {};

// The zone stands fp4 along the aim (to the caster's right for an aim at the caster), keeps the template's
// heading and side, lives (fp5 + 0.1) × 1.5 and strikes once its delay fp5 is over; a burst mark of the
// caster's side and property stands on the spot at once; the untinted marker lasts the delay.
TEST_P(ASpotTest, PlacesTheZoneTheBurstAndTheMarkerOnTheSpot) {
    const SpotCase& c = GetParam();
    const Entity warrior = Warrior(0.5f);
    const AbilitySetting& setting = Strike(2.0f, 0.3f, c.marker);
    EXPECT_TRUE(Cast(c.aimPos).finishAbility);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
    const Entity zone = OnlySpawned();
    EXPECT_NEAR(Where(zone).x, c.spot.x, 1e-5f);
    EXPECT_NEAR(Where(zone).y, c.spot.y, 1e-5f);
    EXPECT_EQ(m_battle.Get<EulerAngle2D>(zone).Value, 33.0f) << "no heading written";
    EXPECT_FALSE(m_battle.Em().HasComponent<SimpleMovementComp>(zone));
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(zone).Value, kTemplateColour);
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(zone));
    EXPECT_EQ(m_battle.Get<OwnerComp>(zone).owner, warrior);
    EXPECT_EQ(m_battle.Get<IdentityComp>(zone).prefabId, kZoneKey);
    const SummonData summon = m_battle.Get<SummonData>(zone);
    EXPECT_FLOAT_EQ(summon.duration, 0.4f * 1.5f);
    EXPECT_FALSE(summon.destroyOnHit);
    const std::vector<DurativeActionData> actions = Actions(zone);
    ASSERT_EQ(actions.size(), 1u);
    const DurativeActionData& strike = actions[0];
    EXPECT_EQ(strike.stopMode, uint8_t(EDurativeStopMode::Resident));
    EXPECT_EQ(strike.duration, 0.0f);
    EXPECT_FLOAT_EQ(strike.delay, 0.3f);
    EXPECT_TRUE(strike.once);
    EXPECT_FLOAT_EQ(strike.interval, 0.05f);
    EXPECT_EQ(strike.chanceToDo, -1.0f);
    EXPECT_FALSE(strike.detectOnly);
    EXPECT_EQ(strike.srcData.id, setting.id);
    EXPECT_EQ(strike.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(strike.actionData.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_EQ(strike.actionData.effectShape.float2Params, float2(1.0f, 0.0f));
    ExpectEffectValue(strike.actionData.effectValue, EffectValue(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(strike.actionData.elementType, 1);

    const std::vector<Entity> bursts = m_battle.All<BurstLinkageTag>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(Where(bursts[0]).x, c.spot.x, 1e-5f);
    EXPECT_NEAR(Where(bursts[0]).y, c.spot.y, 1e-5f);
    EXPECT_EQ(m_battle.Get<OwnerComp>(bursts[0]).owner, warrior);
    EXPECT_EQ(m_battle.Get<IdentityComp>(bursts[0]).prefabId, -2);
    EXPECT_EQ(m_battle.Get<IdentityComp>(bursts[0]).srcData.id, setting.id);
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(bursts[0]));
    const PropertyComp property = m_battle.Get<PropertyComp>(bursts[0]);
    EXPECT_FALSE(property.rawPropertyRef.IsCreated());
    EXPECT_EQ(property.finalProperty.attackDamage, 10.0f);
    EXPECT_EQ(property.finalProperty.elementType, 1);

    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), c.marker == 0 ? 0u : 1u);
    if (c.marker != 0) {
        EXPECT_EQ(effects[0].id, kMarkerEffect);
        EXPECT_NEAR(effects[0].point.x, c.spot.x, 1e-5f);
        EXPECT_NEAR(effects[0].point.y, c.spot.y, 1e-5f);
        EXPECT_EQ(effects[0].eulerAngle, 0.0f);
        EXPECT_EQ(effects[0].color, Ecs::Math::float4());
        EXPECT_EQ(effects[0].recycleType, uint8_t(EEffectRecycleType::Duration));
        EXPECT_FLOAT_EQ(effects[0].duration, 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ASpotTest,
    ::testing::Values(SpotCase{"AlongTheAim", {3.0f, -2.0f}, {1.2f, -4.4f}, kMarkerEffect},
                      SpotCase{"AimAtTheCaster", {0.0f, -6.0f}, {2.0f, -6.0f}, kMarkerEffect},
                      SpotCase{"NoMarker", {3.0f, -2.0f}, {1.2f, -4.4f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Frame by frame: nobody is struck before the delay ends; then each enemy inside once, also one that walks
// in during the zone's last 0.1 s; one that left before the delay ended is not; the zone ends 0.1 s after
// its delay.
TEST_F(GroundStrikesTest, TheZoneStrikesOnceItsDelayIsOverUntilItEnds) {
    Warrior(0.0f);
    // The spot (0, -4), delay 0.25, so the zone lives 0.35 s.
    Strike(2.0f, 0.25f);
    const Entity stays = Target({0.0f, -4.0f});
    const Entity leaves = Target({0.5f, -4.0f});
    const Entity arrives = Target({3.0f, -4.0f});
    Cast({0.0f, 0.0f});
    const Entity zone = OnlySpawned();
    int struck = -1, ending = -1, frames = 0, hits[3] = {0, 0, 0};
    for (; m_battle.Em().Exists(zone) && frames < 12; ++frames) {
        m_battle.Step();
        if (frames == 0)
            m_battle.Em().SetComponent(leaves, Ecs::Translation{{float2(3.0f, -6.0f), 0.0f}});
        if (struck < 0 && m_battle.Life(stays) < 100.0f) {
            struck = frames;
            m_battle.Em().SetComponent(arrives, Ecs::Translation{{float2(0.8f, -4.0f), 0.0f}});
        }
        if (ending < 0 && m_battle.Em().Exists(zone) && m_battle.Get<SummonData>(zone).waitForDestroy)
            ending = frames;
        hits[0] += Damages(stays);
        hits[1] += Damages(leaves);
        hits[2] += Damages(arrives);
    }
    m_battle.Step();
    hits[0] += Damages(stays);
    hits[2] += Damages(arrives);
    EXPECT_EQ(struck, 3)
        << "the delay is counted down in three frames of 0.1 s, the strike waits for the next";
    EXPECT_EQ(hits[0], 1);
    EXPECT_EQ(hits[1], 0);
    EXPECT_EQ(hits[2], 1);
    EXPECT_EQ(ending, struck + 1) << "0.35 s of life";
}

}  // namespace
