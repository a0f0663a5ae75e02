/*
 * Resolves abilities centred on the caster. A member returns at once outside Spelling; inside it,
 * it reads the caster's position, applies its hits, heals or buffs round that point, requests an
 * effect there and finishes the instance, which keeps the cast from acting again. CircleCast
 * carries the strike and effect for three of the basic attacks, while the others call the
 * AbilityFrame helpers themselves. Tanker_FinalSkill alone stays in Spelling over several frames,
 * counting its pulses in instance.tempInt2Params.x and moving units through PushVelocity and Push.
 */
#include "battle/abilities/CircleStrikes.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/world/BattleEnums.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// The standard member's cast with its own rates, radius and buff.
void CircleCast(Entity self, bool isFriend, const PropertyComp& mPropertyComp, uint8_t elementType,
                const AbilitySetting& setting, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                const EffectValue& effectValue, float radius, int32_t buffId, int32_t effectId) {
    // Read once, so that strike and effect share one centre.
    const float2 c = F::PositionOf(data, self);
    // The strike takes its element from finalProperty, while the tint below takes the elementType
    // argument. They are separate inputs, so one must not be swapped for the other.
    F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
              effectValue, F::Source(setting), c, ShapeComp(radius), {true, buffId, false, {}});
    // Requested whatever the strike found, so a cast into an empty circle still shows.
    F::RequestTintedEffect(ecb, setting, elementType, effectId, c, 0.0f);
}

// The Tanker's push on a unit `offset` from the centre: full speed at the centre, falling with the
// squared distance and never below a tenth (nor NaN, for a circle of radius 0); along +x from the centre.
float2 PushVelocity(float2 offset, float radius, float speedAtCentre) {
    // Working with the squared distance puts off the square root until a direction is needed. With
    // radius 10 and speed 8, a unit at offset (3, 4) has dSq 25, a weight of 1 - 25/100 = 0.75 and
    // a speed of 6.
    const float dSq = offset.x * offset.x + offset.y * offset.y;
    float w = 1.0f - dSq / (radius * radius);
    // Negated because NaN fails every ordered comparison: a plain w < 0.1f would let 0/0 through
    // into the velocity. The floor also catches the negative weights of units beyond the rim,
    // which would otherwise be pulled inwards.
    if (!(w >= 0.1f))
        w = 0.1f;
    const float speed = speedAtCentre * w;
    // Dividing by the distance normalises and scales in one step: offset (3, 4) at speed 6 gives a
    // factor of 6/5 = 1.2 and the velocity (3.6, 4.8). A unit exactly on the centre has no
    // direction, and the test keeps it from a division by zero.
    return dSq > 0.0f ? offset * (speed / std::sqrt(dSq)) : float2(speed, 0.0f);
}

// Fixed units stay; walkers are woken with their push velocity kept, movers just turned.
void Push(const BaseComponentData& data, Entity unit, float2 velocity) {
    // Tested first, so the tag wins even on a unit that also has a movement component.
    if (data.fixTagFromEntity.HasComponent(unit))
        return;
    // MovementComp takes precedence; the simple component is tried when it is absent, and a unit
    // with neither is left alone.
    if (data.movementFromEntity.HasComponent(unit)) {
        MovementComp& movement = data.movementFromEntity[unit];
        // The velocity is replaced, not added to, so repeated pulses do not pile up speed.
        movement.velocity = velocity;
        movement.sleep = false;
    } else if (data.simpleMovementFromEntity.HasComponent(unit)) {
        data.simpleMovementFromEntity[unit].velocity = velocity;
    }
}

}  // namespace

