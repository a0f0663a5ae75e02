/*
 * Launches a mover that hurts enemies on contact, then reacts in later updates to the hits it has
 * landed. Both skills read the shared damage buffer before they test for Spelling, because the
 * cast finishes in the update that launches and the hits can arrive long after it. One reaction
 * pushes the victims away; the other strikes a weakened victim again, paced by a timer stored on
 * the mover.
 */
#include "battle/abilities/ReactingProjectiles.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// A blow dealt by a mover of this ability that this caster sent.
bool IsMyHit(const BaseComponentData& data, const AbilitySetting& setting, Entity self,
             const DamageEvent& hit) {
    // hit.murder is the mover that struck, not the caster, so the caster is reached through its
    // OwnerComp. A mover lacking either component does not match. IsMine alone would also accept
    // movers of the same ability sent by another unit.
    IdentityComp identity;
    OwnerComp owner;
    return data.identityFromEntity.TryGetComponent(hit.murder, identity) &&
           identity.srcData.IsMine(setting) && data.ownerFromEntity.TryGetComponent(hit.murder, owner) &&
           owner.owner == self;
}

void Contact(Ecs::CommandBuffer& ecb, Entity mover, const AbilitySetting& setting, const ShapeComp& shape,
             const EffectValue& effectValue, uint8_t elementType) {
    const ActionData action =
        ActionBuilder::Create(Target::Enemy).Shape(shape).Damage(effectValue, elementType).Build();
    ecb.AppendToBuffer(mover, DurativeActionBuffer{F::DurativeRecord(F::Source(setting), action, {})});
}

// The execute check: the first hit of this ability whose mover carries this ability's float entry, once
// that entry has run out, strikes the victim again when its life before the hit was at most fp6 of its
// maximum, and re-arms the entry.
void Execute(float deltaTime, Entity self, const PropertyComp& mPropertyComp, uint8_t elementType,
             const AbilitySetting& setting, const AbilityParams& p, BaseComponentData& data,
             Ecs::CommandBuffer& ecb) {
    const auto& damages = data.allDamageBuffer;
    for (int i = damages.Length() - 1; i >= 0; --i) {
        const DamageEvent hit = damages[i].eventData;
        if (!IsMyHit(data, setting, self, hit))
            continue;
        Ecs::DynamicBuffer<FloatDataBuffer> buffer;
        if (!data.floatBufferFromEntity.TryGetBuffer(hit.murder, buffer))
            continue;
        const auto entries = buffer.Reinterpret<FloatData>();
        const int index = ECSExtensions::IndexOf(entries, setting);
        if (index < 0)
            continue;
        // The timer moves on only when a hit of its mover is met here. From 0.1 with a deltaTime
        // of 0.04 it goes to 0.06, 0.02 and −0.02, so the third such hit gets through. The value
        // is written back first, since entry is a copy.
        FloatData entry = entries[index];
        if (entry.value > 0.0f) {
            entry.value -= deltaTime;
            entries[index] = entry;
            if (entry.value > 0.0f)
                continue;
        }
        PropertyComp victim;
        // A victim removed since its hit has nothing left to strike.
        if (!data.propertyFromEntity.TryGetComponent(hit.victim, victim) ||
            !data.lifeFromEntity.HasComponent(hit.victim))
            continue;
        // With fp6 = 0.3, a victim that had 250 of 1000 life is struck and one that had 400 is
        // not. A maximum of 0 gives infinity or NaN, which fails the test against a finite fp6.
        if (hit.rawLife / victim.finalProperty.maxLife <= F::Fp(setting, p, 6)) {
            F::StandardHit(data, setting, self, mPropertyComp, elementType,
                           EffectValue(F::Fp(setting, p, 7), F::Fp(setting, p, 8), F::Fp(setting, p, 0)),
                           F::Source(setting), hit.victim);
            // The position is needed for the effect alone, so a victim without one is still
            // struck.
            if (data.posFromEntity.HasComponent(hit.victim))
                F::RequestEffect(ecb, F::Pf(setting, p, 1), F::PositionOf(data, hit.victim), 0.0f);
        }
        // Re-armed even when the victim had too much life, so the check itself uses up the timer.
        // The return allows at most one check per update; a victim skipped above leaves the timer
        // run out for the next hit.
        entry.value = 0.1f;
        entries[index] = entry;
        return;
    }
}

}  // namespace

void ReactingProjectiles::Ice_BasicAttackEx(float, Entity self, bool, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random&) {
    const auto& damages = data.allDamageBuffer;
    for (int i = damages.Length() - 1; i >= 0; --i) {
        const DamageEvent hit = damages[i].eventData;
        if (!IsMyHit(data, setting, self, hit) || !data.posFromEntity.HasComponent(hit.victim))
            continue;
        // Each hit writes the push afresh, so two hits in one frame push as one.
        const float2 away = F::LaunchDirection(F::PositionOf(data, self), F::PositionOf(data, hit.victim));
        // The push runs from where the caster stands now, not from the mover or the place of
        // launch.
        ActionData::SetVelocity(hit.victim, away * F::Fp(setting, p, 5), data.movementFromEntity,
                                data.simpleMovementFromEntity, data.fixTagFromEntity);
    }
    if (!F::InSpelling(instance))
        return;
    const Entity mover = F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                   instance.aimPos, F::Fp(setting, p, 3), F::Fp(setting, p, 4));
    if (!mover.IsNull()) {
        F::MeshColour(ecb, setting, elementType, mover);
        // The shape takes half extents: fp1 = 1 and fp2 = 3 give (0.5, 1.5). The first rate is 0,
        // so the damage rests on the element rate fp0.
        Contact(ecb, mover, setting,
                ShapeComp(float2(F::Fp(setting, p, 1) * 0.5f, F::Fp(setting, p, 2) * 0.5f)),
                EffectValue(0.0f, F::Fp(setting, p, 0), 1.0f), elementType);
    }
    // Reached even when no mover came out, so a failed launch ends the cast instead of being tried
    // again in the next update.
    AbilityInstanceExtensions::Finish(instance);
}

void ReactingProjectiles::Berserker_FinalSkill(float deltaTime, Entity self, bool,
                                               PropertyComp& mPropertyComp, uint8_t elementType,
                                               AbilityInstance& instance, const AbilitySetting& setting,
                                               const AbilityParams& p, BaseComponentData& data,
                                               Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // Runs before this update's launch, so the check sees the hits of movers sent earlier.
    Execute(deltaTime, self, mPropertyComp, elementType, setting, p, data, ecb);
    if (!F::InSpelling(instance))
        return;
    const Entity mover = F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                   instance.aimPos, F::Fp(setting, p, 4), F::Fp(setting, p, 5));
    if (!mover.IsNull()) {
        Contact(ecb, mover, setting, ShapeComp(F::Fp(setting, p, 3)),
                EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)), elementType);
        ecb.AddComponent<TurnBackAndClearDamageWhenEndComp>(mover);
    }
    AbilityInstanceExtensions::Finish(instance);
}
