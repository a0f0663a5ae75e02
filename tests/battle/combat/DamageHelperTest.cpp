/*
 * Checks which records the DamageHelper shorthands write and into which buffers of the carrier
 * they go. The calls record into a command buffer, and its playback by hand stands in for the
 * frame boundary; the fields are read back afterwards.
 */
#include "battle/combat/DamageHelper.h"

#include <gtest/gtest.h>

#include "tests/battle/combat/CombatWorld.h"

namespace {

using Ecs::Entity;

class DamageHelperTest : public ::testing::Test {
protected:
    CombatWorld<> m_battle;
    const SourceData m_src{1, 301, 0};
    const EffectValue m_value{1.0f, 0.0f, 0.0f};
};

// The shorthands queue their records for the next frame with their fixed settings.
TEST_F(DamageHelperTest, ShorthandsQueueTheirRecordsForTheNextFrame) {
    // The carrier comes with a DurativeActionBuffer; the other two buffers receive the burst and
    // the lock buff and must be there before playback.
    const Entity carrier = m_battle.Carrier<FriendForcesTag>({0.0f, 0.0f}, Ecs::Entity::Null());
    m_battle.Em().AddBuffer<ActionAfterDestroyBuffer>(carrier);
    m_battle.Em().AddBuffer<ActionAfterLockTraceBuffer>(carrier);
    Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    DamageHelper::AddDamage(carrier, ecb, m_src, m_value, ShapeComp(2.0f), 1, 0.5f, 0.3f);
    DamageHelper::AddMultiHeal(carrier, ecb, m_src, m_value, ShapeComp(2.0f), 1, 0.2f);
    DamageHelper::ApplyTriggerBurst(carrier, ecb, m_src, ShapeComp(1.0f), ShapeComp(3.0f), m_value, 1, 55);
    DamageHelper::AddLockBuff(carrier, ecb, m_src, 7);
    // Nothing may reach the carrier before playback.
    EXPECT_EQ(m_battle.Em().GetBuffer<DurativeActionBuffer>(carrier).Length(), 0);
    ecb.Playback(m_battle.Em());
    const auto actions = m_battle.Em().GetBuffer<DurativeActionBuffer>(carrier);
    // Three records from four calls: the damage, the heal and the detection half of the trigger
    // burst, in call order. The lock buff adds none here.
    ASSERT_EQ(actions.Length(), 3);
    const DurativeActionData damage = actions[0].durativeActionData;
    EXPECT_TRUE(damage.once);
    EXPECT_EQ(damage.delay, 0.5f);
    EXPECT_EQ(damage.interval, 0.05f);
    EXPECT_EQ(damage.chanceToDo, 0.3f);
    EXPECT_EQ(damage.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(damage.actionData.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_EQ(damage.srcData.id, 301);
    const DurativeActionData heal = actions[1].durativeActionData;
    EXPECT_FALSE(heal.once);
    EXPECT_EQ(heal.interval, 0.2f);
    // No chance was passed to AddMultiHeal, and the record then carries -1, unlike the 0.3 given
    // to the damage.
    EXPECT_EQ(heal.chanceToDo, -1.0f);
    EXPECT_EQ(heal.actionData.targetType, uint8_t(ActionData::ETargetType::Friend));
    const DurativeActionData detect = actions[2].durativeActionData;
    EXPECT_TRUE(detect.detectOnly && detect.once);
    EXPECT_EQ(detect.actionData.effectShape.float2Params.x, 1.0f);
    // The trigger burst is split in two: the detecting record holds the first shape, of radius 1,
    // and this one, kept for the carrier's end, holds the second, of radius 3.
    const ActionData burst =
        m_battle.Em().GetBuffer<ActionAfterDestroyBuffer>(carrier)[0].destroyActionData.actionData;
    EXPECT_TRUE(burst.isBurst);
    EXPECT_EQ(burst.effectId, 55);
    EXPECT_EQ(burst.effectShape.float2Params.x, 3.0f);
    const ActionData lock =
        m_battle.Em().GetBuffer<ActionAfterLockTraceBuffer>(carrier)[0].traceActionData.actionData;
    EXPECT_EQ(lock.targetType, uint8_t(ActionData::ETargetType::EventTarget));
    EXPECT_EQ(lock.buffId, 7);
}

}  // namespace