void CircleStrikes::DarkKnight_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // fp0 goes last in the effect value, behind fp1 and fp2; keep that order when editing the
    // parameters.
    CircleCast(self, isFriend, mPropertyComp, elementType, setting, data, ecb,
               EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
               F::Fp(setting, p, 3), F::Ip(setting, p, 0), F::Pf(setting, p, 0));
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::WindSeeker_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // The parameter layout differs from DarkKnight_BasicAttack: here fp0 is the middle component,
    // with the outer two zero, and fp1 is the radius.
    CircleCast(self, isFriend, mPropertyComp, elementType, setting, data, ecb,
               EffectValue(0.0f, F::Fp(setting, p, 0), 0.0f), F::Fp(setting, p, 1), F::Ip(setting, p, 0),
               F::Pf(setting, p, 0));
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::FrozenWarrior_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                              uint8_t elementType, AbilityInstance& instance,
                                              const AbilitySetting& setting, const AbilityParams& p,
                                              BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const int32_t selfBuffId = F::Ip(setting, p, 0);
    const Ecs::BlobRef<BuffSetting> selfBuff = F::LookUpBuff(data, selfBuffId);
    // The hit buff is ip1 here because ip0 is taken by the caster's own buff.
    CircleCast(self, isFriend, mPropertyComp, elementType, setting, data, ecb,
               EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
               F::Fp(setting, p, 3), F::Ip(setting, p, 1), F::Pf(setting, p, 0));
    // Stamped outside any hit test, so the caster gains the buff even from an empty circle. fp0 is
    // the third component of both the strike and this buff, so tuning it changes both.
    F::StampValuedBuff(
        data, self, F::Source(setting), selfBuffId, selfBuff,
        BuffProperty::Build(mPropertyComp.finalProperty), elementType,
        EffectValue(F::Fp(setting, p, 4), F::Fp(setting, p, 5), F::Fp(setting, p, 0), F::Fp(setting, p, 6)),
        self);
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::Monster_CircleRangeAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                              uint8_t elementType, AbilityInstance& instance,
                                              const AbilitySetting& setting, const AbilityParams& p,
                                              BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // Two pairs of rates, each blended from centre to rim by the same weight t.
    const float centerEffect = F::Fp(setting, p, 0), rimEffect = F::Fp(setting, p, 1);
    const float centerElement = F::Fp(setting, p, 2), rimElement = F::Fp(setting, p, 3);
    const float radius = F::Fp(setting, p, 4);
    const float2 c = F::PositionOf(data, self);
    const SourceData source = F::Source(setting);
    F::ForEachTarget(data, isFriend, false, c, ShapeComp(radius), 0.0f, [&](const ValidTargetData& target) {
        const float2 d = target.pos - c;
        // The weight grows with the squared distance, so the centre value holds longer than in a
        // linear blend. With radius 10, a unit at distance 5 gets t = 0.25; rates of 2 at the
        // centre and 1 at the rim then give 1.75, not 1.5.
        float t = (d.x * d.x + d.y * d.y) / (radius * radius);
        // Holds units beyond the rim at the rim rates instead of extrapolating past them. The
        // negated test also turns the NaN of a zero radius into 1.
        if (!(t <= 1.0f))
            t = 1.0f;
        const EffectValue value(centerEffect + (rimEffect - centerEffect) * t,
                                centerElement + (rimElement - centerElement) * t, 0.0f);
        // The hit uses the elementType argument, unlike the strikes here that read
        // finalProperty.elementType.
        F::StandardHit(data, setting, self, mPropertyComp, elementType, value, source, target.entity);
    });
    F::RequestEffect(ecb, F::Pf(setting, p, 0), c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::WolfOfDark_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const int32_t buffId = F::Ip(setting, p, 0);
    const EffectValue value(0.0f, F::Fp(setting, p, 0), 0.0f);
    const float2 c = F::PositionOf(data, self);
    const SourceData source = F::Source(setting);
    // The two lists are named from one fixed side, so isFriend decides which of them is the
    // caster's own.
    const auto& friends = isFriend ? data.validFriendTargets : data.validEnemyTargets;
    // The look-up and the snapshot are skipped when the caster's side has no listed units; the
    // effect and the finish below still happen.
    if (friends.IsCreated() && friends.Length() > 0) {
        const Ecs::BlobRef<BuffSetting> buff = F::LookUpBuff(data, buffId);
        // Built once, so all the friends reached in this cast receive the same caster figures.
        const BuffProperty snapshot = BuffProperty::Build(mPropertyComp.finalProperty);
        F::ForEachTarget(data, isFriend, true, c, ShapeComp(F::Fp(setting, p, 1)), 0.0f,
                         [&](const ValidTargetData& target) {
                             F::StampValuedBuff(data, self, source, buffId, buff, snapshot,
                                                mPropertyComp.finalProperty.elementType, value,
                                                target.entity);
                         });
    }
    F::RequestTintedEffect(ecb, setting, elementType, F::Pf(setting, p, 0), c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::Tanker_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp, uint8_t,
                                      AbilityInstance& instance, const AbilitySetting& setting,
                                      const AbilityParams& p, BaseComponentData& data,
                                      Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const SourceData source = F::Source(setting);
    // The pulse count has to be zeroed before the timer test below reads it, or a value left in
    // the slot would delay or cut short the channel. The caster's buff belongs to this entry frame
    // and is not renewed by later pulses.
    if (instance.isEnterSpelling) {
        instance.tempInt2Params.x = 0;
        const int32_t casterBuffId = F::Ip(setting, p, 2);
        F::StampPlainBuff(data, self, source, casterBuffId, F::LookUpBuff(data, casterBuffId), self);
    }
    // Pulse n is due at fp5 * n on the state timer, so a late frame does not shift the ones after
    // it. With fp5 = 0.5 they fall due at 0, 0.5 and 1. A call makes at most one pulse: at timer
    // 1.2 with one pulse done, the second comes now and the third in the next call.
    if (!(instance.stateTimer >= F::Fp(setting, p, 5) * float(instance.tempInt2Params.x)))
        return;
    const float radius = F::Fp(setting, p, 3), pushSpeed = F::Fp(setting, p, 4);
    const float2 c = F::PositionOf(data, self);
    const EffectValue value(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0));
    const int32_t buffId = F::Ip(setting, p, 0);
    const auto& enemies = isFriend ? data.validEnemyTargets : data.validFriendTargets;
    // With no enemies listed there is nobody to buff, so the look-up is skipped and an unset
    // reference takes its place.
    const Ecs::BlobRef<BuffSetting> buff = enemies.IsCreated() && enemies.Length() > 0
                                               ? F::LookUpBuff(data, buffId)
                                               : Ecs::BlobRef<BuffSetting>();
    F::ForEachTarget(data, isFriend, false, c, ShapeComp(radius), 0.0f, [&](const ValidTargetData& target) {
        // The buff depends on StandardHit returning true; the push after it does not, so a unit
        // whose hit failed is still thrown back.
        if (F::StandardHit(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType, value,
                           source, target.entity))
            F::StampPlainBuff(data, self, source, buffId, buff, target.entity);
        Push(data, target.entity, PushVelocity(target.pos - c, radius, pushSpeed));
    });
    F::RequestEffect(ecb, F::Pf(setting, p, 0), c, 0.0f);
    // Counted after the pulse: ip1 = 3 finishes on the third, and an ip1 of zero or less still
    // gives one.
    if (++instance.tempInt2Params.x >= F::Ip(setting, p, 1))
        AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::BigMother_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                          uint8_t elementType, AbilityInstance& instance,
                                          const AbilitySetting& setting, const AbilityParams& p,
                                          BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                          Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    const EffectValue value(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0));
    const SourceData source = F::Source(setting);
    // The true argument turns the walk to the caster's own side, where the strikes pass false.
    F::ForEachTarget(
        data, isFriend, true, c, ShapeComp(F::Fp(setting, p, 3)), 0.0f, [&](const ValidTargetData& target) {
            F::StandardHeal(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType,
                            value, source, target.entity);
        });
    F::RequestTintedEffect(ecb, setting, elementType, F::Pf(setting, p, 0), c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::WaveDancer_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    // One shape serves both strike and slash, so the mark covers exactly the area that was struck.
    const ShapeComp circle(F::Fp(setting, p, 3));
    const SourceData source = F::Source(setting);
    F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
              EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)), source, c,
              circle, {});
    // Made outside any hit test, and with the elementType argument where the strike above uses
    // finalProperty.elementType.
    F::SlashMark(data, source, self, isFriend, mPropertyComp, elementType, c, 0.0f, circle);
    F::RequestTintedEffect(ecb, setting, elementType, F::Pf(setting, p, 0), c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}
