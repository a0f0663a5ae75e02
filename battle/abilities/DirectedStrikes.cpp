/*
 * Turns an aim point into immediate blows on the opponents inside a half disc, a fan or a
 * rectangle. The attacks share one path: AimOf fixes position, direction and heading, StrikeAll
 * deals the hits, then the slash and effect are requested. RectangleCast and HalfDiscCast bundle
 * those steps, while the fan attack runs them itself because its effect sits elsewhere. No state
 * is kept between calls apart from the ability instance, which each attack finishes in the same
 * call that strikes, so one cast lands once.
 */
#include "battle/abilities/DirectedStrikes.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// A quarter turn in radians. ShapeComp takes the angle to either side of the heading, so 90
// degrees each way opens a half disc of 180.
constexpr float kHalfDisc = 1.5707964f;
constexpr float kRadiansPerDegree = 0.017453292f;

// The caster's position, the unit direction toward the aim point and its heading in degrees.
struct Aim {
    // The origin that positions are built from, the unit vector that offsets are scaled along, and
    // the matching angle that shapes, slashes and tinted effects are turned by. All three must
    // come from the same reading of the caster, or the marks would not lie over the area struck.
    float2 c;
    float2 d;
    float h;
};

// The direction comes from LaunchDirection and not from a plain subtraction, since an aim point on
// the caster itself has no direction to normalise; the heading is then derived from that result,
// so the two agree in that case too.
Aim AimOf(const BaseComponentData& data, Entity self, const AbilityInstance& instance) {
    const float2 c = F::PositionOf(data, self);
    const float2 d = F::LaunchDirection(c, instance.aimPos);
    return {c, d, F::HeadingOf(d)};
}

// `blows` full standard hits in a row on every opponent in the shape, with the caster's final element.
void StrikeAll(BaseComponentData& data, const AbilitySetting& setting, Entity self, bool isFriend,
               const PropertyComp& mPropertyComp, const EffectValue& effectValue, float2 center,
               const ShapeComp& shape, float heading, int blows) {
    // Built once, so all blows of a cast carry the same source.
    const SourceData source = F::Source(setting);
    F::ForEachTarget(data, isFriend, false, center, shape, heading, [&](const ValidTargetData& target) {
        // A target takes all its blows before the next target is visited, and each blow is a
        // separate StandardHit, not one hit of doubled value. With two blows and targets A and B
        // the order is A, A, B, B.
        for (int blow = 0; blow < blows; ++blow)
            F::StandardHit(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType,
                           effectValue, source, target.entity);
    });
}

// The rectangle strike with its slash and the caster's tinted effect; answers the rectangle's centre.
float2 RectangleCast(Entity self, bool isFriend, const PropertyComp& mPropertyComp, uint8_t elementType,
                     const AbilityInstance& instance, const AbilitySetting& setting, const AbilityParams& p,
                     BaseComponentData& data, Ecs::CommandBuffer& ecb, int blows) {
    // The aim is read once and reused for the blows, the slash and the effect.
    const Aim aim = AimOf(data, self, instance);
    const float width = F::Fp(setting, p, 3), length = F::Fp(setting, p, 4);
    // The shape takes half extents: a width of 2 and a length of 6 give (1, 3).
    const ShapeComp rectangle(float2(width * 0.5f, length * 0.5f));
    // Shapes are placed by their centre, so it is pushed half a length ahead to put the near edge
    // on the caster. At (0, 0) facing +x with length 6, m is (3, 0) and the rectangle covers x
    // from 0 to 6.
    const float2 m = aim.c + aim.d * (length * 0.5f);
    // The parameters are not in constructor order: fp0 is the ability ratio, which EffectValue
    // takes third, after fp1 and fp2.
    StrikeAll(data, setting, self, isFriend, mPropertyComp,
              EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)), m, rectangle,
              aim.h, blows);
    // The slash takes the same centre, heading and shape as the blows; change them together. It
    // also takes the elementType argument, whereas StrikeAll reads the element from finalProperty.
    F::SlashMark(data, F::Source(setting), self, isFriend, mPropertyComp, elementType, m, aim.h, rectangle);
    // Placed at the caster, not at m, unlike the slash.
    F::RequestTintedEffect(ecb, setting, elementType, F::Pf(setting, p, 0), aim.c, aim.h);
    return m;
}

// A half disc toward the aim point, its slash when `slash`, and the caster's tinted effect.
void HalfDiscCast(Entity self, bool isFriend, const PropertyComp& mPropertyComp, uint8_t elementType,
                  const AbilityInstance& instance, const AbilitySetting& setting, BaseComponentData& data,
                  Ecs::CommandBuffer& ecb, const EffectValue& effectValue, float radius, int32_t effectId,
                  bool slash) {
    const Aim aim = AimOf(data, self, instance);
    // The disc is centred on the caster itself, so no offset along the aim is needed as it is for
    // the rectangle.
    const ShapeComp halfDisc(radius, kHalfDisc);
    StrikeAll(data, setting, self, isFriend, mPropertyComp, effectValue, aim.c, halfDisc, aim.h, 1);
    if (slash)
        F::SlashMark(data, F::Source(setting), self, isFriend, mPropertyComp, elementType, aim.c, aim.h,
                     halfDisc);
    F::RequestTintedEffect(ecb, setting, elementType, effectId, aim.c, aim.h);
}

}  // namespace

