/*
 * Launches one projectile per cast and attaches the records that act on whatever it touches. A
 * single routine, Cast, does the work for all the attacks, and a constant Mover row tells it which
 * parameters to read and what to add. The public methods only choose the row and pass their
 * arguments on. Within Cast the order is fixed: decide whether a hit ends the projectile, build
 * the shape, launch, append the records, finish the instance. Changes to Cast therefore reach
 * every attack, while changes to a row reach one.
 */
#include "battle/abilities/Projectiles.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// Becomes the destroyOnHit argument of the launch: false, true, or settled by one draw. Drawn is
// decided once per cast, not anew for each unit hit.
enum class Hit : uint8_t { PassesThrough, EndsIt, Drawn };
// Chooses the second record beside the damage. FriendHeal also changes which parameters the damage
// itself is read from.
enum class Extra : uint8_t { None, BuffByChance, FriendHeal };

// What each member reads where; the shape is the circle fp3 or the rectangle fp3 × fp4.
struct Mover {
    bool circle;
    // Indices into the fp list, not values. A rectangle needs fp4 for its second side, so its
    // speed and life sit one place later than a circle's.
    int speed, life;
    Hit hit;
    Extra extra;
    bool tinted;
};

// The values are positional and follow the field order of Mover, so a new field has to be added to
// each row in the same place.
constexpr Mover kYoYoWolf{true, 4, 5, Hit::PassesThrough, Extra::None, true};
constexpr Mover kPreacher{true, 4, 5, Hit::EndsIt, Extra::None, true};
// Read as an example: a rectangle fp3 by fp4, speed from fp5, life from fp6, gone at the first
// hit, no extra record, tinted.
constexpr Mover kMarksman{false, 5, 6, Hit::EndsIt, Extra::None, true};
constexpr Mover kFeatherwit{false, 5, 6, Hit::PassesThrough, Extra::None, true};
// Equal to kFeatherwit in every value but kept apart, so tuning one attack leaves the other alone.
constexpr Mover kSpritePrincess{false, 5, 6, Hit::PassesThrough, Extra::None, true};
constexpr Mover kLightHerald{false, 5, 6, Hit::PassesThrough, Extra::None, false};
// The draw compares against fp6, which is free only because a circle's life sits in fp5. In a
// rectangle row fp6 is the life, so Drawn would read the same number twice.
constexpr Mover kNinja{true, 4, 5, Hit::Drawn, Extra::None, false};
// Here fp6 is the chance of the buff, so BuffByChance is tied to circle rows for the same reason
// as Drawn.
constexpr Mover kSpriteMage{true, 4, 5, Hit::PassesThrough, Extra::BuffByChance, true};
constexpr Mover kHealWave{true, 4, 5, Hit::PassesThrough, Extra::FriendHeal, false};

// Adds one durative record with default settings apart from the chance. The default of -1 lies
// outside the range of a probability and is passed on for records whose row gives no chance.
void Contact(Ecs::CommandBuffer& ecb, Entity mover, const SourceData& source, const ActionData& action,
             float chanceToDo = -1.0f) {
    F::DurativeSettings settings;
    settings.chanceToDo = chanceToDo;
    ecb.AppendToBuffer(mover, DurativeActionBuffer{F::DurativeRecord(source, action, settings)});
}

