/*
 * Spawns the entities that carry a monster's attack and hangs on them the components and action
 * records that other systems run later, so no hit is dealt here directly. Homing carriers hold
 * their strike as records for the end of the trace, burning ones as durative records. The cast
 * abilities act only while F::InSpelling holds and finish the instance even when nothing was
 * spawned. Monster_FireballAround_Energy has no such gate: it runs on every call and keeps its
 * state in the caster's energy and storage buffer.
 */
#include "battle/abilities/MonsterProjectiles.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MonsterPassives.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// 180 divided by pi, since F::Spawn is given its heading in degrees: 1.5708 radians become 90.
constexpr float kRadiansToDegrees = 57.29578f;

// Both float parameters receive the same speed, so the two cannot disagree about how fast the
// carrier moves.
LockTraceComp Homing(Entity target, float speed) {
    LockTraceComp trace;
    trace.target = target;
    trace.lockRotation = true;
    trace.mode = uint8_t(LockTraceComp::ETraceMode::Speed);
    trace.floatParams = float2(speed, speed);
    return trace;
}

// The append goes through the command buffer, so it can name a carrier spawned earlier through the
// same buffer. Calling it twice leaves two records on the carrier, which is how a throw gets both
// its strike and its buff.
void OnArrival(Ecs::CommandBuffer& ecb, const SourceData& source, Entity carrier, const ActionData& action) {
    ecb.AppendToBuffer(carrier, ActionAfterLockTraceBuffer{ActionDataAfterLockTrace{source, action}});
}

// Shared by the three burning abilities, so fp0 is the damage and fp1 the radius for all of them;
// moving an index here moves it in every one. No buff is set, and callers that want one write
// buffId into the result.
ActionData Burn(const AbilitySetting& setting, const AbilityParams& p, uint8_t elementType) {
    return ActionBuilder::Create(Target::Enemy)
        .Shape(ShapeComp(F::Fp(setting, p, 1)))
        .Damage(EffectValue(F::Fp(setting, p, 0), 0.0f, 0.0f), elementType)
        .Build();
}

// The projectiles launched toward the aim point with one burning record; the caller checks the state.
void BurningShot(Entity self, const PropertyComp& mPropertyComp, AbilityInstance& instance,
                 const AbilitySetting& setting, const AbilityParams& p, BaseComponentData& data,
                 Ecs::CommandBuffer& ecb, const ActionData& burn, const F::DurativeSettings& settings) {
    // The aim point is read once at launch, so a target that moves afterwards does not bend the
    // flight.
    const Entity shot = F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                  instance.aimPos, F::Fp(setting, p, 2), F::Fp(setting, p, 3));
    // The record is attached only when the launch gave an entity to hold it.
    if (!shot.IsNull())
        ecb.AppendToBuffer(shot, DurativeActionBuffer{F::DurativeRecord(F::Source(setting), burn, settings)});
    // Reached after a failed launch too, so the cast is spent and not tried again in the next
    // frame.
    AbilityInstanceExtensions::Finish(instance);
}

}  // namespace

// Spawns the throw at the caster, turned toward the target, and leaves the steering to the homing
// component. Strike and buff wait on the carrier as arrival records, so neither touches the target
// in this call.
void MonsterProjectiles::Monster_ThrowAttack_Lock(float, Entity self, bool isFriend,
                                                  PropertyComp& mPropertyComp, uint8_t elementType,
                                                  AbilityInstance& instance, const AbilitySetting& setting,
                                                  const AbilityParams& p, BaseComponentData& data,
                                                  Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const Entity target = instance.aimTarget;
    // The test is for a position, not for life, because the heading is computed from it. A target
    // without one skips the whole spawn, but the cast still finishes below.
    if (data.posFromEntity.HasComponent(target)) {
        const float2 c = F::PositionOf(data, self);
        const float2 d = F::LaunchDirection(c, F::PositionOf(data, target));
        const Entity e = F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), c,
                                  ECSUtility::VectorToRadians(d) * kRadiansToDegrees, 0.0f);
        if (!e.IsNull()) {
            ecb.AddComponent(e, Homing(target, F::Fp(setting, p, 1)));
            // Exactly one side tag is added, matching the side the caster fights on.
            if (isFriend)
                ecb.AddComponent<FriendForcesTag>(e);
            else
                ecb.AddComponent<EnemyForcesTag>(e);
            const SourceData source = F::Source(setting);
            // The record names the event target and has no shape, so it is meant for the one
            // entity reached and not for an area.
            OnArrival(ecb, source, e,
                      ActionBuilder::Create(Target::EventTarget)
                          .Damage(EffectValue(F::Fp(setting, p, 0), 0.0f, 0.0f), elementType)
                          .Build());
            // The buff travels as a second record of its own; with an id of 0 only the strike is
            // appended.
            const int32_t buffId = F::Ip(setting, p, 0);
            if (buffId != 0)
                OnArrival(ecb, source, e, ActionBuilder::Create(Target::EventTarget).Buff(buffId).Build());
        }
    }
    AbilityInstanceExtensions::Finish(instance);
}

