/*
 * Launches a projectile that carries two actions: one for contact while it flies and one blast for
 * when it is destroyed. The attacks differ only in a Bomb table that tells Cast which parameter
 * holds which value, so each public method just passes its own table on. Cast does all its work in
 * one call and then finishes the ability; from there the projectile acts through the buffers
 * attached to it.
 */
#include "battle/abilities/ExplodingProjectiles.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// Negative so that it cannot be mistaken for a real position, as 0 is a valid parameter index.
constexpr int kNone = -1;  // a value index that reads 0

// What each member reads where; detect-only members end at their first touch.
struct Bomb {
    // The integers are positions in the float parameters, not values: a contactRadius of 3 means
    // that the radius is read from fp3.
    int contactRadius;
    bool detectOnly;
    int blastRadius;
    // Listed in the order in which EffectValue takes them. These three alone may be kNone, since
    // the other indices are read without going through Value.
    int effectRate, elementRate, abilityRatio;
    int speed, life;
};

// Read as: contact radius fp3, blast radius fp4, damage (fp1, fp2, fp0), speed fp5, life fp6. The
// initialisers are positional, so reordering the fields of Bomb would silently remap all four
// tables.
constexpr Bomb kImmortal{3, true, 4, 1, 2, 0, 5, 6};
constexpr Bomb kArchMage{0, true, 6, 4, 5, 3, 1, 2};
// With two kNone entries the damage becomes (0, fp3, 0).
constexpr Bomb kImmolator{0, true, 4, kNone, 3, kNone, 1, 2};
// The only one that is not detect-only: its contact deals the same damage as its blast, so a unit
// touched in flight and also caught by the blast is dealt both.
constexpr Bomb kFurFighter{5, false, 6, 3, 4, 2, 0, 1};

// Keeps kNone away from F::Fp, which would otherwise be asked for index -1.
float Value(const AbilitySetting& setting, const AbilityParams& p, int index) {
    return index == kNone ? 0.0f : F::Fp(setting, p, index);
}

void Cast(const Bomb& b, Entity self, const PropertyComp& mPropertyComp, uint8_t elementType,
          AbilityInstance& instance, const AbilitySetting& setting, const AbilityParams& p,
          BaseComponentData& data, Ecs::CommandBuffer& ecb) {
    if (!F::InSpelling(instance))
        return;
    // The detectOnly flag goes to the launch as well as to the durative settings below; the two
    // must agree for the projectile to end at its first touch.
    const Entity mover =
        F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), instance.aimPos,
                  F::Fp(setting, p, b.speed), F::Fp(setting, p, b.life), b.detectOnly);
    // Without a projectile there is nothing to attach the actions to, yet the cast is still
    // finished below and does not try again on the next call.
    if (!mover.IsNull()) {
        const SourceData source = F::Source(setting);
        const EffectValue effectValue(Value(setting, p, b.effectRate), Value(setting, p, b.elementRate),
                                      Value(setting, p, b.abilityRatio));
        const ActionBuilder contact =
            ActionBuilder::Create(Target::Enemy).Shape(ShapeComp(F::Fp(setting, p, b.contactRadius)));
        F::DurativeSettings settings;
        settings.detectOnly = b.detectOnly;
        // A detect-only contact is built without damage, so the touch merely triggers the end and
        // the harm comes from the blast alone.
        ecb.AppendToBuffer(
            mover,
            DurativeActionBuffer{F::DurativeRecord(
                source, b.detectOnly ? contact.Build() : contact.Damage(effectValue, elementType).Build(),
                settings)});
        // Attached at launch but held back until the projectile is destroyed, with its damage
        // values and element already fixed here.
        const ActionData blast = ActionBuilder::Create(Target::Enemy)
                                     .Shape(ShapeComp(F::Fp(setting, p, b.blastRadius)))
                                     .Damage(effectValue, elementType)
                                     .Burst()
                                     .Effect(F::Pf(setting, p, 1))
                                     .Build();
        ecb.AppendToBuffer(mover, ActionAfterDestroyBuffer{ActionDataAfterDestroy{source, blast}});
        // Colours the projectile by the same elementType that its damage carries.
        F::MeshColour(ecb, setting, elementType, mover);
    }
    AbilityInstanceExtensions::Finish(instance);
}

}  // namespace

void ExplodingProjectiles::Immortal_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                                uint8_t elementType, AbilityInstance& instance,
                                                const AbilitySetting& setting, const AbilityParams& p,
                                                BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                Ecs::Math::Random&) {
    Cast(kImmortal, self, mPropertyComp, elementType, instance, setting, p, data, ecb);
}

void ExplodingProjectiles::ArchMage_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                                uint8_t elementType, AbilityInstance& instance,
                                                const AbilitySetting& setting, const AbilityParams& p,
                                                BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                Ecs::Math::Random&) {
    Cast(kArchMage, self, mPropertyComp, elementType, instance, setting, p, data, ecb);
}

void ExplodingProjectiles::Immolator_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                                 uint8_t elementType, AbilityInstance& instance,
                                                 const AbilitySetting& setting, const AbilityParams& p,
                                                 BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                 Ecs::Math::Random&) {
    // The pf0 and pf1 lookups are fixed in Cast and not part of the table, so here too pf0 is the
    // projectile and pf1 the blast effect.
    Cast(kImmolator, self, mPropertyComp, elementType, instance, setting, p, data, ecb);
}

void ExplodingProjectiles::FurFighter_BasicAttackEx(float, Entity self, bool, PropertyComp& mPropertyComp,
                                                    uint8_t elementType, AbilityInstance& instance,
                                                    const AbilitySetting& setting, const AbilityParams& p,
                                                    BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                    Ecs::Math::Random&) {
    Cast(kFurFighter, self, mPropertyComp, elementType, instance, setting, p, data, ecb);
}
