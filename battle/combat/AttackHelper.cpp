/*
 * Applies damage, healing, buffs and knockback to the units of one side that lie inside a shape.
 * The public methods turn the attacker's side into a choice of target table and give ForEachTarget
 * a lambda; that helper collects the targets, and the lambda calls the ActionData primitives on
 * one of them. Blows go through Hit, whose result tells the callers whether the blow landed. The
 * methods keep nothing between calls: the state they read and change is in the BaseComponentData
 * passed in, whose target tables must be filled beforehand.
 */
#include "battle/combat/AttackHelper.h"

#include <cmath>
#include <initializer_list>

#include "battle/world/ECSUtility.h"

using Ecs::Entity;
using Ecs::Math::float2;

namespace {

// fn(target) for each unit of the side inside the shape, from the last collected to the first.
template <class F>
void ForEachTarget(BaseComponentData& data, bool friendSide, const ShapeComp& shape, float2 center,
                   float angle, F&& fn) {
    // The flag names an absolute side, not one relative to the attacker, so callers convert first:
    // an attack passes !isFriend, a heal passes isFriend. The list and the grid map must be of the
    // same side, since one lookup uses both.
    const auto& array = friendSide ? data.validFriendTargets : data.validEnemyTargets;
    const auto& map = friendSide ? data.validFriendTargetWithGridMap : data.validEnemyTargetWithGridMap;
    // This return comes before the list below is filled, so there is nothing to dispose on this
    // path.
    if (!array.IsCreated() || array.Length() == 0)
        return;
    Ecs::NativeList<ValidTargetData> found;
    ECSUtility::GetValidTargets(data.colliderArea, map, array, center, shape, angle, found);
    // The targets are fixed before the first call of fn, so a unit killed or pushed by an earlier
    // call is still visited, with the position it had when collected.
    for (int j = found.Length() - 1; j >= 0; --j)
        fn(found[j]);
    // A return inside a caller's lambda ends the work on that target only, so the loop goes on and
    // this line is still reached.
    found.Dispose();
}

// Strikes one target once. The target's finalProperty is looked up again for each blow, while the
// attacker's side comes from mProperty. When flags.x is set in the result the blow did not land,
// and callers that care skip their buffs or totals.
ActionData::DamageResult Hit(BaseComponentData& data, const Property& mProperty, Entity self,
                             const SourceData& srcData, const EffectValue& effectValue, Entity target) {
    return ActionData::Damage(srcData, effectValue, mProperty.elementType, self, target, mProperty,
                              data.propertyFromEntity[target].finalProperty, data.lifeFromEntity,
                              data.shieldBufferFromEntity, data.ecb, data.random);
}

// Looks the id up only when the map has been created. An id that is not found raises nothing here;
// callers hand the reference on to AddBuff as it is.
Ecs::BlobRef<BuffSetting> SettingOf(const BaseComponentData& data, int32_t buffId) {
    Ecs::BlobRef<BuffSetting> setting;
    if (data.buffSettingMap.IsCreated())
        data.buffSettingMap.TryGetValue(buffId, setting);
    return setting;
}

// Damages, then adds the short-form buffs where the blow landed.
void AttackAndAddBuffs(BaseComponentData& data, const Property& mProperty, Entity self,
                       const SourceData& srcData, bool isFriend, const EffectValue& effectValue,
                       std::initializer_list<int32_t> buffIds, const ShapeComp& effectShape, float2 center,
                       float attackEulerAngle) {
    ForEachTarget(data, !isFriend, effectShape, center, attackEulerAngle, [&](const ValidTargetData& t) {
        // A missed blow ends the work for this target, so with two ids either both buffs are
        // requested or neither is.
        if (Hit(data, mProperty, self, srcData, effectValue, t.entity).flags.x)
            return;
        // Buffs go in list order. This short form passes no effect value and no property snapshot,
        // unlike the overloads that call BuffProperty::Build.
        for (const int32_t buffId : buffIds)
            ActionData::AddBuff(buffId, srcData, self, SettingOf(data, buffId),
                                data.buffBufferFromEntity[t.entity]);
    });
}

}  // namespace

