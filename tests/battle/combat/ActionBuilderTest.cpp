/*
 * Chains steps on an ActionBuilder and compares the fields of the ActionData that Build returns.
 * Create fixes the target type and leaves the rest at neutral values, and the steps then overlay
 * the fields they take as arguments. The cases need no world and share no state, so their order
 * does not matter.
 */
#include "battle/combat/ActionBuilder.h"

#include <gtest/gtest.h>

namespace {

using ETargetType = ActionData::ETargetType;
using EActionType = ActionData::EActionType;

TEST(ActionBuilderTest, CreateAloneBuildsAHealOfNothing) {
    const ActionData action = ActionBuilder::Create(ETargetType::Enemy).Build();
    EXPECT_EQ(action.targetType, uint8_t(ETargetType::Enemy));
    EXPECT_EQ(action.type, uint8_t(EActionType::Heal));
    EXPECT_EQ(action.effectValue.effectRate, 0.0f);
    EXPECT_EQ(action.effectShape.float2Params.x, 0.0f);
    EXPECT_FALSE(action.effectShape.isCircle);
    EXPECT_EQ(action.buffId, 0);
    EXPECT_EQ(action.effectId, 0);
    EXPECT_FALSE(action.isBurst || action.isSlash);
}

// A later step that names a field wins; fields it does not name keep their values.
TEST(ActionBuilderTest, LaterStepsOverwriteOnlyTheFieldsTheyName) {
    // hit and mend differ in each number, so effectRate alone tells which one was written last:
    // 2.0 for hit, 0.3 for mend.
    const EffectValue hit(2.0f, 1.0f, 0.5f);
    const EffectValue mend(0.3f, 0.2f, 0.1f);
    // Heal follows DamageAndAddBuff, so type, value and element end as Heal, mend and 4, while
    // buff 7 stays because Heal takes no buff id.
    const ActionData action = ActionBuilder::Create(ETargetType::Friend)
                                  .Shape(ShapeComp(2.0f))
                                  .DamageAndAddBuff(hit, 2, 7)
                                  .Heal(mend, 4)
                                  .Burst()
                                  .Slash()
                                  .Effect(99)
                                  .Build();
    EXPECT_EQ(action.type, uint8_t(EActionType::Heal));
    EXPECT_EQ(action.effectValue.effectRate, 0.3f);
    EXPECT_EQ(action.elementType, 4);
    EXPECT_EQ(action.buffId, 7);
    EXPECT_EQ(action.effectShape.float2Params.x, 2.0f);
    EXPECT_TRUE(action.effectShape.isCircle);
    EXPECT_TRUE(action.isBurst && action.isSlash);
    EXPECT_EQ(action.effectId, 99);

    // The short buff step keeps value and element; the full one replaces them.
    const ActionData shortBuff = ActionBuilder::Create(ETargetType::Enemy).Damage(hit, 3).Buff(5).Build();
    EXPECT_EQ(shortBuff.type, uint8_t(EActionType::Buff));
    EXPECT_EQ(shortBuff.buffId, 5);
    EXPECT_EQ(shortBuff.elementType, 3);
    EXPECT_EQ(shortBuff.effectValue.effectRate, 2.0f);
    // Buff(6, mend, 1) replaces element 3 with 1 and rate 2.0 with 0.3.
    const ActionData fullBuff =
        ActionBuilder::Create(ETargetType::Enemy).Damage(hit, 3).Buff(6, mend, 1).Build();
    EXPECT_EQ(fullBuff.elementType, 1);
    EXPECT_EQ(fullBuff.effectValue.effectRate, 0.3f);
    const ActionData healBuff = ActionBuilder::Create(ETargetType::Owner).HealAndAddBuff(mend, 5, 8).Build();
    EXPECT_EQ(healBuff.type, uint8_t(EActionType::Heal));
    EXPECT_EQ(healBuff.buffId, 8);
}

// Steps chain by value: a builder kept aside is not changed by steps taken from it.
TEST(ActionBuilderTest, StepsLeaveTheBuilderTheyStartFromAlone) {
    const ActionBuilder base =
        ActionBuilder::Create(ETargetType::Enemy).Damage(EffectValue(1.0f, 0.0f, 0.0f), 2);
    // base is const, so Burst has to hand back a changed copy; had it written into base, the
    // second Build would report isBurst as well.
    const ActionData burst = base.Burst().Build();
    EXPECT_TRUE(burst.isBurst);
    EXPECT_FALSE(base.Build().isBurst);
}

}  // namespace
