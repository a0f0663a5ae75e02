#pragma once

#include <cstdint>

#include "battle/world/CombatRecords.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"

// One-call shorthands that queue one action on a carrier through the command buffer: durative actions
// (stop mode Resident; the single-target forms once every 0.05 s, each unit once), an explosion on the
// first enemy near, and the actions of a homing shot on arrival. The records exist from the next frame.
class DamageHelper {
public:
    using Entity = Ecs::Entity;
    using Ecb = Ecs::CommandBuffer;
    using ETargetType = ActionData::ETargetType;

    static void AddDamage(Entity self, Ecb& ecb, const SourceData& srcData, const EffectValue& effectValue,
                          const ShapeComp& effectShape, uint8_t elementType, float delay, float chance);
    static void AddDamageAndAddBuff(Entity self, Ecb& ecb, const SourceData& srcData,
                                    const EffectValue& effectValue, const ShapeComp& effectShape,
                                    uint8_t elementType, int32_t buffId, float delay, float chance);
    static void AddMultiDamage(Entity self, Ecb& ecb, const SourceData& srcData,
                               const EffectValue& effectValue, const ShapeComp& effectShape,
                               uint8_t elementType, float interval, float chance);
    static void AddMultiDamageAndAddBuff(Entity self, Ecb& ecb, const SourceData& srcData,
                                         const EffectValue& effectValue, const ShapeComp& effectShape,
                                         uint8_t elementType, int32_t buffId, float interval, float chance);
    // Never draws: chance −1.
    static void AddHeal(Entity self, Ecb& ecb, const SourceData& srcData, const EffectValue& effectValue,
                        const ShapeComp& effectShape, uint8_t elementType);
    static void AddMultiHeal(Entity self, Ecb& ecb, const SourceData& srcData, const EffectValue& effectValue,
                             const ShapeComp& effectShape, uint8_t elementType, float interval);
    static void AddBuff(Entity self, Ecb& ecb, const SourceData& srcData, const ShapeComp& effectShape,
                        ETargetType targetType, int32_t buffId, float chance);
    static void AddBuff(Entity self, Ecb& ecb, const SourceData& srcData, const EffectValue& effectValue,
                        const ShapeComp& effectShape, uint8_t elementType, ETargetType targetType,
                        int32_t buffId, float chance);
    static void AddMultiBuff(Entity self, Ecb& ecb, const SourceData& srcData, const ShapeComp& effectShape,
                             ETargetType targetType, int32_t buffId, float interval, float chance);
    // A mine: detects enemies in `detectShape`; ended by a detection (when the carrier ends on a hit),
    // it damages in `effectShape` with a burst and shows `triggerEffectId`.
    static void ApplyTriggerBurst(Entity self, Ecb& ecb, const SourceData& srcData,
                                  const ShapeComp& detectShape, const ShapeComp& effectShape,
                                  const EffectValue& effectValue, uint8_t elementType,
                                  int32_t triggerEffectId);
    static void AddLockDamage(Entity self, Ecb& ecb, const SourceData& srcData,
                              const EffectValue& effectValue, uint8_t elementType);
    static void AddLockBuff(Entity self, Ecb& ecb, const SourceData& srcData, const EffectValue& effectValue,
                            uint8_t elementType, int32_t buffId);
    static void AddLockBuff(Entity self, Ecb& ecb, const SourceData& srcData, int32_t buffId);
    static void ApplyLockBurst(Entity self, Ecb& ecb, const SourceData& srcData,
                               const EffectValue& effectValue, const ShapeComp& effectShape,
                               uint8_t elementType, int32_t effectId);

private:
    struct Timing {
        float delay = 0.0f;
        bool once = true;
        float interval = 0.05f;
        float chanceToDo = -1.0f;
        bool detectOnly = false;
    };
    static void Queue(Entity self, Ecb& ecb, const SourceData& srcData, const ActionData& action,
                      Timing timing);
    static void QueueLock(Entity self, Ecb& ecb, const SourceData& srcData, const ActionData& action);
};
