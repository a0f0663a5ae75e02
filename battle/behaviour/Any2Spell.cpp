/*
 * Turns a unit's ability list into at most one cast per call. The entry points first drop out on a
 * pending transition, a stun, a captain's move order or a broken leash, then walk the list and let
 * StateSystem::CheckAbility accept an ability and fill in its target. The accepted one becomes a
 * spell state in Begin, requested through the frame's command buffer under the unit's sort key. A
 * live taunt lifts the command and leash rules for the automatic choices, but blocks the player's
 * request for a final ability.
 */
#include "battle/behaviour/Any2Spell.h"

#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/behaviour/StateSystem.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSExtensions.h"
#include "platform/ecs/Math.h"

using Ecs::Entity;
using Ecs::Math::float2;

namespace {

void StartCast(StateFrame& frame, Entity e, int sortKey, SharedStateComp& shared, int32_t abilityId,
               Entity target, float2 targetPos) {
    // The target and its position are both stored as they are at the start of the cast.
    SpellState spell;
    spell.state = uint8_t(SpellState::State::Begin);
    spell.abilityId = abilityId;
    spell.target = target;
    spell.targetPos = targetPos;
    StateSystem::ChangeState(e, sortKey, frame.ecb, shared, spell);
}

// A unit without an energy row gets a default EnergyComp, so callers need no separate case for it.
EnergyComp EnergyOf(const Any2Spell::Lookups& lookups, Entity e) {
    EnergyComp energy;
    lookups.energy.TryGetComponent(e, energy);
    return energy;
}

// The squared leash of a teammate: its max distance while it may fight, its back distance on the way
// back.
float LeashSq(const FollowAndPatrolBehaviour& behaviour) {
    // The two distances keep a teammate from flickering at the edge. With maxDistance 10 and
    // backDistance 4, a unit 6 away may fight in Warning (36 < 100), but counts as out of its
    // leash on the way back (36 >= 16).
    const float r = behaviour.state == uint8_t(FollowAndPatrolBehaviour::State::Warning)
                        ? behaviour.maxDistance
                        : behaviour.backDistance;
    return r * r;
}

// Last to first, the first ability the check accepts starts.
bool TryAbilities(StateFrame& frame, const Any2Spell::Lookups& lookups, Entity e, int sortKey,
                  SharedStateComp& shared, float2 origin, const NegativeEffectComp& effects, bool isTaunt,
                  bool isFriend, bool skipFinal) {
    // The buffer is indexed without a presence test, so the unit must own an AbilityBuffer.
    const auto abilities = lookups.abilities[e].Reinterpret<AbilityInstance>();
    const EnergyComp energy = EnergyOf(lookups, e);
    // List order is priority: of three ready abilities the one at index 2 is asked first, and 1
    // and 0 are reached only when it is refused.
    for (int i = abilities.Length() - 1; i >= 0; --i) {
        const AbilityInstance& instance = abilities[i];
        const AbilitySetting& setting = instance.settingRef.Value();
        if (skipFinal && ECSExtensions::IsFinalAbility(setting))
            continue;
        Entity target;
        float2 targetPos;
        // `target` and `targetPos` are outputs, and are used only when the check returns true.
        if (StateSystem::CheckAbility(e, instance, origin, isTaunt, energy, isFriend, frame.colliderArea,
                                      frame.friendMap, frame.friendTargets, frame.enemyMap,
                                      frame.enemyTargets, setting, effects, frame.posFromEntity,
                                      frame.lifeFromEntity, frame.noSenseFromEntity, target, targetPos)) {
            StartCast(frame, e, sortKey, shared, setting.id, target, targetPos);
            // Stopping here keeps the call to one spell state; going on could request a second for
            // the same unit.
            return true;
        }
    }
    return false;
}

}  // namespace

void Any2Spell::TryUseFinalAbility(StateFrame& frame, const Lookups& lookups, Entity e, int sortKey,
                                   SharedStateComp& shared, const Ecs::Translation& pos,
                                   const NegativeEffectComp& effects) {
    // This test comes before the tag is removed, so a request made during a pending transition
    // survives to a later step.
    if (shared.waitNext)
        return;
    // The request is used up from here on, whatever follows.
    frame.ecb.RemoveComponent<TryUseFinalAbilityTag>(sortKey, e);
    const auto abilities = lookups.abilities[e].Reinterpret<AbilityInstance>();
    SpellState spell;
    // A final ability may break into a cast that has not ended. The running ability is stopped
    // before the stun and taunt tests, so it stops even when the final one then cannot start.
    if (lookups.spell.TryGetComponent(e, spell) && spell.state != uint8_t(SpellState::State::End)) {
        const int running = ECSExtensions::IndexOf(abilities, spell.abilityId);
        // IndexOf gives a negative index when the running ability is no longer in the list, and
        // then there is nothing to stop.
        if (running >= 0)
            AbilityInstanceExtensions::ForceStop(abilities[running]);
    }
    float2 source;
    if (effects.stunMask != 0 || frame.LiveTaunt(effects, source))
        return;
    for (int i = abilities.Length() - 1; i >= 0; --i) {
        const AbilitySetting& setting = abilities[i].settingRef.Value();
        if (!ECSExtensions::IsFinalAbility(setting))
            continue;
        Entity target;
        float2 targetPos;
        // The taunt argument is a plain false because a live taunt has already returned above.
        if (StateSystem::CheckAbility(
                e, abilities[i], pos.Value.xy(), false, EnergyOf(lookups, e), true, frame.colliderArea,
                frame.friendMap, frame.friendTargets, frame.enemyMap, frame.enemyTargets, setting, effects,
                frame.posFromEntity, frame.lifeFromEntity, frame.noSenseFromEntity, target, targetPos))
            StartCast(frame, e, sortKey, shared, setting.id, target, targetPos);
        // The last final ability in the list decides alone: if the check refuses it, earlier final
        // ones are not tried.
        return;
    }
}

