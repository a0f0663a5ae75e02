/*
 * Decides for a moving unit whether it keeps going, by refreshing the heading in its
 * PathInterpretState, or stops and returns to idle. The rules follow the order of Idle2Movement:
 * gate, live taunt, then the behaviour's own goal. A moving unit goes on until told otherwise, so
 * arriving or losing the goal usually needs an explicit Stop, where the idle rules can simply
 * return.
 */
#include "battle/behaviour/Movement2Idle.h"

#include "battle/world/CommonConfig.h"
#include "platform/ecs/Math.h"

using Ecs::Entity;
using Ecs::Math::DistanceSq;
using Ecs::Math::float2;

namespace {

// A moving unit stunned or tied stops at once. True when the step ends here.
bool Gated(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
           const NegativeEffectComp& effects) {
    // A transition is already pending, so the step ends without asking for another.
    if (shared.waitNext)
        return true;
    if (!effects.CanMove()) {
        frame.Stop(e, sortKey, shared);
        return true;
    }
    return false;
}

// A taunted patroller heads for its source and stops within attack range. True when a live taunt
// decided.
bool TauntedHeading(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared, float2 pos,
                    const NegativeEffectComp& effects, float attackRange, PathInterpretState& moving) {
    float2 src;
    if (!frame.LiveTaunt(effects, src))
        return false;
    // The limit is the one the idle rule uses for setting off. With an attack range of 3, a unit
    // 3.1 away walks on and one exactly 3 away stops, so it does not start again at once.
    if (DistanceSq(pos, src) > attackRange * attackRange)
        frame.HeadFor(e, moving, src);
    else
        frame.Stop(e, sortKey, shared);
    return true;
}

// The goals are tried in order of rank: command, opponent, destination. The first that applies
// decides alone, and the unit stops when none does.
void PatrolFrom(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared, float2 pos,
                const NegativeEffectComp& effects, float fightRadius, float attackRange,
                const float2* destination, PathInterpretState& moving) {
    if (Gated(frame, e, sortKey, shared, effects) ||
        TauntedHeading(frame, e, sortKey, shared, pos, effects, attackRange, moving))
        return;
    CommandComp command;
    if (frame.commandFromEntity.TryGetComponent(e, command) &&
        command.type == uint8_t(ECommandType::Movement)) {
        // The heading is written again in each step, so the unit follows a turning joystick.
        frame.HeadIn(e, moving, command.direction);
        return;
    }
    ValidTargetResultData opponent;
    // The opponent's position is searched anew each step, so the unit chases a moving target
    // rather than the place where it was first seen.
    if (frame.NearestOpponent(e, pos, fightRadius, opponent)) {
        if (opponent.disSq > attackRange * attackRange)
            frame.HeadFor(e, moving, opponent.rawData.pos);
        else
            frame.Stop(e, sortKey, shared);
        return;
    }
    // The else covers two cases: a patroller that has no destination, and a unit that has come
    // within 0.1 of it.
    if (destination && DistanceSq(pos, *destination) > 0.01f)
        frame.HeadFor(e, moving, *destination);
    else
        frame.Stop(e, sortKey, shared);
}

}  // namespace

void Movement2Idle::Command(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                            const Ecs::Translation&, const NegativeEffectComp& effects,
                            const CommandComp& command, PathInterpretState& moving) {
    if (Gated(frame, e, sortKey, shared, effects))
        return;
    float2 src;
    // A taunted unit keeps heading for the source without a range test, and a released joystick
    // stops it only when no taunt is live.
    if (frame.LiveTaunt(effects, src))
        frame.HeadFor(e, moving, src);
    else if (command.type == uint8_t(ECommandType::Movement))
        frame.HeadIn(e, moving, command.direction);
    else
        frame.Stop(e, sortKey, shared);
}

void Movement2Idle::FollowNearestPlayer(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                                        const Ecs::Translation& pos, const NegativeEffectComp& effects,
                                        const FollowNearestPlayerBehaviour& behaviour,
                                        PathInterpretState& moving) {
    if (Gated(frame, e, sortKey, shared, effects))
        return;
    float2 src;
    if (frame.LiveTaunt(effects, src)) {
        frame.HeadFor(e, moving, src);
        return;
    }
    ValidTargetResultData nearest;
    const auto mode = ECSUtility::EFindEntityMode::IgnoreSelf | ECSUtility::EFindEntityMode::IgnoreNoSense;
    // The length is tested first, so the search never runs on an empty table. No friend found, an
    // empty table and a friend within the stop distance all end in Stop.
    if (frame.friendTargets.Length() > 0 &&
        ECSUtility::FindNearest(e, pos.Value.xy(), mode, frame.friendTargets, frame.noSenseFromEntity,
                                nearest) &&
        nearest.disSq > behaviour.stopDistance * behaviour.stopDistance)
        frame.HeadFor(e, moving, nearest.rawData.pos);
    else
        frame.Stop(e, sortKey, shared);
}

