/*
 * Launches shots that are steered to a unit by a lock-trace component. One cast leaves its actions
 * on the shot to run on arrival and is then done with it. The other works in two stages: it
 * launches a straight shot together with a timer entity, and a later call picks up the expired
 * timer's record and turns that shot into a homing orb. The record carries all that links the
 * stages: caster, ability and shot.
 */
#include "battle/abilities/HomingOrbs.h"

#include <vector>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSExtensions.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// Both floatParams take the same value, (6, 6) for a speed of 6, which keeps the pace steady.
LockTraceComp Homing(Entity target, float speed) {
    LockTraceComp homing;
    homing.target = target;
    homing.lockRotation = true;
    homing.mode = uint8_t(LockTraceComp::ETraceMode::Speed);
    homing.floatParams = float2(speed, speed);
    return homing;
}

// The action waits in the shot's buffer until the trace ends. Calls add up, so one shot can carry
// several arrival actions.
void OnArrival(Ecs::CommandBuffer& ecb, const AbilitySetting& setting, Entity shot,
               const ActionData& action) {
    ecb.AppendToBuffer(shot,
                       ActionAfterLockTraceBuffer{ActionDataAfterLockTrace{F::Source(setting), action}});
}

// The shot whose timer ran out becomes an orb without a time limit: its damage re-armed, its flight
// handed to the homing steering, a heal added.
void TurnIntoOrb(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                 const AbilityParams& p, uint8_t elementType, Entity shot, Entity target) {
    if (data.summonDataFromEntity.HasComponent(shot)) {
        // Zero stands for no time limit, as in the spawn of Sage_BasicAttack. Without this the
        // shot would still end about 0.1 s after turning, on the life it was launched with.
        SummonData& summon = data.summonDataFromEntity[shot];
        summon.timer = 0.0f;
        summon.duration = 0.0f;
    }
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    // Together with clearing the triggers below, this re-arms the damage, so that units the shot
    // struck before can be struck by the orb.
    if (data.entityStorageBufferFromEntity.TryGetBuffer(shot, storage))
        ECSExtensions::Remove(storage.Reinterpret<StorageData>(), EStorageDirectSrcType::DurativeDamage);
    Ecs::DynamicBuffer<DurativeActionBuffer> records;
    if (data.durativeActionBufferFromEntity.TryGetBuffer(shot, records))
        for (int i = 0; i < records.Length(); ++i)
            records[i].durativeActionData.ClearTrigger();
    // The straight movement has to go before the homing takes over, or two movers would drive the
    // same shot.
    ecb.RemoveComponent<SimpleMovementComp>(shot);
    ecb.AddComponent(shot, Homing(target, F::Fp(setting, p, 4)));
    // Added beside the damage record from the launch, which stays, so the orb damages enemies and
    // heals friends in the same radius fp3.
    F::AppendContact(
        ecb, setting, shot,
        ActionBuilder::Create(Target::Friend)
            .Shape(ShapeComp(F::Fp(setting, p, 3)))
            .Heal(EffectValue(F::Fp(setting, p, 6), F::Fp(setting, p, 7), F::Fp(setting, p, 0)), elementType)
            .Build());
}

}  // namespace

void HomingOrbs::Sage_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp, uint8_t elementType,
                                  AbilityInstance& instance, const AbilitySetting& setting,
                                  const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // The target may be gone by the time the cast gets here. Then no shot leaves, but the instance
    // still finishes.
    if (data.posFromEntity.HasComponent(instance.aimTarget)) {
        const float2 c = F::PositionOf(data, self);
        const Entity shot = F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), c,
                                     F::HeadingOf(instance.aimPos - c), 0.0f);
        if (!shot.IsNull()) {
            // Set, not added: the spawned shot must already carry a LockTraceComp. The heading
            // given at the spawn is only its first one, as lockRotation then turns it toward the
            // target.
            ecb.SetComponent(shot, Homing(instance.aimTarget, F::Fp(setting, p, 3)));
            // EventTarget without a shape means the unit reached; the second action uses a circle
            // and so takes in the enemies around it.
            OnArrival(
                ecb, setting, shot,
                ActionBuilder::Create(Target::EventTarget)
                    .Buff(F::Ip(setting, p, 0), EffectValue(0.0f, F::Fp(setting, p, 0), 0.0f), elementType)
                    .Build());
            OnArrival(ecb, setting, shot,
                      ActionBuilder::Create(Target::Enemy)
                          .Shape(ShapeComp(F::Fp(setting, p, 2)))
                          .Damage(EffectValue(0.0f, F::Fp(setting, p, 1), 0.0f), elementType)
                          .Burst()
                          .Effect(F::Pf(setting, p, 1))
                          .Build());
            F::MeshColour(ecb, setting, elementType, shot);
        }
    }
    AbilityInstanceExtensions::Finish(instance);
}

