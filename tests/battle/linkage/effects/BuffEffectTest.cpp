/*
 * Fires the buff-granting variants through the linkage dispatch in one fixed scene and reads back
 * what a firing leaves: buffs, updaters and couriers. A table-driven test checks who receives what
 * for each variant, and the tests after it read the values carried by the owner's buff and by the
 * couriers. Fire() lays out the scene and fires once, filling the friend members that the
 * table-driven test compares against, so it has to run first. No courier lands in these tests;
 * what one would deliver is read from its payload.
 */
#include "battle/linkage/effects/BuffEffect.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

using L = ELinkageEffectType;

constexpr int32_t kCourier = 50;
constexpr int32_t kArrival = 8;

// What a firing leaves, by variant.
struct FiringCase {
    L id;
    // True adds exactly one updater whose watched entity is the owner.
    bool ownerUpdater;
    int spreadUpdaters;  // friends the trigger touches that get an updater of their own
    bool spread;         // those friends get the buff at once
    int couriers;        // one per friend in the domain
    // Picks the courier's payload: true for an action buffer, false for the component that brings
    // a buff and an updater. With no couriers it is not checked.
    bool actionPayload;
};

// The TEST_F cases share this fixture with the TEST_P one but have no parameter, so they must not
// call GetParam().
class BuffEffectTest : public BuffWatcherHarness, public ::testing::WithParamInterface<FiringCase> {
protected:
    // Two friends touched by the trigger, one more only inside the domain, one outside both. The couriers'
    // template sits at p0 for the courier families and p1 for the others, so both name it.
    void Fire(L id) {
        // f0 to f5 are all different, so a value read back tells which parameter it came from: a
        // speed of 1 is f0, 3 is f2 and 6 is f5.
        Scene(id, {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}, {kBuff}, {kCourier, kCourier, kArrival}, {}});
        // Scene() gives the trigger radius 3 and the domain radius 4, both around the origin.
        // These two stand about 1 and 1.4 away, the next at 3.7 falls between the radii, and the
        // last at 9 is beyond both.
        m_near = {Friend({1.0f, 0.0f}), Friend({-1.0f, 1.0f})};
        m_domainOnly = Friend({3.7f, 0.0f});
        m_away = Friend({9.0f, 0.0f});
        // Must precede the firing: with its buff unregistered, an effect grants nothing and makes
        // no updater, as the last test shows.
        Buff(kBuff);
        Template(kCourier);
        FireLinkage();
    }
    bool HoldsBuff(Entity unit) { return !Buffs(unit).empty(); }

    std::vector<Entity> m_near;
    Entity m_domainOnly;
    Entity m_away;
};

TEST_P(BuffEffectTest, GrantsTheOwnerAndReachesFriendsByVariant) {
    const FiringCase& c = GetParam();
    Fire(c.id);
    // Stops the test here if the owner has no buff, since the next lines index the first one.
    ASSERT_TRUE(HoldsBuff(m_owner));
    EXPECT_EQ(Buffs(m_owner)[0].buffSrc, m_owner);
    EXPECT_EQ(Buffs(m_owner)[0].srcData.id, int32_t(c.id));
    for (const Entity friendUnit : m_near) {
        EXPECT_EQ(HoldsBuff(friendUnit), c.spread);
        if (c.spread) {
            // A friend reached by the spread is the source of its own buff; the owner is not.
            EXPECT_EQ(Buffs(friendUnit)[0].buffSrc, friendUnit);
        }
    }
    // Holds for the courier variants as well: this friend has a courier on its way, but nothing
    // has arrived in the frame of the firing.
    EXPECT_FALSE(HoldsBuff(m_domainOnly));
    EXPECT_FALSE(HoldsBuff(m_away));

    int ownerUpdaters = 0;
    int friendUpdaters = 0;
    for (const Entity updater : Updaters()) {
        const Entity watched = Watched(updater);
        // An updater belongs to the unit it watches, so one made for a friend is owned by that
        // friend and not by the unit that fired.
        EXPECT_EQ(m_battle.Get<OwnerComp>(updater).owner, watched);
        EXPECT_EQ(m_battle.Get<LinkageEffectUpdateComp>(updater).linkageLevel, 0);
        (watched == m_owner ? ownerUpdaters : friendUpdaters) += 1;
    }
    EXPECT_EQ(ownerUpdaters, c.ownerUpdater ? 1 : 0);
    EXPECT_EQ(friendUpdaters, c.spreadUpdaters);

    const std::vector<Entity> couriers = All<CurveLockTraceComp>();
    ASSERT_EQ(int(couriers.size()), c.couriers);
    for (const Entity courier : couriers) {
        // The owner stands inside the domain too, yet no courier flies to it; it already got the
        // buff directly.
        EXPECT_NE(m_battle.Get<CurveLockTraceComp>(courier).target, m_owner);
        // A courier carries exactly one of the two payloads, hence the opposite expectations.
        EXPECT_EQ(m_battle.Em().HasComponent<ActionAfterLockTraceBuffer>(courier), c.actionPayload);
        EXPECT_EQ(
            m_battle.Em().HasComponent<AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp>(courier),
            !c.actionPayload);
    }
}

