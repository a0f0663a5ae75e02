/*
 * Applies damage and buffs straight from the ability's call, with no spawned entity to carry them.
 * Each method does nothing outside the spelling state and ends the cast through Finish; all but
 * Monster_DurativeRangeDamage do so in the first call that passes that check. The timed one stays
 * in the state over many frames and keeps the time of its next strike in the instance. The element
 * is taken from the caster's final property, not from the element argument, which is left unnamed.
 */
#include "battle/abilities/MonsterStrikes.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

// A single hit on the locked target, with no shape and no effect request.
void MonsterStrikes::Monster_LockAttack(float, Entity self, bool, PropertyComp& mPropertyComp, uint8_t,
                                        AbilityInstance& instance, const AbilitySetting& setting,
                                        const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer&,
                                        Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // A target without a life component is skipped, yet the cast finishes below and is used up.
    if (data.lifeFromEntity.HasComponent(instance.aimTarget))
        F::StandardHit(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType,
                       EffectValue(F::Fp(setting, p, 0), F::Fp(setting, p, 1), 0.0f), F::Source(setting),
                       instance.aimTarget);
    AbilityInstanceExtensions::Finish(instance);
}

void MonsterStrikes::Monster_LockCircleAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                              uint8_t, AbilityInstance& instance,
                                              const AbilitySetting& setting, const AbilityParams& p,
                                              BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // The false flag and the empty value make ip0 a plain buff;
    // Monster_LockCircleAttack_EffectBuff passes true and a value in the same two places.
    F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
              EffectValue(F::Fp(setting, p, 0), F::Fp(setting, p, 1), 0.0f), F::Source(setting),
              instance.aimPos, ShapeComp(F::Fp(setting, p, 2)), {true, F::Ip(setting, p, 0), false, {}});
    // Requested whether or not the strike found anyone in the circle.
    F::RequestEffect(ecb, F::Pf(setting, p, 0), instance.aimPos, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

// Only stamps a buff and deals no damage of its own; fp0 and fp1 become the buff's value.
void MonsterStrikes::Monster_LockBuff(float, Entity self, bool, PropertyComp& mPropertyComp, uint8_t,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer&,
                                      Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    if (data.lifeFromEntity.HasComponent(instance.aimTarget)) {
        const int32_t buffId = F::Ip(setting, p, 0);
        // The buff is given properties built from the caster's final property at this moment,
        // together with the row looked up for the same id.
        F::StampValuedBuff(data, self, F::Source(setting), buffId, F::LookUpBuff(data, buffId),
                           BuffProperty::Build(mPropertyComp.finalProperty),
                           mPropertyComp.finalProperty.elementType,
                           EffectValue(F::Fp(setting, p, 0), F::Fp(setting, p, 1), 0.0f), instance.aimTarget);
    }
    AbilityInstanceExtensions::Finish(instance);
}

// Strikes on a schedule measured against stateTimer. With fp4 at 0.5 and fp2 at 2, and frames
// shorter than the interval, strikes fall due at 0, 0.5, 1, 1.5 and 2.
void MonsterStrikes::Monster_DurativeRangeDamage(float, Entity self, bool isFriend,
                                                 PropertyComp& mPropertyComp, uint8_t,
                                                 AbilityInstance& instance, const AbilitySetting& setting,
                                                 const AbilityParams& p, BaseComponentData& data,
                                                 Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // The instance keeps its parameters between frames, so the clock is reset on entry; a time
    // left from an earlier cast would hold back the first strike.
    if (instance.isEnterSpelling)
        instance.tempFloat4Params.x = 0.0f;
    // At most one strike is made per call. After a frame longer than the interval the missed
    // strikes follow one per frame, as long as the cast lasts.
    if (instance.tempFloat4Params.x <= instance.stateTimer) {
        const float scatter = F::Fp(setting, p, 3);
        const float a = F::RandomNumber(data.random) * 2.0f * float(M_PI);
        // Maps a draw from 0 to 1 onto -scatter to scatter: with a scatter of 4, a draw of 0.25
        // gives -2, which lands on the opposite side of the caster. The distance is linear in the
        // draw, so evenly spread draws crowd the points toward the centre.
        const float d = scatter * (2.0f * F::RandomNumber(data.random)) - scatter;
        // The caster's position is read again for every strike, so the scattered area moves along
        // with it.
        const float2 point = F::PositionOf(data, self) + float2(std::cos(a), std::sin(a)) * d;
        F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
                  EffectValue(F::Fp(setting, p, 0), F::Fp(setting, p, 1), 0.0f), F::Source(setting), point,
                  ShapeComp(F::Fp(setting, p, 5)), {true, F::Ip(setting, p, 0), false, {}});
        // Takes a third draw after angle and distance; 0.75 gives 5 within the range of -10 to 10.
        F::RequestEffect(ecb, F::Pf(setting, p, 0), point, F::RandomNumber(data.random) * 20.0f - 10.0f);
        // Adds to the due time and not to the current time, so late frames do not stretch the
        // rhythm: a strike due at 0.5 but made at 0.53 still leaves the next one due at 1.
        instance.tempFloat4Params.x += F::Fp(setting, p, 4);
    }
    // Checked after the strike, so one that falls due in the last frame is still made.
    if (instance.stateTimer >= F::Fp(setting, p, 2))
        AbilityInstanceExtensions::Finish(instance);
}

// Differs from Monster_LockCircleAttack in its indices as well: the radius is fp1 here, because
// fp2 and fp3 belong to the buff's value.
void MonsterStrikes::Monster_LockCircleAttack_EffectBuff(float, Entity self, bool isFriend,
                                                         PropertyComp& mPropertyComp, uint8_t,
                                                         AbilityInstance& instance,
                                                         const AbilitySetting& setting,
                                                         const AbilityParams& p, BaseComponentData& data,
                                                         Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
              EffectValue(F::Fp(setting, p, 0), 0.0f, 0.0f), F::Source(setting), instance.aimPos,
              ShapeComp(F::Fp(setting, p, 1)),
              {true, F::Ip(setting, p, 0), true,
               EffectValue(F::Fp(setting, p, 2), 0.0f, 0.0f, F::Fp(setting, p, 3))});
    F::RequestEffect(ecb, F::Pf(setting, p, 0), instance.aimPos, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

// Centred on the caster's current position, so the aim point is not read. The empty options leave
// the strike without a buff id from the row.
void MonsterStrikes::Monster_CircleAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                          uint8_t, AbilityInstance& instance, const AbilitySetting& setting,
                                          const AbilityParams& p, BaseComponentData& data,
                                          Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
              EffectValue(F::Fp(setting, p, 0), 0.0f, 0.0f), F::Source(setting), c,
              ShapeComp(F::Fp(setting, p, 1)), {});
    // An empty list is the row's way of saying "no effect".
    F::RequestEffect(ecb, p.prefabIdParams.Length() > 0 ? F::Pf(setting, p, 0) : 0, c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}
