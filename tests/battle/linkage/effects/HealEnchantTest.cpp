#include "battle/linkage/effects/HealEnchant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/world/ECSUtility.h"
#include "tests/battle/linkage/LinkageUpdaterHarness.h"

namespace {

using Ecs::Math::float4;
using T = ELinkageEffectType;

constexpr int32_t kShot = 40;
constexpr uint32_t kSeed = 987654321u;  // the friends' walk meets the owner

class HealEnchantTest : public LinkageUpdaterHarness {
protected:
    // f0, f1 the hit; every 1 second shots at speed 3 heal (0.4, 0.5) with effect 91, with `area` also
    // striking (0.6, 0.7) in 1.5 with effect 92; i0 friends.
    static Params Volley(int friends, bool area = false, float speed = 3.0f, float effectRate = 0.1f) {
        return {{effectRate, 0.2f, 1.0f, speed, 0.4f, 0.5f, 0.6f, 0.7f, 1.5f},
                {friends},
                {kShot, 91, 92},
                {area}};
    }
    // The owner, `friends` more units of the player's side, a passing summon at (1, 1) and its firing.
    void Fire(int friends, const std::vector<Params>& levels, int level = 0) {
        Template(kShot);
        Owner();
        for (int k = 0; k < friends; ++k)
            Friend({-3.0f + 1.5f * float(k), 3.0f});
        Trigger({1.0f, 1.0f});
        m_battle.Em().AddBuffer<EnchantBuffer>(m_trigger);
        Domain({1.0f, 1.0f});
        Setting(int32_t(T::HealEnchant3), levels);
        Data(kSeed);
        m_level = level;
    }
    void Pass() {
        Linkage(m_level, ELinkageTriggerType::Through);
        Play();
    }
    int m_level = 0;
};

struct VolleyCase {
    const char* name;
    int friends;  // besides the owner
    int i0;
    bool area;
    bool emptyTable;
    size_t shots;
    bool passesOwner;  // the friends' walk meets the owner in the table
};
class HealEnchantVolleyTest : public HealEnchantTest, public ::testing::WithParamInterface<VolleyCase> {};

// The first volley leaves on the first tick: the owner first, then min(i0, table) friends from the drawn
// start index on, the owner passed over; each shot curves from the summon toward its unit and heals it on
// arrival. The next volley is due f2 later, whether or not any shot left.
TEST_P(HealEnchantVolleyTest, SendsOneVolleyPerInterval) {
    const VolleyCase& c = GetParam();
    Fire(c.friends, {Volley(c.i0, c.area)});
    if (c.emptyTable)
        m_data.validFriendTargets = {};
    Pass();
    const Entity updater = TheUpdater();
    const auto comp = m_battle.Get<LinkageEffectUpdateComp>(updater);
    EXPECT_EQ(comp.trigger, m_trigger);
    EXPECT_EQ(comp.linkageLevel, 0);
    EXPECT_EQ(m_battle.Get<OwnerComp>(updater).owner, m_owner);
    EXPECT_FALSE(m_battle.Em().HasComponent<EntityStorageBuffer>(updater));

    // What the tick draws: the start index, then one heading per shot.
    Ecs::Math::Random random = m_data.random;
    std::vector<Entity> targets;
    bool passedOwner = false;
    if (c.shots > 0) {
        const auto& table = m_data.validFriendTargets;
        const int start = random.NextInt(table.Length());
        targets.push_back(m_owner);
        for (int step = 0; targets.size() < c.shots; ++step) {
            const Entity unit = table[(start + step) % table.Length()].entity;
            if (unit != m_owner)
                targets.push_back(unit);
            else
                passedOwner = true;
        }
    }
    EXPECT_EQ(passedOwner, c.passesOwner);
    Tick(updater);
    Play();
    const auto shots = All<CurveLockTraceComp>();
    ASSERT_EQ(shots.size(), c.shots);
    for (size_t k = 0; k < shots.size(); ++k) {
        SCOPED_TRACE(k);
        const Entity shot = shots[k];
        const float2 d = RandomDirection(random);
        const auto trace = m_battle.Get<CurveLockTraceComp>(shot);
        EXPECT_EQ(trace.target, targets[k]);
        EXPECT_EQ(trace.moveSpeed, 3.0f);
        EXPECT_EQ(trace.rotateSpeed, 4.0f);
        EXPECT_EQ(m_battle.Get<SimpleMovementComp>(shot).velocity, 3.0f * d);
        EXPECT_EQ(m_battle.Get<EulerAngle2D>(shot).Value, ECSUtility::VectorToRadians(d) * 57.29578f);
        EXPECT_EQ(m_battle.Get<Ecs::Translation>(shot).Value, Ecs::Math::float3(1.0f, 1.0f, 0.0f));
        EXPECT_EQ(m_battle.Get<SummonData>(shot).duration, 0.0f);
        EXPECT_EQ(m_battle.Get<OwnerComp>(shot).owner, m_owner);
        EXPECT_EQ(m_battle.Get<IdentityComp>(shot).prefabId, kShot);
        EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, float4(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(shot));
        const auto arrival = m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(shot);
        ASSERT_EQ(arrival.Length(), 1);
        const ActionData& heal = arrival[0].traceActionData.actionData;
        EXPECT_EQ(heal.targetType, uint8_t(ActionData::ETargetType::EventTarget));
        EXPECT_EQ(heal.type, uint8_t(ActionData::EActionType::Heal));
        EXPECT_EQ(heal.effectValue.effectRate, 0.4f);
        EXPECT_EQ(heal.effectValue.elementRate, 0.5f);
        EXPECT_EQ(heal.effectId, 91);
        EXPECT_EQ(heal.elementType, uint8_t(EElementType::Fire));
        ASSERT_EQ(m_battle.Em().HasComponent<DamageWhenNoInjectAfterTraceComp>(shot), c.area);
        if (c.area) {
            const auto area = m_battle.Get<DamageWhenNoInjectAfterTraceComp>(shot);
            EXPECT_EQ(area.effectShape.float2Params.x, 1.5f);
            EXPECT_EQ(area.effectValue.elementRate, 0.7f);
            EXPECT_EQ(area.effectId, 92);
        }
    }
    EXPECT_EQ(m_battle.Get<LinkageEffectUpdateComp>(updater).tempFloat4Params.z, 1.0f);
    Tick(updater);
    Play();
    EXPECT_EQ(All<CurveLockTraceComp>().size(), c.shots);
}

INSTANTIATE_TEST_SUITE_P(Volleys, HealEnchantVolleyTest,
                         ::testing::Values(VolleyCase{"TwoOfFourFriends", 4, 2, true, false, 3, true},
                                           VolleyCase{"OwnerAlone", 0, 3, false, false, 1, false},
                                           VolleyCase{"EmptyTable", 2, 2, false, true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The enchant takes the firing level's parameters, the volleys the first set; the updater completes on the
// first tick after the summon is gone and is removed on the next.
TEST_F(HealEnchantTest, EnchantsAtTheFiringLevelAndVolleysAtTheFirst) {
    Fire(1, {Volley(1), Volley(1, false, 5.0f, 0.5f), Volley(1, false, 7.0f, 0.9f)}, 2);
    Pass();
    const auto enchants = m_battle.Em().GetBuffer<EnchantBuffer>(m_trigger);
    ASSERT_EQ(enchants.Length(), 1);
    EXPECT_EQ(enchants[0].enchantData.actionData.effectValue.effectRate, 0.9f);
    EXPECT_EQ(enchants[0].enchantData.triggerType, uint8_t(EnchantData::ETriggerType::Hit));
    const Entity updater = TheUpdater();
    Tick(updater);
    Play();
    const auto shots = All<CurveLockTraceComp>();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(m_battle.Get<CurveLockTraceComp>(shots[0]).moveSpeed, 3.0f);

    m_battle.Em().DestroyEntity(m_trigger);
    Tick(updater);
    Play();
    EXPECT_TRUE(m_battle.Get<LinkageEffectUpdateComp>(updater).isCompleted);
    EXPECT_EQ(All<CurveLockTraceComp>().size(), 2u);
    Tick(updater);
    Play();
    EXPECT_FALSE(m_battle.Em().Exists(updater));
}

}  // namespace