// Works in a fixed order: count this frame's charge, send off circling fireballs that have an
// enemy in reach, then make new ones if the energy is full. New fireballs are stored through the
// command buffer, so the launch loop can see them in a later frame at the earliest.
void MonsterProjectiles::Monster_FireballAround_Energy(float, Entity self, bool isFriend,
                                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                                       AbilityInstance&, const AbilitySetting& setting,
                                                       const AbilityParams& p, BaseComponentData& data,
                                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // Must run once per frame and ahead of every exit, as it also writes the energy. The answer is
    // not the stored value: with 10 energy and 3 records the energy becomes 16 but the charge is
    // 13, so a maximum of 14 is met only in the next frame.
    const float charge = MonsterPassives::HitCharge(self, setting, data);
    const SourceData source = F::Source(setting);
    const auto& opponents = isFriend ? data.validEnemyTargets : data.validFriendTargets;
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    // Without opponents or a storage buffer the fireballs simply keep circling, while the charging
    // part below still runs.
    if (opponents.IsCreated() && opponents.Length() > 0 &&
        data.entityStorageBufferFromEntity.TryGetBuffer(self, storage)) {
        const float reach = F::Fp(setting, p, 2);
        // Runs backwards because RemoveAt shifts the later entries down. Removing index 1 of 3
        // moves the last entry to index 1, and that one has already been handled; a forward loop
        // would skip it.
        for (int i = storage.Length() - 1; i >= 0; --i) {
            const StorageData entry = storage[i].storageData;
            // The buffer can also hold entries that are not this setting's summons; those stay
            // untouched.
            if (!ECSExtensions::IsMySummon(entry, setting))
                continue;
            // A fireball that ended meanwhile has nothing left to launch.
            if (!data.posFromEntity.HasComponent(entry.entity)) {
                storage.RemoveAt(i);
                continue;
            }
            // The distance is measured from the fireball, not from the caster, and compared
            // squared: a reach of 3 launches at a squared distance of 8 and waits at 10. Written
            // as a negated comparison, it also waits when the distance is not a number.
            ValidTargetResultData nearest;
            if (!ECSUtility::FindNearest(self, F::PositionOf(data, entry.entity),
                                         ECSUtility::EFindEntityMode::IgnoreNoSense, opponents,
                                         data.noSenseTagFromEntity, nearest) ||
                !(nearest.disSq <= reach * reach))
                continue;
            // The entry leaves the buffer at once, while the changes to the fireball are only
            // queued. This keeps the next frame from launching the same fireball again.
            storage.RemoveAt(i);
            ecb.AddComponent(entry.entity, Homing(nearest.rawData.entity, F::Fp(setting, p, 6)));
            OnArrival(ecb, source, entry.entity,
                      ActionBuilder::Create(Target::EventTarget)
                          .Damage(EffectValue(F::Fp(setting, p, 0), F::Fp(setting, p, 1), 0.0f), elementType)
                          .Build());
            // The orbit has to go, or it would compete with the homing over the fireball's
            // position.
            ecb.RemoveComponent<AroundComp>(entry.entity);
        }
    }
    if (!data.energyFromEntity.HasComponent(self) || !(data.energyFromEntity[self].maxPoint <= charge))
        return;
    // Emptied completely, so charge beyond the maximum is lost: 16 of 14 leaves 0, not 2. It
    // happens before the spawns, so a failed spawn costs the energy as well.
    data.energyFromEntity[self].point = 0.0f;
    const int32_t count = F::Ip(setting, p, 0);
    const float2 c = F::PositionOf(data, self);
    // The caster's summon power lengthens a fireball's life twice over.
    const float life = F::Fp(setting, p, 3) * (1.0f + mPropertyComp.finalProperty.summonDurationPower);
    // A count of 0 or less never enters the loop, which also keeps the division by count below
    // from seeing a zero.
    for (int32_t k = count - 1; k >= 0; --k) {
        const Entity e =
            F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), c, std::nanf(""), life);
        if (e.IsNull())
            continue;
        // Spreads the start angles evenly: a count of 4 gives 270, 180, 90 and 0 degrees. The
        // angle depends on k alone, so a failed spawn leaves a gap in the ring.
        ecb.AddComponent(e, AroundComp{self, float(k) / float(count) * 360.0f, F::Fp(setting, p, 4),
                                       F::Fp(setting, p, 5)});
        // This entry on the caster is what the loop above later finds the fireball by; without it
        // the fireball would circle and never be launched.
        ecb.AppendToBuffer(
            self, EntityStorageBuffer{StorageData{source, e, uint8_t(EStorageDirectSrcType::Ability), 0,
                                                  uint8_t(EStorageUseType::CacheEntity)}});
    }
}