void DirectedStrikes::Necromancer_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                              uint8_t elementType, AbilityInstance& instance,
                                              const AbilitySetting& setting, const AbilityParams& p,
                                              BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random&) {
    // Calls outside the Spelling state leave without touching the instance, so the attack waits
    // for that state; the Finish at the end then closes the cast.
    if (!F::InSpelling(instance))
        return;
    // The last argument is false: this attack leaves no slash mark.
    HalfDiscCast(self, isFriend, mPropertyComp, elementType, instance, setting, data, ecb,
                 EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                 F::Fp(setting, p, 3), F::Pf(setting, p, 0), false);
    AbilityInstanceExtensions::Finish(instance);
}

void DirectedStrikes::Shipmaster_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                             uint8_t elementType, AbilityInstance& instance,
                                             const AbilitySetting& setting, const AbilityParams& p,
                                             BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                             Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // Only the second component is set, so neither the first term nor the ability ratio adds to
    // these blows.
    HalfDiscCast(self, isFriend, mPropertyComp, elementType, instance, setting, data, ecb,
                 EffectValue(0.0f, F::Fp(setting, p, 0), 0.0f), F::Fp(setting, p, 1), F::Pf(setting, p, 0),
                 true);
    AbilityInstanceExtensions::Finish(instance);
}

void DirectedStrikes::Ruffina_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                          uint8_t elementType, AbilityInstance& instance,
                                          const AbilitySetting& setting, const AbilityParams& p,
                                          BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                          Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // One ratio feeds both the damage and the heal below, so tuning fp0 moves the two together.
    const float abilityRatio = F::Fp(setting, p, 0);
    HalfDiscCast(self, isFriend, mPropertyComp, elementType, instance, setting, data, ecb,
                 EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), abilityRatio), F::Fp(setting, p, 3),
                 F::Pf(setting, p, 0), true);
    // Runs once per cast after the strike and does not depend on it: the caster is healed by the
    // same amount whether the half disc held five opponents or none.
    F::StandardHeal(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType,
                    EffectValue(F::Fp(setting, p, 4), F::Fp(setting, p, 5), abilityRatio), F::Source(setting),
                    self);
    AbilityInstanceExtensions::Finish(instance);
}

void DirectedStrikes::Monster_FanRangeAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                             uint8_t, AbilityInstance& instance,
                                             const AbilitySetting& setting, const AbilityParams& p,
                                             BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                             Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // A fan without an effect is authored with no effect ids at all, so an empty array is no fault.
    const int32_t effectId = p.prefabIdParams.Length() > 0 ? p.prefabIdParams[0] : 0;
    // Used twice, for the reach of the fan and for the distance of its effect.
    const float radius = F::Fp(setting, p, 1);
    const Aim aim = AimOf(data, self, instance);
    // The opening fp2 is the full angle in degrees, so it is halved and converted: 60 becomes 30
    // to either side, about 0.524 radians. Only the first component of the damage is set.
    StrikeAll(data, setting, self, isFriend, mPropertyComp, EffectValue(F::Fp(setting, p, 0), 0.0f, 0.0f),
              aim.c, ShapeComp(radius, F::Fp(setting, p, 2) * 0.5f * kRadiansPerDegree), aim.h, 1);
    // With a radius of 4 the effect appears 2 ahead of the caster, in the middle of the fan's
    // reach. It gets the fixed angle 0 and not the heading.
    F::RequestEffect(ecb, effectId, aim.c + aim.d * (radius * 0.5f), 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void DirectedStrikes::Berserker_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // A single blow per target; the returned centre is not needed because nothing follows at it.
    RectangleCast(self, isFriend, mPropertyComp, elementType, instance, setting, p, data, ecb, 1);
    AbilityInstanceExtensions::Finish(instance);
}

void DirectedStrikes::Ranger_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random& random) {
    if (!F::InSpelling(instance))
        return;
    // One roll decides for the whole cast, not one per target, and it is drawn even if nobody
    // stands in the rectangle. The comparison is strict: with fp5 at 0.25 a roll of 0.2 doubles
    // the strike and a roll of 0.25 does not.
    const bool doubleStrike = F::RandomNumber(random) < F::Fp(setting, p, 5);
    // The centre is kept so that the burst lands exactly where the rectangle was struck, without
    // working out the aim again.
    const float2 m = RectangleCast(self, isFriend, mPropertyComp, elementType, instance, setting, p, data,
                                   ecb, doubleStrike ? 2 : 1);
    // Depends on the roll alone, so the burst and its effect also show when a doubled strike found
    // no target.
    if (doubleStrike) {
        F::BurstMark(data, F::Source(setting), self, isFriend, mPropertyComp, elementType, m);
        // Parameter pf1 is read only on a doubled strike.
        F::RequestEffect(ecb, F::Pf(setting, p, 1), m, 0.0f);
    }
    AbilityInstanceExtensions::Finish(instance);
}

void DirectedStrikes::DevilHerald_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                              uint8_t elementType, AbilityInstance& instance,
                                              const AbilitySetting& setting, const AbilityParams& p,
                                              BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random& random) {
    if (!F::InSpelling(instance))
        return;
    // Same roll and same parameter as in Ranger_BasicAttack, drawn before the targets are visited
    // so that they all get the same number of blows.
    const bool doubleStrike = F::RandomNumber(random) < F::Fp(setting, p, 5);
    RectangleCast(self, isFriend, mPropertyComp, elementType, instance, setting, p, data, ecb,
                  doubleStrike ? 2 : 1);
    AbilityInstanceExtensions::Finish(instance);
}
