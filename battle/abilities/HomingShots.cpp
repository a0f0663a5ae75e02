/*
 * Fires shots that follow one unit and act on it when they arrive. A small table entry tells the
 * common cast which parameter holds the speed, what the arrival does and whether the shot bounces.
 * A bouncing shot carries a counter in its float buffer: the cast fills it, and on later calls the
 * bounce step reads it from shots that are about to be destroyed, revives them toward a new target
 * and takes one off.
 */
#include "battle/abilities/HomingShots.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// Turns the radians of VectorToRadians into the degrees the spawn takes: 1.5708 × 57.29578 is
// about 90.
constexpr float kRadiansToDegrees = 57.29578f;

enum class Arrival : uint8_t { Heal, Buff, Damage };

// What each member reads where; the bouncing member needs a living aim target, the others a placed one.
struct Shot {
    // The index of a float parameter, not a speed: 3 means the speed is read from fp3.
    int speed;
    Arrival arrival;
    bool bounces;  // else tinted
};

constexpr Shot kWaterKid{3, Arrival::Heal, false};
constexpr Shot kOldRedHood{1, Arrival::Buff, false};
// Speed comes from fp2 because fp0 and fp1 hold the damage; fp3 is the radius Bounce searches.
constexpr Shot kEject{2, Arrival::Damage, true};

ActionData ArrivalOf(const Shot& s, const AbilitySetting& setting, const AbilityParams& p,
                     uint8_t elementType) {
    // No shape is set, so each of the three actions touches only the unit reached.
    const ActionBuilder onTarget = ActionBuilder::Create(Target::EventTarget);
    switch (s.arrival) {
        case Arrival::Heal:
            return onTarget
                .Heal(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                      elementType)
                .Effect(F::Pf(setting, p, 1))
                .Build();
        case Arrival::Buff:
            return onTarget
                .Buff(F::Ip(setting, p, 0), EffectValue(0.0f, F::Fp(setting, p, 0), 0.0f), elementType)
                .Effect(F::Pf(setting, p, 1))
                .Build();
        // Leaves the switch for the return below it, so the function ends in a return for whatever
        // value arrival has. This one shows no arrival effect.
        case Arrival::Damage:
            break;
    }
    return onTarget.Damage(EffectValue(F::Fp(setting, p, 0), F::Fp(setting, p, 1), 0.0f), elementType)
        .Build();
}

void Cast(const Shot& s, Entity self, bool isFriend, const PropertyComp& mPropertyComp, uint8_t elementType,
          AbilityInstance& instance, const AbilitySetting& setting, const AbilityParams& p,
          BaseComponentData& data, Ecs::CommandBuffer& ecb) {
    if (!F::InSpelling(instance))
        return;
    const Entity target = instance.aimTarget;
    // A bouncing shot asks for a life component, the others just for a position. If the test
    // fails, shot stays null, nothing is launched and the cast still finishes.
    const bool there =
        s.bounces ? data.lifeFromEntity.HasComponent(target) : data.posFromEntity.HasComponent(target);
    const Entity shot =
        there ? F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                         F::PositionOf(data, self),
                         ECSUtility::VectorToRadians(instance.aimPos - F::PositionOf(data, self)) *
                             kRadiansToDegrees,
                         0.0f)
              : Entity();
    if (!shot.IsNull()) {
        const SourceData source = F::Source(setting);
        if (s.bounces) {
            if (isFriend)
                ecb.AddComponent<FriendForcesTag>(shot);
            else
                ecb.AddComponent<EnemyForcesTag>(shot);
        }
        LockTraceComp trace;
        trace.target = target;
        trace.lockRotation = true;
        trace.mode = uint8_t(LockTraceComp::ETraceMode::Speed);
        const float speed = F::Fp(setting, p, s.speed);
        trace.floatParams = float2(speed, speed);
        // Replaces the trace component the spawned shot must already have; both floatParams hold
        // the same speed, so the pace is steady.
        ecb.SetComponent(shot, trace);
        ecb.AppendToBuffer(shot, ActionAfterLockTraceBuffer{ActionDataAfterLockTrace{
                                     source, ArrivalOf(s, setting, p, elementType)}});
        // The counter allows ip0 bounces, as Bounce goes on while it is above zero: ip0 = 3 starts
        // at 2.5, and bounces leave 1.5, 0.5 and -0.5, where it stops. With ip0 = 0 it starts at
        // -0.5 and never bounces. The half keeps the values clear of zero, so the test does not
        // hang on an exact float.
        if (s.bounces)
            ecb.AppendToBuffer(shot,
                               FloatDataBuffer{FloatData{source, float(F::Ip(setting, p, 0) - 1) + 0.5f}});
        else
            F::MeshColour(ecb, setting, elementType, shot);
    }
    AbilityInstanceExtensions::Finish(instance);
}

