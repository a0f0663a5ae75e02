/*
 * Decides for a standing unit whether it sets off in this step, either to a point or in a
 * direction. The rules share one order: pending transition and negative effects, then a live
 * taunt, then what the behaviour itself wants. A rule that makes no SetOff call leaves the unit
 * idle. Movement2Idle holds the matching rules for units already moving, so thresholds must be
 * changed in both together.
 */
#include "battle/behaviour/Idle2Movement.h"

#include "platform/ecs/Math.h"

using Ecs::Entity;
using Ecs::Math::DistanceSq;
using Ecs::Math::float2;

namespace {

// Idle units do not start to move while stunned or tied, nor while a transition is pending.
bool Gated(const SharedStateComp& shared, const NegativeEffectComp& effects) {
    return shared.waitNext || !effects.CanMove();
}

// A taunted patroller walks to its source until within attack range. True when a live taunt decided.
bool TauntedSetOff(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared, float2 pos,
                   const NegativeEffectComp& effects, float attackRange) {
    float2 src;
    if (!frame.LiveTaunt(effects, src))
        return false;
    if (DistanceSq(pos, src) > attackRange * attackRange)
        frame.SetOffTo(e, sortKey, shared, src);
    // True also when the source is already in range: the unit then stands still, and the caller
    // must not send it after another goal.
    return true;
}

// Patrol, and walking to `destination` (when given) while nothing is there to fight.
void PatrolFrom(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared, float2 pos,
                const NegativeEffectComp& effects, float fightRadius, float attackRange,
                const float2* destination) {
    if (Gated(shared, effects) || TauntedSetOff(frame, e, sortKey, shared, pos, effects, attackRange))
        return;
    CommandComp command;
    // A move command outranks opponents, so a steered unit walks away from a fight.
    if (frame.commandFromEntity.TryGetComponent(e, command) &&
        command.type == uint8_t(ECommandType::Movement)) {
        frame.SetOffIn(e, sortKey, shared, command.direction);
        return;
    }
    ValidTargetResultData opponent;
    // An opponent within the fight radius ends the search even when it is already in attack range.
    // Without the return the destination would pull the unit out of the fight.
    if (frame.NearestOpponent(e, pos, fightRadius, opponent)) {
        if (opponent.disSq > attackRange * attackRange)
            frame.SetOffTo(e, sortKey, shared, opponent.rawData.pos);
        return;
    }
    // The limit is a squared distance, so arrival means within 0.1: at 0.05 away the square is
    // 0.0025 and the unit stays.
    if (destination && DistanceSq(pos, *destination) > 0.01f)
        frame.SetOffTo(e, sortKey, shared, *destination);
}

}  // namespace

void Idle2Movement::Command(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                            const Ecs::Translation&, const NegativeEffectComp& effects,
                            const CommandComp& command) {
    if (Gated(shared, effects))
        return;
    float2 src;
    // No range is tested here, so a taunted unit sets off however close the source is.
    if (frame.LiveTaunt(effects, src))
        frame.SetOffTo(e, sortKey, shared, src);
    else if (command.type == uint8_t(ECommandType::Movement))
        frame.SetOffIn(e, sortKey, shared, command.direction);
}

void Idle2Movement::FollowNearestPlayer(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                                        const Ecs::Translation& pos, const NegativeEffectComp& effects,
                                        const FollowNearestPlayerBehaviour& behaviour) {
    if (Gated(shared, effects))
        return;
    float2 src;
    if (frame.LiveTaunt(effects, src)) {
        frame.SetOffTo(e, sortKey, shared, src);
        return;
    }
    ValidTargetResultData nearest;
    // The unit itself is left out, as it would otherwise be its own nearest target at distance 0.
    const auto mode = ECSUtility::EFindEntityMode::IgnoreSelf | ECSUtility::EFindEntityMode::IgnoreNoSense;
    if (ECSUtility::FindNearest(e, pos.Value.xy(), mode, frame.friendTargets, frame.noSenseFromEntity,
                                nearest) &&
        nearest.disSq > behaviour.stopDistance * behaviour.stopDistance)
        frame.SetOffTo(e, sortKey, shared, nearest.rawData.pos);
}

