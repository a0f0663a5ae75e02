/*
 * Translates each gameplay call into one or two action records for a carrier entity. A public
 * method describes the action with ActionBuilder, then hands the result to Queue, which adds
 * timing and appends it to the durative buffer, or to QueueLock, which appends it without timing.
 * ApplyTriggerBurst also writes to the buffer of actions performed when the carrier ends. Nothing
 * is kept between calls, so the order of calls matters only as the order of records in a buffer.
 */
#include "battle/combat/DamageHelper.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/world/SummonComponents.h"

using Ecs::Entity;

namespace {

// Common start of the enemy-directed actions. It only begins a description: nothing reaches the
// carrier until the caller finishes the chain with Build and passes the result to a queue method.
ActionBuilder EnemyIn(const ShapeComp& shape) {
    return ActionBuilder::Create(ActionData::ETargetType::Enemy).Shape(shape);
}

}  // namespace

// Callers name just the Timing fields they care about, and the rest keep the defaults declared in
// the header, so changing a default there changes every shorthand that leaves that field out.
void DamageHelper::Queue(Entity self, Ecb& ecb, const SourceData& srcData, const ActionData& action,
                         Timing timing) {
    DurativeActionData record;
    record.stopMode = uint8_t(EDurativeStopMode::Resident);
    record.delay = timing.delay;
    record.once = timing.once;
    record.interval = timing.interval;
    record.chanceToDo = timing.chanceToDo;
    record.detectOnly = timing.detectOnly;
    record.actionData = action;
    record.srcData = srcData;
    // Appending adds to what the carrier already has: two calls for the same entity leave two
    // independent records, each with its own delay, interval and chance.
    ecb.AppendToBuffer(self, DurativeActionBuffer{record});
}

// Takes no Timing, so a delay, an interval or a chance cannot be given for an action on arrival.
void DamageHelper::QueueLock(Entity self, Ecb& ecb, const SourceData& srcData, const ActionData& action) {
    ecb.AppendToBuffer(self, ActionAfterLockTraceBuffer{{srcData, action}});
}

// With delay 0.5 and chance 0.3 the record gets delay 0.5, once true, interval 0.05, chanceToDo
// 0.3 and detectOnly false.
void DamageHelper::AddDamage(Entity self, Ecb& ecb, const SourceData& srcData, const EffectValue& effectValue,
                             const ShapeComp& effectShape, uint8_t elementType, float delay, float chance) {
    Queue(self, ecb, srcData, EnemyIn(effectShape).Damage(effectValue, elementType).Build(),
          {.delay = delay, .chanceToDo = chance});
}

// Damage and buff travel in one action and therefore in one record, so they share a single delay
// and chance. Calling AddDamage and AddBuff instead would give two records with separate chances.
void DamageHelper::AddDamageAndAddBuff(Entity self, Ecb& ecb, const SourceData& srcData,
                                       const EffectValue& effectValue, const ShapeComp& effectShape,
                                       uint8_t elementType, int32_t buffId, float delay, float chance) {
    Queue(self, ecb, srcData, EnemyIn(effectShape).DamageAndAddBuff(effectValue, elementType, buffId).Build(),
          {.delay = delay, .chanceToDo = chance});
}

// Clearing once is what sets the repeating forms apart. They accept no delay, so it stays 0; an
// interval of 0.5 replaces the default 0.05.
void DamageHelper::AddMultiDamage(Entity self, Ecb& ecb, const SourceData& srcData,
                                  const EffectValue& effectValue, const ShapeComp& effectShape,
                                  uint8_t elementType, float interval, float chance) {
    Queue(self, ecb, srcData, EnemyIn(effectShape).Damage(effectValue, elementType).Build(),
          {.once = false, .interval = interval, .chanceToDo = chance});
}

void DamageHelper::AddMultiDamageAndAddBuff(Entity self, Ecb& ecb, const SourceData& srcData,
                                            const EffectValue& effectValue, const ShapeComp& effectShape,
                                            uint8_t elementType, int32_t buffId, float interval,
                                            float chance) {
    Queue(self, ecb, srcData, EnemyIn(effectShape).DamageAndAddBuff(effectValue, elementType, buffId).Build(),
          {.once = false, .interval = interval, .chanceToDo = chance});
}

// Uses the default Timing throughout: no delay, and once per unit. The Friend target is fixed
// here, whereas AddBuff lets its caller choose the target.
void DamageHelper::AddHeal(Entity self, Ecb& ecb, const SourceData& srcData, const EffectValue& effectValue,
                           const ShapeComp& effectShape, uint8_t elementType) {
    Queue(
        self, ecb, srcData,
        ActionBuilder::Create(ETargetType::Friend).Shape(effectShape).Heal(effectValue, elementType).Build(),
        {});
}

