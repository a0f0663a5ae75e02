/*
 * Two entry points share these helpers. Fire runs when a trigger meets a domain and hands out the
 * buff; LaunchOnCast runs from an updater's frame and turns a cast of the watched unit into a
 * flying strike, with ReactToCast deciding whether there is one.
 */
#include "battle/linkage/effects/BuffEffect.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSUtility.h"

namespace {

// These enums index separate lists: Buff reads i0, Speed and Life read f2 and f3, and Template
// reads p0, so equal values do not clash.
enum Param : int { Buff };
enum Launch : int { Speed = 2, Life = 3 };
enum LaunchPrefab : int { Template };
constexpr float kLaunchInterval = 0.05f;

}  // namespace

void BuffEffect::Fire(const EffectFrame& frame, const LinkageTriggerJob& job, const Family& family,
                      const Variant& variant) {
    const int32_t buffId = frame.I(Buff);
    const Entity owner = frame.Owner();
    // The effect rate index alone decides the form. A plain family has -1 there, so the rates must
    // not be read for it.
    const bool full = family.effectRate != kPlain;
    const EffectValue effectValue =
        full ? EffectValue(frame.F(family.effectRate), frame.F(family.elementRate), 0.0f) : EffectValue();
    const FullBuff fullBuff{effectValue};
    // The grant has to stay on the left of the &&: it must run for each variant, while the updater
    // follows only if the grant reports true and the variant asks for one.
    if (GrantBuff(frame, buffId, owner, owner, full ? &fullBuff : nullptr) && variant.updater)
        CreateBuffUpdater(frame, owner, owner);
    if (variant.spread != ESpread::None)
        FriendSpread(frame, buffId, variant.spread == ESpread::WithUpdaters);
    // Leaves before the courier indices are used, as a family without couriers may hold mere zeros
    // there, which would read unrelated parameters.
    if (variant.couriers == ECouriers::None)
        return;
    LinkageDomainData domainData;
    job.domainDataFromEntity.TryGetComponent(frame.domain, domainData);
    const int32_t arrivalEffect = frame.P(family.courierEffect);
    // The default is the buff with an updater; the Action variant replaces it below with an action
    // that carries the same buff and arrival effect.
    CourierPayload payload = CourierPayload::BuffAndUpdater(!full, buffId, arrivalEffect, effectValue);
    if (variant.couriers == ECouriers::Action) {
        const ActionBuilder action = ActionBuilder::Create(ActionData::ETargetType::EventTarget);
        payload = CourierPayload::Action(
            (full ? action.Buff(buffId, effectValue, uint8_t(frame.elementType)) : action.Buff(buffId))
                .Effect(arrivalEffect)
                .Build());
    }
    BuffCourier(frame, domainData, frame.P(family.courierTemplate), frame.F(family.courierSpeed), payload);
}

bool BuffEffect::ReactToCast(const UpdateFrame& frame, bool (*castFilter)(EAbilityType),
                             CastReaction& reaction) {
    const WatchedBuff watched = WatchBuff(frame, true);
    if (watched.index < 0)
        return false;
    // Set before the cast is judged, so the unit is filled in even when the result is false.
    reaction.unit = watched.unit;
    reaction.cast = SpellReaction(frame, watched.unit);
    // The created check comes first because the cast reference is empty when the unit has no
    // matching cast, and the filter reads through it.
    return reaction.cast.IsCreated() && castFilter(EAbilityType(reaction.cast->abilityType));
}

Ecs::Entity BuffEffect::LaunchOnCast(const UpdateFrame& frame, bool (*castFilter)(EAbilityType),
                                     const ActionData& action) {
    CastReaction reaction;
    if (!ReactToCast(frame, castFilter, reaction))
        return Entity();
    float2 facing;
    // The strike flies along a direction vector, so the heading in degrees is converted first; a
    // unit without a heading counts as 0 degrees.
    ECSUtility::DegreesToForward(Heading(frame, reaction.unit), facing);
    return FlyingStrikeSummon(frame, frame.P(Template), Position(frame, reaction.unit), facing,
                              frame.F(Speed), frame.F(Life), reaction.unit, action, true, kLaunchInterval);
}

Ecs::Math::float2 BuffEffect::Position(const Frame& frame, Entity unit) {
    Ecs::Translation pos;
    frame.data.posFromEntity.TryGetComponent(unit, pos);
    return pos.Value.xy();
}

float BuffEffect::Heading(const Frame& frame, Entity unit) {
    EulerAngle2D heading;
    frame.data.eulerAngleFromEntity.TryGetComponent(unit, heading);
    return heading.Value;
}
