#include "battle/abilities/Guardians.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/world/MotionComponents.h"
#include "tests/battle/abilities/StoredEntityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr float2 kHood{0.0f, -6.0f};
constexpr int32_t kGuard = 601;

// Buff 601 (5 s) in radius 3 every fp2 = 1 s from a guardian (template 62) of 8 s, a cost of
// fp2 × `costRate` of current life, a prevention healing (2, 0, 0).
AbilityLevelParams Hood(float costRate) {
    return {{3.0f, 8.0f, 1.0f, 0.0f, costRate, 2.0f, 0.0f}, {kGuard}, {62}, {}};
}

// The guardian's aura is run by hand: a firing is the action's trigger flag and the guardian's record of
// the allies it buffed.
class GuardianTest : public StoredEntityHarness {
protected:
    GuardianTest() {
        const Entity guardian = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, PropertyComp, IdentityComp, OwnerComp, SummonData, SummonTag,
                               FriendForcesTag>());
        m_battle.Em().AddBuffer<DurativeActionBuffer>(guardian);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(guardian);
        m_templates.TryAdd(62, guardian);
        m_buffs.TryAdd(kGuard, m_store.Create<BuffSetting>([](Ecs::BlobBuilder&, BuffSetting& s) {
            s.id = kGuard;
            s.duration = 5.0f;
        }));
    }
    Entity Hooded(float costRate) {
        const Entity caster = StoringCaster(kHood);
        PropertyComp property = m_battle.Get<PropertyComp>(caster);
        property.finalProperty.summonDurationPower = 0.5f;
        m_battle.Em().SetComponent(caster, property);
        Setting(53, T::OldRedHood_FinalSkill, Hood(costRate));
        return caster;
    }
    Entity Summoned() {
        AbilityInstance instance = Spelling();
        Frame(instance, 0.1f);
        EXPECT_TRUE(instance.finishAbility);
        const std::vector<StorageData> stored = Mine();
        EXPECT_EQ(stored.size(), 1u);
        return stored.empty() ? Entity() : stored[0].entity;
    }
    // What the durative system leaves when the aura fires on `allies`: the trigger flag, a record of each
    // ally it buffs for the first time and the buff itself, `durationTimer` into it.
    void Fire(Entity guardian, std::vector<Entity> allies, float durationTimer = 1.5f) {
        auto actions = m_battle.Em().GetBuffer<DurativeActionBuffer>(guardian);
        actions[0].durativeActionData.isTrigger = true;
        for (const Entity ally : allies) {
            m_battle.Em().GetBuffer<EntityStorageBuffer>(guardian).Add(
                {StorageData{Source(m_setting.Value()), ally, uint8_t(EStorageDirectSrcType::DurativeBuff), 0,
                             uint8_t(EStorageUseType::StoreHitsEntity)}});
            BuffInstance buff;
            m_buffs.TryGetValue(kGuard, buff.settingRef);
            buff.isInited = true;
            buff.durationTimer = durationTimer;
            m_battle.Em().GetBuffer<BuffBuffer>(ally).Add({buff});
        }
    }
    void Idle() {
        AbilityInstance instance;
        Frame(instance, 0.0f);
    }
    std::vector<int> Marks(Entity guardian) {
        std::vector<int> marks;
        const auto stored = m_battle.Em().GetBuffer<EntityStorageBuffer>(guardian);
        for (int i = 0; i < stored.Length(); ++i)
            marks.push_back(stored[i].storageData.srcData.index);
        return marks;
    }
    Entity Ally(float2 pos, float life) {
        const Entity ally = Target<FriendForcesTag>(pos);
        m_battle.Em().SetComponent(ally, LifeStateComp{life, life});
        return ally;
    }
};