// Counts follow from the scene: 2 spread updaters are the two friends in the trigger, 3 couriers
// are those two plus the one only in the domain. Among rows with couriers, actionPayload is true
// exactly where the owner gets no updater. DarkSublime3 spreads the buff without giving the
// friends updaters.
INSTANTIATE_TEST_SUITE_P(Variants, BuffEffectTest,
                         ::testing::Values(FiringCase{L::DefendOfWater1, false, 0, false, 0, false},
                                           FiringCase{L::DefendOfWater3, false, 0, false, 3, true},
                                           FiringCase{L::DefendOfWater5, true, 0, false, 3, false},
                                           FiringCase{L::OmenOfLight1, false, 0, false, 0, false},
                                           FiringCase{L::OmenOfLight3, false, 0, false, 3, true},
                                           FiringCase{L::OmenOfLight5, true, 0, false, 3, false},
                                           FiringCase{L::ToughGuard1, false, 0, false, 0, false},
                                           FiringCase{L::ToughGuard3, false, 0, false, 3, true},
                                           FiringCase{L::ToughGuard5, true, 0, false, 3, false},
                                           FiringCase{L::BladeOfStorm1, true, 0, false, 0, false},
                                           FiringCase{L::BladeOfStorm3, true, 0, false, 0, false},
                                           FiringCase{L::BladeOfStorm5, true, 0, false, 3, false},
                                           FiringCase{L::BreathOfWaterMoon1, false, 0, false, 0, false},
                                           FiringCase{L::BreathOfWaterMoon3, true, 0, false, 0, false},
                                           FiringCase{L::BreathOfWaterMoon5, true, 2, true, 0, false},
                                           FiringCase{L::DarkSublime1, false, 0, false, 0, false},
                                           FiringCase{L::DarkSublime3, false, 0, true, 0, false},
                                           FiringCase{L::DarkSublime5, true, 2, true, 0, false},
                                           FiringCase{L::ShadowOfViolent1, true, 0, false, 0, false},
                                           FiringCase{L::ShadowOfViolent3, true, 2, true, 0, false},
                                           FiringCase{L::ShadowOfViolent5, true, 2, true, 0, false},
                                           FiringCase{L::StormOfStrikeBack1, true, 0, false, 0, false},
                                           FiringCase{L::StormOfStrikeBack3, true, 0, false, 3, false},
                                           FiringCase{L::StormOfStrikeBack5, true, 0, false, 3, false}),
                         [](const auto& info) { return "Id" + std::to_string(int(info.param.id)); });

// The one family with the full form: the owner's instance and both payloads carry f0, f1 and the element.
TEST_F(BuffEffectTest, DefendOfWaterCarriesItsEffectValueToEveryRecipient) {
    Fire(L::DefendOfWater3);
    const BuffInstance owned = Buffs(m_owner)[0];
    EXPECT_EQ(owned.effectValue.effectRate, 1.0f);
    EXPECT_EQ(owned.effectValue.elementRate, 2.0f);
    EXPECT_EQ(owned.elementType, uint8_t(EElementType::Fire));
    EXPECT_EQ(owned.property.attackDamage, 10.0f);  // the firing property's snapshot
    const ActionData action = m_battle.Em()
                                  .GetBuffer<ActionAfterLockTraceBuffer>(All<CurveLockTraceComp>()[0])[0]
                                  .traceActionData.actionData;
    EXPECT_EQ(action.targetType, uint8_t(ActionData::ETargetType::EventTarget));
    EXPECT_EQ(action.type, uint8_t(ActionData::EActionType::Buff));
    EXPECT_EQ(action.buffId, kBuff);
    EXPECT_EQ(action.effectValue.elementRate, 2.0f);
    EXPECT_EQ(action.elementType, uint8_t(EElementType::Fire));
    EXPECT_EQ(action.effectId, kCourier);  // p1 of this family
    EXPECT_EQ(m_battle.Get<CurveLockTraceComp>(All<CurveLockTraceComp>()[0]).moveSpeed, 3.0f);  // f2
}