void AttackHelper::AttackWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                   const SourceData& srcData, bool isFriend, const EffectValue& effectValue,
                                   const ShapeComp& effectShape, float2 center, float attackEulerAngle) {
    // A plain attack is a multi-hit attack with a count of 1, so a change to the hit loop affects
    // both.
    MultiAttackWithShape(data, mProperty, self, srcData, isFriend, effectValue, 1, effectShape, center,
                         attackEulerAngle);
}

void AttackHelper::MultiAttackWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                        const SourceData& srcData, bool isFriend,
                                        const EffectValue& effectValue, int atkCount,
                                        const ShapeComp& effectShape, float2 center, float attackEulerAngle) {
    ForEachTarget(data, !isFriend, effectShape, center, attackEulerAngle, [&](const ValidTargetData& t) {
        // One target takes its whole series before the next is touched. The loop looks neither at
        // the result nor at the life left, so with a count of 3 a target brought to zero by the
        // first hit still takes the other two. A count of 0 or less strikes nobody.
        for (int i = 0; i < atkCount; ++i)
            Hit(data, mProperty, self, srcData, effectValue, t.entity);
    });
}

void AttackHelper::AttackAndCollectDamageAndDeadCountWithShape(
    BaseComponentData& data, const Property& mProperty, Entity self, const SourceData& srcData, bool isFriend,
    const EffectValue& effectValue, const ShapeComp& effectShape, float2 center, float attackEulerAngle,
    float& totalDamage, int& deadCount) {
    // Set before the search, so the caller gets 0 and 0 when no target is found. Earlier contents
    // are overwritten: a caller that sums several attacks must keep its own totals.
    totalDamage = 0.0f;
    deadCount = 0;
    ForEachTarget(data, !isFriend, effectShape, center, attackEulerAngle, [&](const ValidTargetData& t) {
        const ActionData::DamageResult hit = Hit(data, mProperty, self, srcData, effectValue, t.entity);
        if (hit.flags.x)
            return;
        totalDamage += hit.damage;
        // Life is read after the blow. The negated test counts zero, negative and NaN life as
        // dead, where "<= 0" would leave NaN out. For example, hits of 30 and 50 that leave 10 and
        // 0 life, plus one miss, give a total of 80 and one dead.
        if (!(data.lifeFromEntity[t.entity].currentLife > 0.0f))
            ++deadCount;
    });
}

void AttackHelper::AttackAndRepelWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                           const SourceData& srcData, bool isFriend,
                                           const EffectValue& effectValue, float repelSpeed,
                                           const ShapeComp& effectShape, float2 center,
                                           float attackEulerAngle) {
    // The distance at which the push has faded out: the radius of a circle, otherwise the mean of
    // the two parameters, so 6 and 2 give 4.
    const float r = effectShape.isCircle ? effectShape.float2Params.x
                                         : (effectShape.float2Params.x + effectShape.float2Params.y) / 2.0f;
    ForEachTarget(data, !isFriend, effectShape, center, attackEulerAngle, [&](const ValidTargetData& t) {
        Hit(data, mProperty, self, srcData, effectValue, t.entity);
        const float2 d = t.pos - center;
        const float q = Ecs::Math::LengthSq(d);
        // The push falls with the square of the distance. With r = 4 and a target 2 away, k = 1 -
        // 4/16 = 0.75, so a repelSpeed of 8 gives a speed of 6.
        float k = 1.0f - q / (r * r);
        // The floor keeps targets at or beyond r moving at a tenth of repelSpeed. The NaN test
        // comes first because r = 0 with a target on the centre gives 0/0, and NaN would pass the
        // "< 0.1f" comparison as false.
        if (std::isnan(k) || k < 0.1f)
            k = 0.1f;
        const float s = k * repelSpeed;
        // A target exactly on the centre has no direction away from it, and normalising would
        // divide by zero, so it is pushed along +x.
        const float2 velocity = q > 0.0f ? d / std::sqrt(q) * s : float2(s, 0.0f);
        ActionData::SetVelocity(t.entity, velocity, data.movementFromEntity, data.simpleMovementFromEntity,
                                data.fixTagFromEntity);
    });
}

