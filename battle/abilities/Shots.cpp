/*
 * Each cast launches one mover, attaches records that say what it does on contact or at its end,
 * tints it and finishes. No damage is dealt here: the effects come from the attached records while
 * the shot flies or when it is destroyed. The two passing shots share one helper and differ only
 * in what allies receive; the third carries a bare detector and an explosion.
 */
#include "battle/abilities/Shots.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/SummonComponents.h"

using Ecs::Entity;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// Recorded in the command buffer rather than written at once, like the launch itself. Leaving out
// the settings keeps their defaults, which the passing shots rely on.
void Contact(Ecs::CommandBuffer& ecb, const SourceData& source, Entity shot, const ActionData& action,
             const F::DurativeSettings& settings = {}) {
    ecb.AppendToBuffer(shot, DurativeActionBuffer{F::DurativeRecord(source, action, settings)});
}

// The two shots that damage enemies and buff or heal the allies they pass.
void PassingShot(Entity self, const PropertyComp& mPropertyComp, uint8_t elementType,
                 AbilityInstance& instance, const AbilitySetting& setting, const AbilityParams& p,
                 BaseComponentData& data, Ecs::CommandBuffer& ecb, bool healsAllies) {
    if (!F::InSpelling(instance))
        return;
    const Entity shot = F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                  instance.aimPos, F::Fp(setting, p, 6), F::Fp(setting, p, 7));
    // Everything attached below needs the shot; Finish stays outside, so the cast cannot hang in
    // Spelling when nothing was launched.
    if (!shot.IsNull()) {
        const SourceData source = F::Source(setting);
        const ShapeComp contact(F::Fp(setting, p, 5));
        // The third value is common to the enemy and the ally effect; the first two are separate
        // for each.
        const float abilityRatio = F::Fp(setting, p, 0);
        // An action has a single target type, so enemies and allies need a record each, both with
        // the same contact circle.
        Contact(
            ecb, source, shot,
            ActionBuilder::Create(Target::Enemy)
                .Shape(contact)
                .Damage(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), abilityRatio), elementType)
                .Build());
        const EffectValue allyValue(F::Fp(setting, p, 3), F::Fp(setting, p, 4), abilityRatio);
        const ActionBuilder ally = ActionBuilder::Create(Target::Friend).Shape(contact);
        // Only one branch runs, so the buff id ip0 is read for the buffing shot alone.
        Contact(ecb, source, shot,
                healsAllies ? ally.Heal(allyValue, elementType).Build()
                            : ally.Buff(F::Ip(setting, p, 0), allyValue, elementType).Build());
        F::MeshColour(ecb, setting, elementType, shot);
    }
    AbilityInstanceExtensions::Finish(instance);
}

}  // namespace

void Shots::GoatDemon_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp, uint8_t elementType,
                                  AbilityInstance& instance, const AbilitySetting& setting,
                                  const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random&) {
    // False gives allies the valued buff.
    PassingShot(self, mPropertyComp, elementType, instance, setting, p, data, ecb, false);
}

void Shots::SpriteQueen_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                    uint8_t elementType, AbilityInstance& instance,
                                    const AbilitySetting& setting, const AbilityParams& p,
                                    BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // True gives allies the heal.
    PassingShot(self, mPropertyComp, elementType, instance, setting, p, data, ecb, true);
}

void Shots::FurFighter_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp, uint8_t elementType,
                                   AbilityInstance& instance, const AbilitySetting& setting,
                                   const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                   Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // destroyOnHit works together with the detecting record below: that record finds the enemy,
    // and the contact ends the shot.
    const Entity shot =
        F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), instance.aimPos,
                  F::Fp(setting, p, 1), F::Fp(setting, p, 2), /*destroyOnHit=*/true);
    if (!shot.IsNull()) {
        const SourceData source = F::Source(setting);
        F::DurativeSettings detection;
        detection.detectOnly = true;
        // The action has a shape but no damage. An enemy touched is therefore hurt by the
        // explosion alone and not twice.
        Contact(ecb, source, shot,
                ActionBuilder::Create(Target::Enemy).Shape(ShapeComp(F::Fp(setting, p, 0))).Build(),
                detection);
        // Its radius is independent of the contact radius: with fp0 = 0.5 and fp6 = 3, an enemy
        // within 0.5 ends the shot and enemies within 3 of that point are struck.
        const ActionData explosion =
            ActionBuilder::Create(Target::Enemy)
                .Shape(ShapeComp(F::Fp(setting, p, 6)))
                .Damage(EffectValue(F::Fp(setting, p, 4), F::Fp(setting, p, 5), F::Fp(setting, p, 3)),
                        elementType)
                .Burst()
                .Effect(F::Pf(setting, p, 1))
                .Build();
        // Tied to the shot's destruction and not to its hit, so one record serves both a contact
        // and a life that ran out.
        ecb.AppendToBuffer(shot, ActionAfterDestroyBuffer{ActionDataAfterDestroy{source, explosion}});
        F::MeshColour(ecb, setting, elementType, shot);
    }
    AbilityInstanceExtensions::Finish(instance);
}