TEST_F(BuffEffectTest, PlainFamiliesSendTheBareBuff) {
    Fire(L::OmenOfLight3);
    const BuffInstance owned = Buffs(m_owner)[0];
    // The scene still holds f0 = 1 and f1 = 2, so the zeros show that this family does not read
    // them as effect rates.
    EXPECT_EQ(owned.effectValue.elementRate, 0.0f);
    EXPECT_EQ(owned.elementType, 0);
    const Entity courier = All<CurveLockTraceComp>()[0];
    const ActionData action =
        m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(courier)[0].traceActionData.actionData;
    EXPECT_EQ(action.buffId, kBuff);
    EXPECT_EQ(action.effectValue.elementRate, 0.0f);
    EXPECT_EQ(action.elementType, 0);
    EXPECT_EQ(m_battle.Get<CurveLockTraceComp>(courier).moveSpeed, 1.0f);  // f0
}

TEST_F(BuffEffectTest, TheFullFormCarriesItsValueOnArrival) {
    Fire(L::DefendOfWater5);
    const auto arrival =
        m_battle.Get<AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp>(All<CurveLockTraceComp>()[0]);
    // The full form: the value travels with the courier, so effectRate is f0 = 1.
    EXPECT_FALSE(arrival.simpleBuff);
    EXPECT_EQ(arrival.effectValue.effectRate, 1.0f);
    EXPECT_EQ(arrival.effectId, kCourier);
    // The courier also carries the updater's component, already marked with the effect that sent
    // it.
    EXPECT_EQ(arrival.updateComp.linkageId, int32_t(L::DefendOfWater5));
}

TEST_F(BuffEffectTest, ThePlainFormArrivesBare) {
    Fire(L::StormOfStrikeBack3);
    const Entity courier = All<CurveLockTraceComp>()[0];
    const auto arrival = m_battle.Get<AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp>(courier);
    EXPECT_TRUE(arrival.simpleBuff);
    EXPECT_EQ(arrival.buffId, kBuff);
    EXPECT_EQ(arrival.effectId, kArrival);  // p2
    // Stays 0 although f0 is 1: the plain form carries no value.
    EXPECT_EQ(arrival.effectValue.effectRate, 0.0f);
    EXPECT_EQ(m_battle.Get<CurveLockTraceComp>(courier).moveSpeed, 6.0f);  // f5
}

// A refresh of the owner's instance makes no second updater; the couriers fly all the same.
TEST_F(BuffEffectTest, ARefreshMakesNoUpdaterButStillSendsCouriers) {
    Fire(L::DefendOfWater5);
    ASSERT_EQ(Updaters().size(), 1u);
    // Only the effect is fired again. Calling Fire() would lay out the scene a second time and add
    // more friends, which would change the courier count.
    FireLinkage();
    EXPECT_EQ(Buffs(m_owner).size(), 1u);
    EXPECT_EQ(Updaters().size(), 1u);
    // Three from each firing; the first three are still in flight.
    EXPECT_EQ(All<CurveLockTraceComp>().size(), 6u);
}

TEST_F(BuffEffectTest, AnUnknownBuffGrantsNothingAndWatchesNothing) {
    // Buff 31 is never registered. In the table this variant gives updaters to the owner and to
    // the friends it touches, so an updater made without a buff would show up here.
    Scene(L::ShadowOfViolent3, {{}, {31}, {}, {}});
    Friend({1.0f, 0.0f});
    FireLinkage();
    EXPECT_TRUE(Buffs(m_owner).empty());
    EXPECT_TRUE(Updaters().empty());
    // One error for the whole firing, even though the friend beside the trigger would have been a
    // recipient too.
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_log->Contains("buff 31"));
}

}  // namespace