void AttackHelper::HealWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                 const SourceData& srcData, bool isFriend, const EffectValue& effectValue,
                                 const ShapeComp& effectShape, float2 center, float attackEulerAngle) {
    // isFriend goes in unchanged here, which selects the healer's own side.
    ForEachTarget(data, isFriend, effectShape, center, attackEulerAngle, [&](const ValidTargetData& t) {
        ActionData::Heal(srcData, effectValue, mProperty.elementType, self, t.entity, mProperty,
                         data.propertyFromEntity[t.entity].finalProperty, data.lifeFromEntity, data.ecb,
                         data.random);
    });
}

void AttackHelper::AddBuffWithShape(BaseComponentData& data, Entity self, const SourceData& srcData,
                                    bool isFriend, bool toFriend, int32_t buffId,
                                    const ShapeComp& effectShape, float2 center, float attackEulerAngle) {
    const Ecs::BlobRef<BuffSetting> setting = SettingOf(data, buffId);
    // The equality turns a relative side into an absolute one: for an enemy caster (isFriend
    // false), toFriend true gives false, the enemy table, and toFriend false gives true, the
    // friend table.
    ForEachTarget(
        data, isFriend == toFriend, effectShape, center, attackEulerAngle, [&](const ValidTargetData& t) {
            ActionData::AddBuff(buffId, srcData, self, setting, data.buffBufferFromEntity[t.entity]);
        });
}

void AttackHelper::AddBuffWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                    const SourceData& srcData, bool isFriend, bool toFriend,
                                    const EffectValue& effectValue, int32_t buffId,
                                    const ShapeComp& effectShape, float2 center, float attackEulerAngle) {
    const Ecs::BlobRef<BuffSetting> setting = SettingOf(data, buffId);
    // Taken once before the loop, so all targets of this cast get the same caster values.
    const BuffProperty snapshot = BuffProperty::Build(mProperty);
    ForEachTarget(data, isFriend == toFriend, effectShape, center, attackEulerAngle,
                  [&](const ValidTargetData& t) {
                      ActionData::AddBuff(buffId, srcData, effectValue, mProperty.elementType, self, snapshot,
                                          setting, data.buffBufferFromEntity[t.entity]);
                  });
}

void AttackHelper::AttackAndAddBuffWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                             const SourceData& srcData, bool isFriend,
                                             const EffectValue& effectValue, int32_t buffId,
                                             const ShapeComp& effectShape, float2 center,
                                             float attackEulerAngle) {
    AttackAndAddBuffs(data, mProperty, self, srcData, isFriend, effectValue, {buffId}, effectShape, center,
                      attackEulerAngle);
}

void AttackHelper::AttackAndAddBuffWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                             const SourceData& srcData, bool isFriend,
                                             const EffectValue& effectValue, int32_t buffId1, int32_t buffId2,
                                             const ShapeComp& effectShape, float2 center,
                                             float attackEulerAngle) {
    AttackAndAddBuffs(data, mProperty, self, srcData, isFriend, effectValue, {buffId1, buffId2}, effectShape,
                      center, attackEulerAngle);
}

void AttackHelper::AttackAndAddBuffWithShape(BaseComponentData& data, const Property& mProperty, Entity self,
                                             const SourceData& srcData, bool isFriend,
                                             const EffectValue& attackValue, int32_t buffId,
                                             const EffectValue& buffValue, const ShapeComp& effectShape,
                                             float2 center, float attackEulerAngle) {
    const Ecs::BlobRef<BuffSetting> setting = SettingOf(data, buffId);
    const BuffProperty snapshot = BuffProperty::Build(mProperty);
    ForEachTarget(data, !isFriend, effectShape, center, attackEulerAngle, [&](const ValidTargetData& t) {
        // The two values stay apart: attackValue sizes the blow and buffValue goes with the buff,
        // together with the element and the caster snapshot.
        if (!Hit(data, mProperty, self, srcData, attackValue, t.entity).flags.x)
            ActionData::AddBuff(buffId, srcData, buffValue, mProperty.elementType, self, snapshot, setting,
                                data.buffBufferFromEntity[t.entity]);
    });
}