// Puts buff ip0 into the same action as the damage, so both share one record, one circle and one
// pulse.
void MonsterProjectiles::Monster_FireDurativeCircle(float, Entity self, bool, PropertyComp& mPropertyComp,
                                                    uint8_t elementType, AbilityInstance& instance,
                                                    const AbilitySetting& setting, const AbilityParams& p,
                                                    BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                    Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    ActionData burn = Burn(setting, p, elementType);
    burn.buffId = F::Ip(setting, p, 0);
    F::DurativeSettings settings;
    // Turning once off is what makes the burn repeat at the interval; Monster_FireCircle keeps the
    // default settings instead.
    settings.once = false;
    settings.interval = F::Fp(setting, p, 4);
    BurningShot(self, mPropertyComp, instance, setting, p, data, ecb, burn, settings);
}

// Damage and buff for the own side need two records because one action has a single target side.
// Both hang on the same follower and use the radius fp1, so they cover the same circle.
void MonsterProjectiles::Monster_SummonDurativeDamageAndBuff(float, Entity self, bool,
                                                             PropertyComp& mPropertyComp, uint8_t elementType,
                                                             AbilityInstance& instance,
                                                             const AbilitySetting& setting,
                                                             const AbilityParams& p, BaseComponentData& data,
                                                             Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const Entity e = F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                              F::PositionOf(data, self), std::nanf(""), F::Fp(setting, p, 3));
    if (!e.IsNull()) {
        ecb.AddComponent(e, FollowComp{self});
        ActionData strike = Burn(setting, p, elementType);
        // The strike takes ip1 and the friendly buff below takes ip0, unlike
        // Monster_FireDurativeCircle, where ip0 goes with the damage.
        strike.buffId = F::Ip(setting, p, 1);
        // Both records pulse every fp2, always.
        F::DurativeSettings settings;
        settings.once = false;
        settings.interval = F::Fp(setting, p, 2);
        const SourceData source = F::Source(setting);
        ecb.AppendToBuffer(e, DurativeActionBuffer{F::DurativeRecord(source, strike, settings)});
        const ActionData buff = ActionBuilder::Create(Target::Friend)
                                    .Shape(ShapeComp(F::Fp(setting, p, 1)))
                                    .Buff(F::Ip(setting, p, 0))
                                    .Build();
        ecb.AppendToBuffer(e, DurativeActionBuffer{F::DurativeRecord(source, buff, settings)});
    }
    AbilityInstanceExtensions::Finish(instance);
}

// The same flight as Monster_FireDurativeCircle, but without a buff and with default durative
// settings; fp4 and ip0 are not read.
void MonsterProjectiles::Monster_FireCircle(float, Entity self, bool, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    BurningShot(self, mPropertyComp, instance, setting, p, data, ecb, Burn(setting, p, elementType), {});
}
