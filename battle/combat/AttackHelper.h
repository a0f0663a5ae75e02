#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/Property.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// One-frame attacks on every valid unit of one side inside a shape placed at `center` with
// `attackEulerAngle`, from the per-frame target tables of `data`, applied at once through the action
// primitives with `mProperty`'s element. They write other units in place and draw from `data.random`:
// main thread or a single-worker job only. Opposing means the enemy side for a friendly attacker.
class AttackHelper {
public:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;

    static void AttackWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                const SourceData& srcData, bool isFriend, const EffectValue& effectValue,
                                const ShapeComp& effectShape, float2 center, float attackEulerAngle);
    // `atkCount` hits in a row on each target, each computed and reported on its own.
    static void MultiAttackWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                     const SourceData& srcData, bool isFriend, const EffectValue& effectValue,
                                     int atkCount, const ShapeComp& effectShape, float2 center,
                                     float attackEulerAngle);
    // The damage of the blows that landed, and how many targets were left without life.
    static void AttackAndCollectDamageAndDeadCountWithShape(
        BaseComponentData& data, const Property& mProperty, Entity self, const SourceData& srcData,
        bool isFriend, const EffectValue& effectValue, const ShapeComp& effectShape, float2 center,
        float attackEulerAngle, float& totalDamage, int& deadCount);
    // Each target, hit or missed, pushed away from the centre, faster the nearer it stands.
    static void AttackAndRepelWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                        const SourceData& srcData, bool isFriend,
                                        const EffectValue& effectValue, float repelSpeed,
                                        const ShapeComp& effectShape, float2 center, float attackEulerAngle);
    static void HealWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                              const SourceData& srcData, bool isFriend, const EffectValue& effectValue,
                              const ShapeComp& effectShape, float2 center, float attackEulerAngle);
    // Own side when `toFriend`, else the opposing one.
    static void AddBuffWithShape(BaseComponentData& data, Entity self, const SourceData& srcData,
                                 bool isFriend, bool toFriend, int32_t buffId, const ShapeComp& effectShape,
                                 float2 center, float attackEulerAngle);
    static void AddBuffWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                 const SourceData& srcData, bool isFriend, bool toFriend,
                                 const EffectValue& effectValue, int32_t buffId, const ShapeComp& effectShape,
                                 float2 center, float attackEulerAngle);
    // The buffs (short form) land only where the blow did.
    static void AttackAndAddBuffWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                          const SourceData& srcData, bool isFriend,
                                          const EffectValue& effectValue, int32_t buffId,
                                          const ShapeComp& effectShape, float2 center,
                                          float attackEulerAngle);
    static void AttackAndAddBuffWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                          const SourceData& srcData, bool isFriend,
                                          const EffectValue& effectValue, int32_t buffId1, int32_t buffId2,
                                          const ShapeComp& effectShape, float2 center,
                                          float attackEulerAngle);
    // The buff in the full form, valued by `buffValue`.
    static void AttackAndAddBuffWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                          const SourceData& srcData, bool isFriend,
                                          const EffectValue& attackValue, int32_t buffId,
                                          const EffectValue& buffValue, const ShapeComp& effectShape,
                                          float2 center, float attackEulerAngle);
};