// For a Drawn row, fp6 is the chance to pass through: with fp6 at 0.3 a draw of 0.8 ends the
// projectile at a hit and 0.2 lets it fly on. The other rows short-circuit before the draw and
// take nothing from random here, so the sequence of later draws depends on the row.
void Cast(const Mover& m, Entity self, const PropertyComp& mPropertyComp, uint8_t elementType,
          AbilityInstance& instance, const AbilitySetting& setting, const AbilityParams& p,
          BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random) {
    if (!F::InSpelling(instance))
        return;
    // The draw comes before anything else of the cast.
    const bool destroyOnHit =
        m.hit == Hit::EndsIt || (m.hit == Hit::Drawn && F::RandomNumber(random) > F::Fp(setting, p, 6));
    // The rectangle is built from half sides while the row holds full ones: 4 by 2 becomes (2, 1).
    // The circle's fp3 is the radius and is not halved.
    const ShapeComp shape = m.circle
                                ? ShapeComp(F::Fp(setting, p, 3))
                                : ShapeComp(float2(F::Fp(setting, p, 3) * 0.5f, F::Fp(setting, p, 4) * 0.5f));
    // Speed and life are looked up through the row's indices, so a wrong index silently flies with
    // another parameter's value.
    const Entity mover =
        F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), instance.aimPos,
                  F::Fp(setting, p, m.speed), F::Fp(setting, p, m.life), destroyOnHit);
    if (!mover.IsNull()) {
        const SourceData source = F::Source(setting);
        // The order of the parameters is not the order of the arguments: fp0 goes last, so 5, 1.2
        // and 0.3 become (1.2, 0.3, 5). With FriendHeal fp0 goes first and alone, because fp1 and
        // fp2 belong to the heal.
        const EffectValue damage =
            m.extra == Extra::FriendHeal
                ? EffectValue(F::Fp(setting, p, 0), 0.0f, 0.0f)
                : EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0));
        Contact(ecb, mover, source,
                ActionBuilder::Create(Target::Enemy).Shape(shape).Damage(damage, elementType).Build());
        // A record of its own, so the chance applies to the buff alone and the damage above lands
        // regardless of it.
        if (m.extra == Extra::BuffByChance)
            Contact(ecb, mover, source,
                    ActionBuilder::Create(Target::Enemy)
                        .Shape(shape)
                        .Buff(F::Ip(setting, p, 0), EffectValue(), 0)
                        .Build(),
                    F::Fp(setting, p, 6));
        // Uses the same shape on the same projectile but targets the caster's side, so one flight
        // both hurts enemies and heals friends.
        if (m.extra == Extra::FriendHeal)
            Contact(
                ecb, mover, source,
                ActionBuilder::Create(Target::Friend)
                    .Shape(shape)
                    .Heal(EffectValue(F::Fp(setting, p, 1), 0.0f, 0.0f, F::Fp(setting, p, 2)), elementType)
                    .Build());
        // Needs the launched entity, hence inside the null check.
        if (m.tinted)
            F::MeshColour(ecb, setting, elementType, mover);
    }
    // Also reached when nothing was launched, which keeps a failed launch from repeating every
    // frame.
    AbilityInstanceExtensions::Finish(instance);
}

}  // namespace

// The side argument stays unnamed here and in the methods below, since Cast builds its records
// with Enemy and Friend as targets and needs no flag.
void Projectiles::YoYoWolf_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                       uint8_t elementType, AbilityInstance& instance,
                                       const AbilitySetting& setting, const AbilityParams& p,
                                       BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                       Ecs::Math::Random& random) {
    Cast(kYoYoWolf, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}

// Flies like YoYoWolf_BasicAttack with the same parameter layout, except that a hit ends the
// projectile.
void Projectiles::Preacher_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                       uint8_t elementType, AbilityInstance& instance,
                                       const AbilitySetting& setting, const AbilityParams& p,
                                       BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                       Ecs::Math::Random& random) {
    Cast(kPreacher, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}

void Projectiles::Marksman_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                       uint8_t elementType, AbilityInstance& instance,
                                       const AbilitySetting& setting, const AbilityParams& p,
                                       BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                       Ecs::Math::Random& random) {
    Cast(kMarksman, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}

void Projectiles::Featherwit_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random& random) {
    Cast(kFeatherwit, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}

void Projectiles::SpritePrincess_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                             uint8_t elementType, AbilityInstance& instance,
                                             const AbilitySetting& setting, const AbilityParams& p,
                                             BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                             Ecs::Math::Random& random) {
    Cast(kSpritePrincess, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}

// Shares Featherwit's layout and passes through as well, but leaves the projectile's mesh colour
// alone.
void Projectiles::LightHerald_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                          uint8_t elementType, AbilityInstance& instance,
                                          const AbilitySetting& setting, const AbilityParams& p,
                                          BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                          Ecs::Math::Random& random) {
    Cast(kLightHerald, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}

// The only attack here that uses random, for the one draw on passing through.
void Projectiles::Ninja_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                    uint8_t elementType, AbilityInstance& instance,
                                    const AbilitySetting& setting, const AbilityParams& p,
                                    BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                    Ecs::Math::Random& random) {
    Cast(kNinja, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}

void Projectiles::SpriteMage_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random& random) {
    Cast(kSpriteMage, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}

// Its row must hold damage in fp0 and the heal in fp1 and fp2; a row laid out for the other
// attacks would be read with those meanings exchanged.
void Projectiles::Monster_HealWave(float, Entity self, bool, PropertyComp& mPropertyComp, uint8_t elementType,
                                   AbilityInstance& instance, const AbilitySetting& setting,
                                   const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                   Ecs::Math::Random& random) {
    Cast(kHealWave, self, mPropertyComp, elementType, instance, setting, p, data, ecb, random);
}