void DamageHelper::AddMultiHeal(Entity self, Ecb& ecb, const SourceData& srcData,
                                const EffectValue& effectValue, const ShapeComp& effectShape,
                                uint8_t elementType, float interval) {
    Queue(
        self, ecb, srcData,
        ActionBuilder::Create(ETargetType::Friend).Shape(effectShape).Heal(effectValue, elementType).Build(),
        {.once = false, .interval = interval});
}

void DamageHelper::AddBuff(Entity self, Ecb& ecb, const SourceData& srcData, const ShapeComp& effectShape,
                           ETargetType targetType, int32_t buffId, float chance) {
    Queue(self, ecb, srcData, ActionBuilder::Create(targetType).Shape(effectShape).Buff(buffId).Build(),
          {.chanceToDo = chance});
}

// Unlike the overload above, this one sends a value and an element along with the buff id.
void DamageHelper::AddBuff(Entity self, Ecb& ecb, const SourceData& srcData, const EffectValue& effectValue,
                           const ShapeComp& effectShape, uint8_t elementType, ETargetType targetType,
                           int32_t buffId, float chance) {
    Queue(self, ecb, srcData,
          ActionBuilder::Create(targetType).Shape(effectShape).Buff(buffId, effectValue, elementType).Build(),
          {.chanceToDo = chance});
}

void DamageHelper::AddMultiBuff(Entity self, Ecb& ecb, const SourceData& srcData,
                                const ShapeComp& effectShape, ETargetType targetType, int32_t buffId,
                                float interval, float chance) {
    Queue(self, ecb, srcData, ActionBuilder::Create(targetType).Shape(effectShape).Buff(buffId).Build(),
          {.once = false, .interval = interval, .chanceToDo = chance});
}

// Fills two buffers. The durative record only detects, and the explosion waits in the buffer that
// DestroyActionSystem reads. That system tests whether the carrier is marked as ending, not why,
// so the explosion is not tied to a detection. The shapes are independent: a small detection shape
// can set off a much larger explosion.
void DamageHelper::ApplyTriggerBurst(Entity self, Ecb& ecb, const SourceData& srcData,
                                     const ShapeComp& detectShape, const ShapeComp& effectShape,
                                     const EffectValue& effectValue, uint8_t elementType,
                                     int32_t triggerEffectId) {
    // This action has a target and a shape but no damage or buff; detectOnly marks the record as
    // one that only looks for enemies.
    Queue(self, ecb, srcData, EnemyIn(detectShape).Build(), {.detectOnly = true});
    const ActionData explosion =
        EnemyIn(effectShape).Damage(effectValue, elementType).Burst().Effect(triggerEffectId).Build();
    ecb.AppendToBuffer(self, ActionAfterDestroyBuffer{{srcData, explosion}});
}

// EventTarget stands in place of a shape, since the action is for the one unit the shot was
// tracking. Such actions belong in the lock buffer: DestroyActionSystem skips them.
void DamageHelper::AddLockDamage(Entity self, Ecb& ecb, const SourceData& srcData,
                                 const EffectValue& effectValue, uint8_t elementType) {
    QueueLock(self, ecb, srcData,
              ActionBuilder::Create(ETargetType::EventTarget).Damage(effectValue, elementType).Build());
}

void DamageHelper::AddLockBuff(Entity self, Ecb& ecb, const SourceData& srcData,
                               const EffectValue& effectValue, uint8_t elementType, int32_t buffId) {
    QueueLock(self, ecb, srcData,
              ActionBuilder::Create(ETargetType::EventTarget).Buff(buffId, effectValue, elementType).Build());
}

void DamageHelper::AddLockBuff(Entity self, Ecb& ecb, const SourceData& srcData, int32_t buffId) {
    QueueLock(self, ecb, srcData, ActionBuilder::Create(ETargetType::EventTarget).Buff(buffId).Build());
}

// The only lock action here that is given a shape: it goes to enemies within effectShape instead
// of to the event target alone.
void DamageHelper::ApplyLockBurst(Entity self, Ecb& ecb, const SourceData& srcData,
                                  const EffectValue& effectValue, const ShapeComp& effectShape,
                                  uint8_t elementType, int32_t effectId) {
    QueueLock(self, ecb, srcData,
              EnemyIn(effectShape).Damage(effectValue, elementType).Burst().Effect(effectId).Build());
}