// The cast is instant: a guardian of 8 × 1.5 s following the caster, its aura buffing allies in radius 3
// once each, every second.
TEST_F(GuardianTest, SummonsAFollowingGuardian) {
    const Entity caster = Hooded(0.1f);
    const Entity guardian = Summoned();
    ASSERT_FALSE(guardian.IsNull());
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(guardian).Value.xy(), kHood);
    EXPECT_EQ(m_battle.Get<FollowComp>(guardian).entity, caster);
    EXPECT_EQ(m_battle.Get<OwnerComp>(guardian).owner, caster);
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(guardian).duration, 12.0f);
    const auto actions = m_battle.Em().GetBuffer<DurativeActionBuffer>(guardian);
    ASSERT_EQ(actions.Length(), 1);
    const DurativeActionData aura = actions[0].durativeActionData;
    EXPECT_TRUE(aura.once);
    EXPECT_EQ(aura.interval, 1.0f);
    EXPECT_EQ(aura.actionData.targetType, uint8_t(ActionData::ETargetType::Friend));
    EXPECT_EQ(aura.actionData.type, uint8_t(ActionData::EActionType::Buff));
    EXPECT_EQ(aura.actionData.buffId, kGuard);
    EXPECT_EQ(aura.actionData.effectShape.float2Params.x, 3.0f);
    EXPECT_EQ(Mine()[0].useType, uint8_t(EStorageUseType::CacheEntity));
}

// Each firing costs a buffed ally fp2 × fp4 of its current life, shields first: 100 of 1000 the first
// time, 90 the next. The first also grants the prevention, for what is left of the buff, and marks the
// ally's record; the next grants none.
TEST_F(GuardianTest, EachFiringCostsLifeAndTheFirstProtects) {
    const Entity caster = Hooded(0.1f);
    const Entity guardian = Summoned();
    const Entity ally = Ally(kHood + float2(1.0f, 0.0f), 1000.0f);
    m_battle.Em().GetBuffer<ShieldBuffer>(ally).Add({ShieldData{1, 0, 30.0f}});
    Fire(guardian, {ally});
    Idle();
    const std::vector<DamageEvent> costs = Records<DamageEvent>();
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0].murder, caster);
    EXPECT_EQ(costs[0].victim, ally);
    EXPECT_FLOAT_EQ(costs[0].rawLife, 1000.0f);
    EXPECT_FLOAT_EQ(costs[0].damage, 100.0f);
    EXPECT_FALSE(costs[0].isCrit || costs[0].isPrecise || costs[0].isBlocked);
    EXPECT_TRUE(costs[0].srcData.EqualTo(Source(m_setting.Value())));
    EXPECT_FLOAT_EQ(m_battle.Life(ally), 930.0f) << "the shield of 30 first";
    ASSERT_TRUE(m_battle.Em().HasComponent<AvoidDieComp>(ally));
    const AvoidDieComp prevention = m_battle.Get<AvoidDieComp>(ally);
    EXPECT_EQ(prevention.abilityId, 53);
    EXPECT_EQ(prevention.index, 0);
    EXPECT_EQ(prevention.srcEntity, caster);
    EXPECT_EQ(prevention.victimEntity, ally);
    EXPECT_FLOAT_EQ(prevention.healPoint, 20.0f);
    EXPECT_EQ(prevention.elementType, 1);
    EXPECT_FLOAT_EQ(prevention.remainingTime, 3.5f);
    EXPECT_EQ(Marks(guardian), std::vector<int>{1});

    Idle();
    ASSERT_EQ(Records<DamageEvent>().size(), 1u);
    EXPECT_FLOAT_EQ(Records<DamageEvent>()[0].damage, 93.0f);
    EXPECT_NEAR(m_battle.Get<AvoidDieComp>(ally).remainingTime, 3.4f, 1e-5f)
        << "counting down, not granted again";
}

