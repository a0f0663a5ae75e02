#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/effects/LinkageEffectCatalogue.h"
#include "battle/world/CoreData.h"
#include "tests/battle/linkage/LinkageBattle.h"
#include "tests/battle/linkage/LinkageHarness.h"

namespace {

using T = ELinkageEffectType;
using Trigger = EnchantData::ETriggerType;
using Target = ActionData::ETargetType;
using Action = ActionData::EActionType;

// The enchants an enchanting effect appends to its summon, checked field by field against what each should
// be. Parameters: f0 .. f6 = 0.1 .. 0.7, i0 the buff 30, p0 the effect 90.
struct ExpectedEnchant {
    uint8_t index;
    EnchantData::ETriggerType trigger;
    ActionData::ETargetType target;
    ActionData::EActionType type;
    float effectRate;
    float elementRate;
    int32_t buffId = 0;
    float radius = 0.0f;  // 0: no shape
    int32_t effectId = 0;
    bool withoutElement = false;
};
struct EnchantCase {
    const char* name;
    ELinkageEffectType id;
    std::vector<ExpectedEnchant> enchants;
};

class EnchantEffectTest : public LinkageHarness, public ::testing::WithParamInterface<EnchantCase> {
public:
    static constexpr int32_t kBuff = 30;
    static constexpr int32_t kEffect = 90;

protected:
    // The effect fired on a passing summon, with the enchant buffer the dispatcher gives it; what it
    // appended.
    std::vector<EnchantData> Fire(ELinkageEffectType id) {
        Owner();
        Trigger({0.0f, 0.0f});
        m_battle.Em().AddBuffer<EnchantBuffer>(m_trigger);
        Domain({0.0f, 0.0f});
        Setting(int32_t(id), {{{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}, {kBuff}, {kEffect}}});
        Data();
        Linkage(0, ELinkageTriggerType::Through);
        Play();
        std::vector<EnchantData> appended;
        const auto buffer = m_battle.Em().GetBuffer<EnchantBuffer>(m_trigger);
        for (int i = 0; i < buffer.Length(); ++i)
            appended.push_back(buffer[i].enchantData);
        return appended;
    }
    void ExpectAppended(const EnchantCase& c) {
        const std::vector<EnchantData> appended = Fire(c.id);
        ASSERT_EQ(appended.size(), c.enchants.size());
        for (size_t k = 0; k < appended.size(); ++k) {
            SCOPED_TRACE(k);
            const EnchantData& e = appended[k];
            const ExpectedEnchant& x = c.enchants[k];
            EXPECT_FALSE(e.once);
            EXPECT_FALSE(e._inited);
            EXPECT_EQ(e.specialEffect, uint8_t(EnchantData::ESpecialEffect::None));
            EXPECT_EQ(e.srcData.fromType, uint8_t(EFromType::Linkage));
            EXPECT_EQ(e.srcData.id, int32_t(c.id));
            EXPECT_EQ(e.srcData.index, x.index);
            EXPECT_EQ(e.triggerType, uint8_t(x.trigger));
            const ActionData& a = e.actionData;
            EXPECT_EQ(a.targetType, uint8_t(x.target));
            EXPECT_EQ(a.type, uint8_t(x.type));
            EXPECT_FALSE(a.isBurst);
            EXPECT_FALSE(a.isSlash);
            EXPECT_EQ(a.effectValue.effectRate, x.effectRate);
            EXPECT_EQ(a.effectValue.elementRate, x.elementRate);
            EXPECT_EQ(a.effectValue.abilityRatio, 0.0f);
            EXPECT_EQ(a.effectValue.maxLifeRate, 0.0f);
            EXPECT_EQ(a.buffId, x.buffId);
            EXPECT_EQ(a.effectShape.isCircle, x.radius != 0.0f);
            EXPECT_EQ(a.effectShape.float2Params.x, x.radius);
            EXPECT_EQ(a.effectId, x.effectId);
            EXPECT_EQ(a.elementType, x.withoutElement ? 0 : uint8_t(m_element));
        }
    }
};

// Every enchant effect makes the summon's hits deal extra damage in the domain's element (CorrodeEnchant:
// element damage alone, f1 unread); BurningEnchant 3 and 5 add buff i0 on each hit and 5 a strike around
// the summon when it disappears; CorrodeEnchant5 adds the buff without value or element under index 0.
TEST_P(EnchantEffectTest, AppendsTheVariantsEnchants) {
    ExpectAppended(GetParam());
    const bool heals = GetParam().id <= T::HealEnchant5;
    EXPECT_EQ(Count<LinkageEffectUpdateComp>(), heals ? 1 : 0);
}

const ExpectedEnchant kHit{0, Trigger::Hit, Target::EventTarget, Action::Damage, 0.1f, 0.2f};
const ExpectedEnchant kBurn{1,    Trigger::Hit, Target::EventTarget,     Action::Buff,
                            0.3f, 0.4f,         EnchantEffectTest::kBuff};
const ExpectedEnchant kEnd{2,    Trigger::Disappear,        Target::Enemy, Action::Damage, 0.5f, 0.6f, 0,
                           0.7f, EnchantEffectTest::kEffect};
const ExpectedEnchant kCorrode{0, Trigger::Hit, Target::EventTarget, Action::Damage, 0.0f, 0.1f};
const ExpectedEnchant kCorrodeBuff{
    0, Trigger::Hit, Target::EventTarget, Action::Buff, 0.0f, 0.0f, EnchantEffectTest::kBuff, 0.0f, 0, true};

INSTANTIATE_TEST_SUITE_P(
    Effects, EnchantEffectTest,
    ::testing::Values(EnchantCase{"HealEnchant1", T::HealEnchant1, {kHit}},
                      EnchantCase{"HealEnchant3", T::HealEnchant3, {kHit}},
                      EnchantCase{"HealEnchant5", T::HealEnchant5, {kHit}},
                      EnchantCase{"BurningEnchant1", T::BurningEnchant1, {kHit}},
                      EnchantCase{"BurningEnchant3", T::BurningEnchant3, {kHit, kBurn}},
                      EnchantCase{"BurningEnchant5", T::BurningEnchant5, {kHit, kBurn, kEnd}},
                      EnchantCase{"CorrodeEnchant1", T::CorrodeEnchant1, {kCorrode}},
                      EnchantCase{"CorrodeEnchant3", T::CorrodeEnchant3, {kCorrode}},
                      EnchantCase{"CorrodeEnchant5", T::CorrodeEnchant5, {kCorrode, kCorrodeBuff}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using namespace LinkageTesting;

constexpr int32_t kFireAreaThrough = 212;
constexpr int32_t kExecutorBuff = 7;

// The real effects fired by trigger detection on a summon passing a Fire Area, their enchants run by the
// executor; the summon hits for 10, its owner stands apart.
class EnchantExecutionTest : public LinkageBattle {
protected:
    EnchantExecutionTest() {
        Slots::ResetSlots();
        LinkageEffectCatalogue::Install();
        CoreData::BuffSettingMap = CoreData::SettingMap<BuffSetting>(4, Ecs::Allocator::Persistent);
        CoreData::BuffSettingMap.TryAdd(kExecutorBuff,
                                        m_store.Create<BuffSetting>([](Ecs::BlobBuilder&, BuffSetting& s) {
                                            s.id = kExecutorBuff;
                                            s.duration = 5.0f;
                                        }));
        m_owner = Unit<FriendForcesTag>({0.0f, -8.0f});
        m_enemy = Unit<EnemyForcesTag>({1.0f, 0.0f});
        Em().AddBuffer<BuffBuffer>(m_enemy);
        FireArea();
        AfterBeginSimulationSystem::OnEntityDamageEvent.Add([this](DamageEvent e) {
            if (e.srcData.fromType == uint8_t(EFromType::Linkage))
                m_strikes.push_back(e.srcData.index);
        });
    }
    ~EnchantExecutionTest() override {
        AfterBeginSimulationSystem::OnEntityDamageEvent.Clear();
        Slots::ResetSlots();
        CoreData::BuffSettingMap.Dispose();
        CoreData::BuffSettingMap = {};
    }

    // The effect `id` under the Fire Area Through key with one parameter set.
    void Activate(T id, std::vector<float> f) {
        if (!CoreData::LinkageEffectSettingMap.IsCreated())
            CoreData::LinkageEffectSettingMap =
                CoreData::SettingMap<LinkageEffectSetting>(8, Ecs::Allocator::Persistent);
        CoreData::LinkageEffectSettingMap.TryAdd(
            int32_t(id),
            m_store.Create<LinkageEffectSetting>([&](Ecs::BlobBuilder& b, LinkageEffectSetting& s) {
                s.id = int32_t(id);
                const int32_t ints[] = {kExecutorBuff};
                const int32_t prefabs[] = {90};
                AbilityParams params;
                params.floatParams = b.Array(std::span<const float>(f));
                params.intParams = b.Array(std::span<const int32_t>(ints));
                params.prefabIdParams = b.Array(std::span<const int32_t>(prefabs));
                s.paramsEachLevel = b.Array(std::span<const AbilityParams>(&params, 1));
            }));
        m_gameState.Add(kFireAreaThrough, int32_t(id));
    }
    void FireArea() {
        LinkageDomainData data;
        data.elementType = uint8_t(EElementType::Fire);
        data.domainType = uint8_t(EDomainType::Area);
        data.effectShape = ShapeComp(2.0f);
        data.isFixedTime = true;
        data.duration = 100.0f;
        const Entity e =
            Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp,
                                                 LinkageDomainData, FriendForcesTag, LinkageAreaTag>());
        Em().SetComponent(e, Ecs::Translation{{0.0f, 0.0f, 0.0f}});
        Em().SetComponent(e, data);
        Em().AddBuffer<EntityStorageBuffer>(e);
    }
    Entity Summon() {
        const Entity e = Em().CreateEntity(
            Ecs::Archetype::Of<SummonTag, ThroughLinkageTag, FriendForcesTag, PropertyComp, Ecs::Translation,
                               IdentityComp, ShapeComp, EulerAngle2D, SummonData, OwnerComp>());
        Em().SetComponent(e, Ecs::Translation{{0.0f, 0.0f, 0.0f}});
        Em().SetComponent(e, ShapeComp(0.5f));
        Em().SetComponent(e, OwnerComp{m_owner});
        PropertyComp property;
        property.finalProperty.attackDamage = 10.0f;
        property.finalProperty.hitRate = 1.0f;
        property.finalProperty.elementType = uint8_t(EElementType::Fire);
        Em().SetComponent(e, property);
        return e;
    }
    // A hit of the summon on the enemy, recorded for the hub's next pass as an ability records it.
    void Hit(Entity summon) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<DamageEvent>());
        DamageEvent event;
        event.murder = summon;
        event.victim = m_enemy;
        event.damage = 1.0f;
        event.srcData = {uint8_t(EFromType::Ability), 301, 0};
        Em().SetComponent(e, event);
    }
    // The source indices of the linkage damages the hub has reported so far.
    std::vector<int> m_strikes;

    Entity m_owner;
    Entity m_enemy;

private:
    struct Slots : LinkageEffectFactory {
        using LinkageEffectFactory::ResetSlots;
    };
};

INSTANTIATE_TEST_SUITE_P(Executors, EnchantExecutionTest, ::testing::Values(0, 4), BattleWorldTestName);

// Fired in frame N, the enchants arrive in N + 1 (only activated: that frame's hit does nothing) and act on
// the hits of N + 2: the extra damage and the burn; the disappearance then strikes the enemies around, and
// no enchant leaves a burst or a slash.
TEST_P(EnchantExecutionTest, BurningEnchant5ActsOnHitsAndOnDisappearing) {
    Activate(T::BurningEnchant5, {1.0f, 0.0f, 0.3f, 0.4f, 2.0f, 0.0f, 3.0f});
    const Entity summon = Summon();
    Step();
    Hit(summon);
    Step();
    EXPECT_EQ(Em().GetBuffer<EnchantBuffer>(summon).Length(), 3);
    Hit(summon);
    Step(0.1f, 2);
    // The strike recorded in N + 2 reaches the hub in N + 3; the hit of N + 1 was not enchanted.
    EXPECT_EQ(m_strikes, (std::vector<int>{0}));
    const auto burns = Em().GetBuffer<BuffBuffer>(m_enemy);
    ASSERT_EQ(burns.Length(), 1);
    EXPECT_EQ(burns[0].buffInstance.srcData.index, 1);
    const float afterHit = Life(m_enemy);
    EXPECT_LT(afterHit, 100.0f);

    SummonData ending = Em().GetComponent<SummonData>(summon);
    ending.waitForDestroy = true;
    Em().SetComponent(summon, ending);
    Step(0.1f, 2);
    EXPECT_EQ(m_strikes, (std::vector<int>{0, 2}));
    EXPECT_LT(Life(m_enemy), afterHit);
    EXPECT_EQ(Count<BurstLinkageTag>() + Count<SlashLinkageTag>(), 0);
}

// The element-less buff enchant runs beside the damage enchant, which keeps the domain's element.
TEST_P(EnchantExecutionTest, CorrodeEnchant5BuffsWithoutElementBesideItsDamage) {
    Activate(T::CorrodeEnchant5, {1.0f});
    const Entity summon = Summon();
    Step(0.1f, 2);
    Hit(summon);
    Step(0.1f, 2);
    EXPECT_EQ(m_strikes, (std::vector<int>{0}));
    const auto buffs = Em().GetBuffer<BuffBuffer>(m_enemy);
    ASSERT_EQ(buffs.Length(), 1);
    EXPECT_EQ(buffs[0].buffInstance.settingRef->id, kExecutorBuff);
    EXPECT_LT(Life(m_enemy), 100.0f);
}

}  // namespace
