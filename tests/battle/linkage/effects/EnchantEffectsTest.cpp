#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/linkage/ELinkageEffectType.h"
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