void Any2Spell::Friend(StateFrame& frame, const Lookups& lookups, Entity e, int sortKey,
                       SharedStateComp& shared, const Ecs::Translation& translation,
                       const NegativeEffectComp& effects) {
    if (shared.waitNext || effects.stunMask != 0)
        return;
    const float2 pos = translation.Value.xy();
    float2 source;
    const bool taunted = frame.LiveTaunt(effects, source);
    CommandComp command;
    // A captain under a move command does not cast by itself, so the walk is not broken off. A
    // live taunt overrides this.
    if (!taunted && frame.captainFromEntity.HasComponent(e) &&
        frame.commandFromEntity.TryGetComponent(e, command) &&
        command.type == uint8_t(ECommandType::Movement))
        return;
    const bool skipFinal = lookups.disableAutoFinal.HasComponent(e);
    FollowAndPatrolBehaviour leash;
    float2 followed;
    // The leash counts only while the followed entity still has a position; otherwise the unit
    // chooses as if it had none.
    if (!taunted && lookups.followAndPatrol.TryGetComponent(e, leash) &&
        frame.TryGetPosition(leash.followedEntity, followed) &&
        Ecs::Math::DistanceSq(pos, followed) >= LeashSq(leash)) {
        // Out of its leash: only a movement or blink ability, aimed at the one it follows.
        const auto abilities = lookups.abilities[e].Reinterpret<AbilityInstance>();
        const EnergyComp energy = EnergyOf(lookups, e);
        constexpr uint8_t kMoves = uint8_t(EAbilityActType::Movement) | uint8_t(EAbilityActType::Blink);
        // This loop runs first to last, unlike TryAbilities. CheckAbility is not asked, since the
        // target is already known, so cooldown, energy and negative effects are tested here by
        // hand.
        for (int i = 0; i < abilities.Length(); ++i) {
            const AbilitySetting& setting = abilities[i].settingRef.Value();
            // `abilityActType` is a set of bits: an ability passes when it has the Movement or the
            // Blink bit, whatever other bits are set.
            if (!AbilityInstanceExtensions::CanSpell(abilities[i], energy) ||
                !ECSExtensions::CanSpellWithNegativeEffect(setting, effects) ||
                (skipFinal && ECSExtensions::IsFinalAbility(setting)) ||
                (setting.abilityActType & kMoves) == 0)
                continue;
            StartCast(frame, e, sortKey, shared, setting.id, leash.followedEntity, followed);
            return;
        }
        // With no such ability ready the unit casts nothing, so a fight cannot hold it outside its
        // leash.
        return;
    }
    TryAbilities(frame, lookups, e, sortKey, shared, pos, effects, taunted, true, skipFinal);
}

void Any2Spell::Enemy(StateFrame& frame, const Lookups& lookups, Entity e, int sortKey,
                      SharedStateComp& shared, const Ecs::Translation& translation,
                      const NegativeEffectComp& effects) {
    if (shared.waitNext || effects.stunMask != 0)
        return;
    const float2 pos = translation.Value.xy();
    float2 source;
    const bool taunted = frame.LiveTaunt(effects, source);
    FollowAndPatrolBehaviour leash;
    float2 followed;
    // The followed entity must also have a life row here. Beyond the leash an enemy casts nothing
    // at all, without the search for a movement ability that Friend makes.
    if (!taunted && lookups.followAndPatrol.TryGetComponent(e, leash) &&
        frame.lifeFromEntity.HasComponent(leash.followedEntity) &&
        frame.TryGetPosition(leash.followedEntity, followed) &&
        Ecs::Math::DistanceSq(pos, followed) >= LeashSq(leash))
        return;
    // The last argument lets enemies use their final abilities automatically.
    TryAbilities(frame, lookups, e, sortKey, shared, pos, effects, taunted, false, false);
}