void Movement2Idle::Patrol(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                           const Ecs::Translation& pos, const NegativeEffectComp& effects,
                           const PatrolBehaviour& behaviour, PathInterpretState& moving) {
    // No destination is given, so the unit stops as soon as no opponent is within its fight
    // radius.
    PatrolFrom(frame, e, sortKey, shared, pos.Value.xy(), effects, behaviour.fightRadius,
               behaviour.attackRange, nullptr, moving);
}

void Movement2Idle::GoAndPatrol(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                                const Ecs::Translation& pos, const NegativeEffectComp& effects,
                                const GoAndPatrolBehaviour& behaviour, PathInterpretState& moving) {
    PatrolFrom(frame, e, sortKey, shared, pos.Value.xy(), effects, behaviour.fightRadius,
               behaviour.attackRange, &behaviour.destination, moving);
}

void Movement2Idle::FollowAndPatrol(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                                    const Ecs::Translation& translation, const NegativeEffectComp& effects,
                                    FollowAndPatrolBehaviour& behaviour, PathInterpretState& moving) {
    using State = FollowAndPatrolBehaviour::State;
    const float2 pos = translation.Value.xy();
    if (Gated(frame, e, sortKey, shared, effects) ||
        TauntedHeading(frame, e, sortKey, shared, pos, effects, behaviour.attackRange, moving))
        return;
    float2 followed;
    const bool hasFollowed = frame.TryGetPosition(behaviour.followedEntity, followed);
    // Like its idle counterpart, this is meaningful only while `hasFollowed` is true.
    const float d2 = hasFollowed ? DistanceSq(pos, followed) : 0.0f;
    // Within the back distance it stops; the idle step turns it to Warning later.
    auto returnCheck = [&] {
        if (d2 > behaviour.backDistance * behaviour.backDistance) {
            frame.HeadFor(e, moving, followed);
            // Back holds from step to step, so the unit walks on past the outer limit until it is
            // within the back distance. With limits 10 and 4 it is still returning at 6.
            behaviour.state = uint8_t(State::Back);
        } else {
            frame.Stop(e, sortKey, shared);
        }
    };
    // The followed entity is gone, so the state leaves Back; otherwise the unit could not turn to
    // opponents in later steps.
    if (!hasFollowed && behaviour.state == uint8_t(State::Back)) {
        behaviour.state = uint8_t(State::Warning);
        return;
    }
    // Strictly beyond the leash, where the idle step acts at equality.
    if (hasFollowed &&
        (behaviour.state == uint8_t(State::Back) || d2 > behaviour.maxDistance * behaviour.maxDistance)) {
        returnCheck();
        return;
    }
    ValidTargetResultData opponent;
    // The search is skipped when the opposing side has no targets, and the unit falls through to
    // the follow rule.
    if (frame.OpposingTargets(e).Length() > 0 &&
        frame.NearestOpponent(e, pos, behaviour.fightRadius, opponent)) {
        // Chasing marks the unit as Warning, which also gives it the longer leash in Any2Spell.
        // Stopping in range leaves the state alone.
        if (opponent.disSq > behaviour.attackRange * behaviour.attackRange) {
            frame.HeadFor(e, moving, opponent.rawData.pos);
            behaviour.state = uint8_t(State::Warning);
        } else {
            frame.Stop(e, sortKey, shared);
        }
    } else if (hasFollowed) {
        // With no opponent near, the unit closes in on the one it follows down to the back
        // distance, then stops.
        returnCheck();
    } else {
        behaviour.state = uint8_t(State::Warning);
    }
}

void Movement2Idle::Go(StateFrame& frame, Entity e, int sortKey, uint32_t seed, SharedStateComp& shared,
                       const Ecs::Translation& pos, GoBehaviour& behaviour, PathInterpretState& moving) {
    if (shared.waitNext)
        return;
    // AdvanceWalker returning false means no walking in this step, so a walker under way has to be
    // stopped; the idle rule just stays put.
    if (!StateFrame::AdvanceWalker(e, sortKey, seed, frame.deltaTime, behaviour)) {
        frame.Stop(e, sortKey, shared);
        return;
    }
    const float2 v = behaviour.target - pos.Value.xy();
    const float lengthSq = Ecs::Math::LengthSq(v);
    // This is the exact opposite of the idle rule's test, so no distance makes a walker both stop
    // and set off. It also keeps a zero length out of the division below.
    if (lengthSq <= 0.5f) {
        frame.Stop(e, sortKey, shared);
        return;
    }
    // `dest` receives a direction of length 1 here, not a point: v = (3, 4) gives (0.6, 0.8).
    moving.dest = v * (1.0f / Ecs::Math::Sqrt(lengthSq));
    // The speed is written in each walking step, so a change of `isVolient` takes effect in the
    // next one; when set, it doubles the default speed.
    moving.speed = CommonConfig::s_defaultMoveSpeed * (behaviour.isVolient ? 2.0f : 1.0f);
}