void Idle2Movement::Patrol(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                           const Ecs::Translation& pos, const NegativeEffectComp& effects,
                           const PatrolBehaviour& behaviour) {
    // Without a destination a patroller that finds no opponent stays where it is.
    PatrolFrom(frame, e, sortKey, shared, pos.Value.xy(), effects, behaviour.fightRadius,
               behaviour.attackRange, nullptr);
}

void Idle2Movement::GoAndPatrol(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                                const Ecs::Translation& pos, const NegativeEffectComp& effects,
                                const GoAndPatrolBehaviour& behaviour) {
    PatrolFrom(frame, e, sortKey, shared, pos.Value.xy(), effects, behaviour.fightRadius,
               behaviour.attackRange, &behaviour.destination);
}

// The state makes the leash work with two limits. With maxDistance 10 and backDistance 4, a unit
// 10 away sets off and turns to Back, still returns at 6, and turns to Warning at 4 or less, where
// it may fight again.
void Idle2Movement::FollowAndPatrol(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared,
                                    const Ecs::Translation& translation, const NegativeEffectComp& effects,
                                    FollowAndPatrolBehaviour& behaviour) {
    using State = FollowAndPatrolBehaviour::State;
    const float2 pos = translation.Value.xy();
    if (Gated(shared, effects) ||
        TauntedSetOff(frame, e, sortKey, shared, pos, effects, behaviour.attackRange))
        return;
    float2 followed;
    const bool hasFollowed = frame.TryGetPosition(behaviour.followedEntity, followed);
    // The 0 is only a filler: each use of `d2` is behind a test of `hasFollowed`.
    const float d2 = hasFollowed ? DistanceSq(pos, followed) : 0.0f;
    auto returnCheck = [&] {
        if (d2 > behaviour.backDistance * behaviour.backDistance) {
            frame.SetOffTo(e, sortKey, shared, followed);
            behaviour.state = uint8_t(State::Back);
        } else {
            behaviour.state = uint8_t(State::Warning);
        }
    };
    // There is no one left to return to, so the unit leaves Back and can look for opponents from
    // the next step on.
    if (!hasFollowed && behaviour.state == uint8_t(State::Back)) {
        behaviour.state = uint8_t(State::Warning);
        return;
    }
    // A returning unit is handled before the search, so opponents on the way do not distract it.
    if (hasFollowed &&
        (behaviour.state == uint8_t(State::Back) || d2 >= behaviour.maxDistance * behaviour.maxDistance)) {
        returnCheck();
        return;
    }
    ValidTargetResultData opponent;
    if (frame.NearestOpponent(e, pos, behaviour.fightRadius, opponent)) {
        // An opponent already in range needs no walk, and both the unit and its state stay
        // unchanged.
        if (opponent.disSq > behaviour.attackRange * behaviour.attackRange) {
            frame.SetOffTo(e, sortKey, shared, opponent.rawData.pos);
            behaviour.state = uint8_t(State::Warning);
        }
    } else if (hasFollowed) {
        // With nothing to fight the shorter limit applies even inside the leash: at 6 away, with
        // the limits above, the unit walks back.
        returnCheck();
    } else {
        behaviour.state = uint8_t(State::Warning);
    }
}

void Idle2Movement::Go(StateFrame& frame, Entity e, int sortKey, uint32_t seed, SharedStateComp& shared,
                       const Ecs::Translation& pos, GoBehaviour& behaviour) {
    // The order matters: while a transition is pending AdvanceWalker is not called, so the walker
    // does not advance. Tied or stunned walkers are not held back here, since this rule gets no
    // negative effects.
    if (shared.waitNext || !StateFrame::AdvanceWalker(e, sortKey, seed, frame.deltaTime, behaviour))
        return;
    const float2 v = behaviour.target - pos.Value.xy();
    const float lengthSq = Ecs::Math::LengthSq(v);
    // The limit, about 0.71 in distance, also keeps the division away from zero. For v = (3, 4)
    // the squared length is 25 and the direction is (0.6, 0.8).
    if (lengthSq > 0.5f)
        frame.SetOffIn(e, sortKey, shared, v * (1.0f / Ecs::Math::Sqrt(lengthSq)));
}
