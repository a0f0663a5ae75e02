/*
 * Checks the blast of the three MeteoriteImpact variants and the burning zone that variant 5 alone
 * leaves behind. Fire builds the scene, runs the linkage and plays back its commands, after which
 * the tests read the events and spawned entities. Enemies have to be placed before Fire, because
 * the blast is resolved inside it. The last test repeats the steps without the zone template to
 * cover the failing spawn.
 */
#include "battle/linkage/effects/MeteoriteImpact.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/battle/linkage/LinkageHarness.h"

namespace {

using Ecs::Math::float4;

// f0 effect rate, f1 element rate, f2 blast radius, f3 zone life, f4 zone radius, f5 and f6 zone rates,
// f7 zone interval; p0 blast effect, p1 zone template.
const LinkageHarness::Params kParams{{1.0f, 0.5f, 2.0f, 4.0f, 2.0f, 0.3f, 0.2f, 0.5f}, {}, {77, 90}, {}};

class MeteoriteImpactTest : public LinkageHarness {
protected:
    void Fire(ELinkageEffectType id) {
        Owner({0.0f, -4.0f});
        Trigger({1.0f, 1.0f});
        Domain({0.0f, 0.0f});
        // Registers the template that p1 names. Variant 5 cannot build its zone without it.
        Template(90);
        Setting(int32_t(id), {kParams});
        // Raises the domain radius from 2 to 2 * (1 + 0.5) = 3. The zone's own strike radius stays
        // at 2.
        m_property.finalProperty.linkageAreaScalePower = 0.5f;
        // Doubles the zone's life: 4 * (1 + 1) = 8 seconds.
        m_property.finalProperty.summonDurationPower = 1.0f;
        Data();
        Linkage();
        Play();
    }
};

struct BlastCase {
    const char* name;
    ELinkageEffectType id;
    // Whether an enemy stands within the blast; one out of range is present in either case.
    bool withEnemy;
};
class MeteoriteBlastTest : public MeteoriteImpactTest, public ::testing::WithParamInterface<BlastCase> {};

// Without a unit on the other side the blast draws nothing and its effect still shows.
TEST_P(MeteoriteBlastTest, StrikesAroundTheTriggerAndShowsItsEffect) {
    const BlastCase& c = GetParam();
    // One unit from the trigger at (1, 1), so inside the blast radius of 2. The empty entity of
    // the other cases is never compared.
    const Entity enemy = c.withEnemy ? Enemy({2.0f, 1.0f}) : Entity();
    // Four units from the trigger. It keeps the cases without a near enemy from passing merely
    // because the world holds no enemies.
    Enemy({5.0f, 1.0f});  // beyond the radius
    Fire(c.id);
    ASSERT_EQ(Count<LinkageTriggerEvent>(), 1);
    const auto damages = Events<DamageEvent>();
    ASSERT_EQ(damages.size(), c.withEnemy ? 1u : 0u);
    if (c.withEnemy) {
        EXPECT_EQ(damages[0].victim, enemy);
        // The hit is credited to the trigger entity, not to the owner.
        EXPECT_EQ(damages[0].murder, m_trigger);
        EXPECT_EQ(damages[0].srcData.id, int32_t(c.id));
    }
    const auto effects = Events<SpawnEffectEvent>();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, 77);
    EXPECT_EQ(effects[0].point, m_triggerPos);
    EXPECT_EQ(effects[0].color, float4(1.0f, 0.0f, 0.0f, 1.0f));
    // Zones are recognised by their action buffer, so variants 1 and 3 must leave no entity that
    // carries one.
    const bool leavesZone = c.id == ELinkageEffectType::MeteoriteImpact5;
    EXPECT_EQ(All<DurativeActionBuffer>().size(), leavesZone ? 1u : 0u);
    EXPECT_EQ(Count<SpawnDomainEvent>(), leavesZone ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, MeteoriteBlastTest,
    ::testing::Values(BlastCase{"OneAlone", ELinkageEffectType::MeteoriteImpact1, false},
                      BlastCase{"OneOnAnEnemy", ELinkageEffectType::MeteoriteImpact1, true},
                      BlastCase{"ThreeAlone", ELinkageEffectType::MeteoriteImpact3, false},
                      BlastCase{"ThreeOnAnEnemy", ELinkageEffectType::MeteoriteImpact3, true},
                      BlastCase{"FiveAlone", ELinkageEffectType::MeteoriteImpact5, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The zone damages with the radius as given; the domain it carries grows with the area power.
TEST_F(MeteoriteImpactTest, FiveLeavesABurningZoneCarryingAnAreaDomain) {
    // No enemy is placed, so the zone has to appear whether or not the blast hits anything.
    Fire(ELinkageEffectType::MeteoriteImpact5);
    const auto zones = All<DurativeActionBuffer>();
    ASSERT_EQ(zones.size(), 1u);
    const Entity zone = zones[0];
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(zone).Value, Ecs::Math::float3(m_triggerPos, 0.0f));
    // The life f3 of 4 after the duration power of 1.
    EXPECT_EQ(m_battle.Get<SummonData>(zone).duration, 8.0f);
    EXPECT_EQ(m_battle.Get<OwnerComp>(zone).owner, m_owner);
    EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(zone));
    const DurativeActionData burn = m_battle.Em().GetBuffer<DurativeActionBuffer>(zone)[0].durativeActionData;
    EXPECT_EQ(burn.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(burn.actionData.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_EQ(burn.actionData.effectShape.float2Params.x, 2.0f);
    // The zone uses its own rates, f5 and f6, and not the blast's 1.0 and 0.5.
    EXPECT_EQ(burn.actionData.effectValue.effectRate, 0.3f);
    EXPECT_EQ(burn.actionData.effectValue.elementRate, 0.2f);
    EXPECT_EQ(burn.actionData.elementType, uint8_t(EElementType::Fire));
    EXPECT_EQ(burn.interval, 0.5f);
    EXPECT_FALSE(burn.once);

    const SpawnDomainEvent domain = Events<SpawnDomainEvent>().at(0);
    EXPECT_EQ(domain.domainType, uint8_t(EDomainType::Area));
    EXPECT_EQ(domain.elementType, uint8_t(EElementType::Fire));
    EXPECT_TRUE(domain.isFriend);
    EXPECT_EQ(domain.point, m_triggerPos);
    EXPECT_TRUE(domain.effectShape.isCircle);
    // The same f4 of 2 that the strike uses, here grown by the area power of 0.5.
    EXPECT_EQ(domain.effectShape.float2Params.x, 3.0f);
    // The domain has no fixed time of its own and depends on the zone instead.
    EXPECT_FALSE(domain.isFixedTime);
    // The event must name the entity that exists after Play, as the domain is tied to it.
    EXPECT_EQ(domain.dependency, zone);
}

// A zone template missing from the map: the blast stands, no zone and no domain that would end at once.
TEST_F(MeteoriteImpactTest, FiveWithoutItsZoneTemplateRequestsNoDomain) {
    // The steps of Fire without Template(90) and the two powers, so the lookup of p1 fails.
    Owner({0.0f, -4.0f});
    Trigger({1.0f, 1.0f});
    Domain({0.0f, 0.0f});
    Setting(int32_t(ELinkageEffectType::MeteoriteImpact5), {kParams});
    Data();
    Linkage();
    Play();
    EXPECT_EQ(Count<SpawnEffectEvent>(), 1);
    EXPECT_EQ(Count<SpawnDomainEvent>(), 0);
    // The log has to name the missing id, so that a bad setting can be traced.
    EXPECT_TRUE(m_log->Contains("template 90"));
}

}  // namespace