// Without a firing, or for an ally whose buff has ended, nothing is charged; an ally already protected
// by another source pays but keeps its record unmarked, so a later firing can still protect it.
TEST_F(GuardianTest, ChargesOnlyFiringsOnValidBuffs) {
    Hooded(0.1f);
    const Entity guardian = Summoned();
    const Entity protectedAlly = Ally(kHood + float2(1.0f, 0.0f), 1000.0f);
    const Entity ended = Ally(kHood + float2(-1.0f, 0.0f), 1000.0f);
    m_battle.Em().AddComponent<AvoidDieComp>(protectedAlly);
    m_battle.Em().SetComponent(protectedAlly,
                               AvoidDieComp{7, 0, protectedAlly, protectedAlly, 50.0f, 1, 9.0f});
    Fire(guardian, {protectedAlly, ended});
    m_battle.Em().GetBuffer<BuffBuffer>(ended)[0].buffInstance.isInterrupt = true;
    m_battle.Em().GetBuffer<DurativeActionBuffer>(guardian)[0].durativeActionData.isTrigger = false;
    Idle();
    EXPECT_EQ(Count<DamageEvent>(), 0);

    m_battle.Em().GetBuffer<DurativeActionBuffer>(guardian)[0].durativeActionData.isTrigger = true;
    Idle();
    std::vector<Entity> victims;
    for (const DamageEvent& cost : Records<DamageEvent>())
        victims.push_back(cost.victim);
    EXPECT_EQ(victims, std::vector<Entity>{protectedAlly});
    EXPECT_EQ(m_battle.Get<AvoidDieComp>(protectedAlly).abilityId, 7);
    EXPECT_EQ(Marks(guardian), (std::vector<int>{0, 0}));
}

// A cost of all its life: the prevention granted in the same update saves the ally when the hub handles
// the cost, and the update that sees the save's record ends the ally's buff, so it pays no more.
TEST_F(GuardianTest, ASaveEndsTheBuff) {
    Hooded(1.0f);
    const Entity guardian = Summoned();
    const Entity ally = Ally(kHood + float2(1.0f, 0.0f), 1000.0f);
    Fire(guardian, {ally});
    Idle();
    EXPECT_LE(m_battle.Life(ally), 0.0f);
    ASSERT_TRUE(m_battle.Em().HasComponent<AvoidDieComp>(ally));
    Idle();  // the hub saves the ally; its record reaches this update
    ASSERT_TRUE(m_battle.Em().HasComponent<LifeStateComp>(ally));
    EXPECT_FLOAT_EQ(m_battle.Life(ally), 20.0f);
    EXPECT_FALSE(m_battle.Em().HasComponent<AvoidDieComp>(ally));
    const std::vector<BuffInstance> buffs = Buffs(ally);
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_TRUE(buffs[0].isInterrupt);
    EXPECT_EQ(Count<DamageEvent>(), 0) << "no cost on an ended buff";
}

// Records of another caster's or another ability's saves leave the buff alone.
TEST_F(GuardianTest, OnlyItsOwnSavesEndBuffs) {
    const Entity caster = Hooded(0.1f);
    const Entity ally = Ally(kHood + float2(1.0f, 0.0f), 1000.0f);
    const Entity guardian = Summoned();
    Fire(guardian, {ally});
    m_battle.Em().GetBuffer<DurativeActionBuffer>(guardian)[0].durativeActionData.isTrigger = false;
    for (const AvoidDieComp& save :
         {AvoidDieComp{53, 0, ally, ally, 1.0f, 1, 1.0f}, AvoidDieComp{54, 0, caster, ally, 1.0f, 1, 1.0f}}) {
        Bundle();
        m_data.allAvoidDieBuffer.Add({save});
        AbilityInstance instance;
        Update(instance);
        Play();
        EXPECT_FALSE(Buffs(ally)[0].isInterrupt);
    }
    Bundle();
    m_data.allAvoidDieBuffer.Add({AvoidDieComp{53, 0, caster, ally, 1.0f, 1, 1.0f}});
    AbilityInstance instance;
    Update(instance);
    EXPECT_TRUE(Buffs(ally)[0].isInterrupt);
}

}  // namespace