void HomingOrbs::PhoenixKnight_BasicAttackEx(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                             uint8_t elementType, AbilityInstance& instance,
                                             const AbilitySetting& setting, const AbilityParams& p,
                                             BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                             Ecs::Math::Random& random) {
    const auto& side = isFriend ? data.validFriendTargets : data.validEnemyTargets;
    const auto& expired = data.allTimerExpiredBuffer;
    // With nobody on the side or no timer records this stage is skipped, and the cast below goes
    // on as usual.
    if (side.IsCreated() && side.Length() > 0 && expired.IsValid()) {
        // The caster's side but the caster, listed at the first shot that turns.
        static thread_local std::vector<Entity> others;
        // The static list still holds an earlier call's units, perhaps another caster's, so it
        // must be refilled before its first use in this call.
        bool listed = false;
        for (int i = expired.Length() - 1; i >= 0; --i) {
            const TimerExpiredEventData record = expired[i].eventData;
            // The record must come from this caster and this ability, and the shot must still have
            // a position; one that ended before its timer is passed over.
            if (record.source != self || !record.srcData.IsMine(setting) ||
                !data.posFromEntity.HasComponent(record.cacheEntity))
                continue;
            if (!listed) {
                others.clear();
                for (int u = 0; u < side.Length(); ++u)
                    if (side[u].entity != self)
                        others.push_back(side[u].entity);
                listed = true;
            }
            // Nobody but the caster is left on the side, which holds for the remaining records
            // too. Those shots stay straight and run out their life.
            if (others.empty())
                break;
            // The draw runs from 0 to size - 1: a side of four with the caster in it leaves three
            // units and a draw of 0, 1 or 2. Shots turning in the same frame draw separately and
            // may share a target.
            const Entity target = others[size_t(random.NextInt(int32_t(others.size())))];
            if (!target.IsNull())
                TurnIntoOrb(data, ecb, setting, p, elementType, record.cacheEntity, target);
        }
    }
    if (!F::InSpelling(instance))
        return;
    // With fp5 at 1.5 the timer ends at 1.5 s and the shot at 1.6 s; TurnIntoOrb has to reach it
    // in between.
    const float turnAfter = F::Fp(setting, p, 5);
    // Alive a little past its timer, so the shot is still there when the timer's record comes.
    const Entity shot = F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                  instance.aimPos, F::Fp(setting, p, 4), turnAfter + 0.1f);
    if (!shot.IsNull()) {
        F::MeshColour(ecb, setting, elementType, shot);
        F::AppendContact(ecb, setting, shot,
                         ActionBuilder::Create(Target::Enemy)
                             .Shape(ShapeComp(F::Fp(setting, p, 3)))
                             .DamageAndAddBuff(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2),
                                                           F::Fp(setting, p, 0)),
                                               elementType, F::Ip(setting, p, 0))
                             .Build());
        const Entity timer = ecb.CreateEntity();
        // Caster, source and shot are what the loop above checks when the record comes back, so
        // keep the two in step.
        ecb.AddComponent(timer, EcsTimerEvent{{self, F::Source(setting), shot, {}}, turnAfter});
    }
    AbilityInstanceExtensions::Finish(instance);
}