// Sends each of this caster's shots that ended after an arrival on to another opponent within fp3 of it,
// while its counter holds a bounce; the shot is alive again at once for every system after this one.
void Bounce(Entity self, bool isFriend, const AbilitySetting& setting, const AbilityParams& p,
            BaseComponentData& data, Ecs::Math::Random& random) {
    const auto& ends = data.allSummonDestroyBuffer;
    // The list holds the ending summons of all owners, so the checks below narrow it to shots of
    // this caster and this ability that have a float buffer.
    for (int i = ends.Length() - 1; i >= 0; --i) {
        const Entity shot = ends[i].eventData.summon;
        IdentityComp identity;
        Ecs::DynamicBuffer<FloatDataBuffer> buffer;
        if (ends[i].eventData.owner != self || !data.identityFromEntity.TryGetComponent(shot, identity) ||
            !identity.srcData.IsMine(setting) || !data.floatBufferFromEntity.TryGetBuffer(shot, buffer))
            continue;
        const auto counters = buffer.Reinterpret<FloatData>();
        const int counter = ECSExtensions::IndexOf(counters, setting);
        // IndexOf gives a negative index when the ability has no counter on the shot. The
        // comparison is written so that a NaN counter is refused as well.
        if (counter < 0 || !(counters[counter].value > 0.0f) || !data.posFromEntity.HasComponent(shot) ||
            !data.lockTraceFromEntity.HasComponent(shot))
            continue;
        const auto& opponents = isFriend ? data.validEnemyTargets : data.validFriendTargets;
        // With no opponents the shot is left to end, its counter untouched.
        if (!opponents.IsCreated() || opponents.Length() == 0)
            continue;
        F::Targets found;
        // The circle lies around the shot, where it arrived, not around the caster.
        F::CollectTargets(data, isFriend, F::PositionOf(data, shot), ShapeComp(F::Fp(setting, p, 3)), 0.0f,
                          found);
        const int n = found.Length();
        // A reference, so the changes below take effect at once. Its target is still the unit just
        // reached, and the choice of the next one relies on that until it is overwritten.
        LockTraceComp& trace = data.lockTraceFromEntity[shot];
        Entity next;
        if (n > 0) {
            // With A and B found and A just reached, a draw of 0 gives A and the step to (0 + 1) %
            // 2 = 1 gives B. With A alone the step gives (0 + 1) % 1 = 0, A again, so next is
            // cleared and the shot ends.
            const int k = random.NextInt(n);
            next = found[k].entity;
            // Never back onto the unit just reached.
            if (next.index == trace.target.index)
                next = found[(k + 1) % n].entity;
            if (next.index == trace.target.index)
                next = Entity();
        }
        // Released before the null check, so that the early continue does not leak the list.
        found.Dispose();
        if (next.IsNull())
            continue;
        // The trace must count as unfinished again, or the shot would not travel on and its
        // arrival action, still in its buffer, would not run for the new target.
        trace.isCompleted = false;
        trace.target = next;
        SummonData& summon = data.summonDataFromEntity[shot];
        // Both destroy marks are taken back directly, not through a command buffer, whose changes
        // could come after the shot is already removed.
        summon.isDestroy = false;
        summon.waitForDestroy = false;
        // A bounce is spent only here, once a new target is certain. The value is changed in a
        // copy, so it has to be written back.
        FloatData left = counters[counter];
        left.value -= 1.0f;
        counters[counter] = left;
    }
}

}  // namespace

void HomingShots::WaterKid_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                       uint8_t elementType, AbilityInstance& instance,
                                       const AbilitySetting& setting, const AbilityParams& p,
                                       BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    Cast(kWaterKid, self, isFriend, mPropertyComp, elementType, instance, setting, p, data, ecb);
}

void HomingShots::OldRedHood_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random&) {
    Cast(kOldRedHood, self, isFriend, mPropertyComp, elementType, instance, setting, p, data, ecb);
}

void HomingShots::Monster_EjectAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                      Ecs::Math::Random& random) {
    // Runs in every state of the instance, ahead of the Spelling check inside Cast, because shots
    // are still in flight after the cast that fired them has finished.
    Bounce(self, isFriend, setting, p, data, random);
    Cast(kEject, self, isFriend, mPropertyComp, elementType, instance, setting, p, data, ecb);
}
