/*
 * Turns a cast into shot entities that carry their own effects, so nothing here searches for
 * targets or applies damage directly. The methods wait for F::InSpelling, read their numbers by
 * index from the setting and the params, launch through AbilityFrame, then hang action records on
 * the returned entity through the same command buffer. A launch can come back null, so a shot is
 * used only after a null check, and the cast still reaches Finish. What must outlast a frame sits
 * in the AbilityInstance. Parameter indices belong to their method: fp3 is the flight speed in
 * Ice_BasicAttack but the burst damage in Guard_BasicAttack.
 */
#include "battle/abilities/StraightShots.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSUtility.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// A shot x across and y along the flight.
ShapeComp Rectangle(float width, float length) {
    // Callers pass full sizes and the shape takes half extents, so a shot 2 across and 6 long
    // becomes (1, 3). Passing halved values in would halve the hit area twice.
    return ShapeComp(float2(width * 0.5f, length * 0.5f));
}

// The basic shot of both heroes; only the end at the first hit differs.
void DamagingShot(Entity self, const PropertyComp& mPropertyComp, uint8_t elementType,
                  AbilityInstance& instance, const AbilitySetting& setting, const AbilityParams& p,
                  BaseComponentData& data, Ecs::CommandBuffer& ecb, bool destroyOnHit) {
    // The ability is run again frame after frame, so outside the Spelling state it must leave
    // without launching or finishing.
    if (!F::InSpelling(instance))
        return;
    const Entity shot = F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                  instance.aimPos, F::Fp(setting, p, 3), F::Fp(setting, p, 4), destroyOnHit);
    // Colour and contact record belong to the new entity, so both are skipped when there is none.
    // The single record holds shape and damage together.
    if (!shot.IsNull()) {
        F::MeshColour(ecb, setting, elementType, shot);
        F::AppendContact(ecb, setting, shot,
                         ActionBuilder::Create(Target::Enemy)
                             .Shape(Rectangle(F::Fp(setting, p, 1), F::Fp(setting, p, 2)))
                             .Damage(EffectValue(0.0f, F::Fp(setting, p, 0), 0.0f), elementType)
                             .Build());
    }
    // Outside the null check on purpose of control flow: a failed launch ends the cast as well,
    // instead of trying again on the next frame.
    AbilityInstanceExtensions::Finish(instance);
}

}  // namespace

void StraightShots::Ice_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                    uint8_t elementType, AbilityInstance& instance,
                                    const AbilitySetting& setting, const AbilityParams& p,
                                    BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // The false lets the shot fly on through the enemies it meets until its time runs out.
    DamagingShot(self, mPropertyComp, elementType, instance, setting, p, data, ecb, false);
}

void StraightShots::DemonHunter_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random&) {
    DamagingShot(self, mPropertyComp, elementType, instance, setting, p, data, ecb, true);
}

void StraightShots::DemonHunter_FinalSkill(float, Entity self, bool, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // tempFloat4Params.x holds the stateTimer value at which the next volley is due. It has to be
    // cleared on entry, because a value left in the instance would delay or hasten the first
    // volley; with 0 the first one goes out in the entering frame.
    if (instance.isEnterSpelling)
        instance.tempFloat4Params.x = 0.0f;
    // An if, not a loop, so one frame fires at most one volley. With a period of 0.1 and frames of
    // 0.25, volleys leave at 0, 0.25 and 0.5 while the due time reads 0.1, 0.2 and 0.3 after them:
    // the backlog is worked off one volley a frame.
    if (instance.stateTimer >= instance.tempFloat4Params.x) {
        const float2 s = F::PositionOf(data, self);
        const float2 d = F::LaunchDirection(s, instance.aimPos);
        float2 q;
        // q is the flight direction turned by a right angle, the axis along which the row of shots
        // is laid out.
        ECSUtility::DirClockwiseRotate90(d, q);
        // The setting counts the extra shots: ip0 = 0 still gives one shot, ip0 = 2 gives three.
        const int32_t n = F::Ip(setting, p, 0) + 1;
        const float spacing = F::Fp(setting, p, 6);
        const ShapeComp rectangle = Rectangle(F::Fp(setting, p, 2), F::Fp(setting, p, 3));
        const ActionData damage = ActionBuilder::Create(Target::Enemy)
                                      .Shape(rectangle)
                                      .Damage(EffectValue(0.0f, F::Fp(setting, p, 0), 0.0f), elementType)
                                      .Build();
        // Kept apart from the damage as a second record over the same rectangle, so each shot
        // carries two records and a unit it meets can take the damage once and the buff once from
        // it.
        const ActionData buff =
            ActionBuilder::Create(Target::Enemy)
                .Shape(rectangle)
                .Buff(F::Ip(setting, p, 1), EffectValue(0.0f, F::Fp(setting, p, 1), 0.0f), elementType)
                .Build();
        // The row is centred half a spacing to the q side of the aim line.
        for (int32_t k = 0; k < n; ++k) {
            // With n = 3 and a spacing of 1 the offsets along q are 1.5, 0.5 and -0.5, whose mean
            // is 0.5. The last term moves the whole row 0.1 forward from the caster. All shots
            // share d, so they fly parallel.
            const float2 start = s + q * (spacing * (float(n) * 0.5f - float(k))) + d * 0.1f;
            const Entity shot = F::LaunchFrom(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                              start, d, F::Fp(setting, p, 4), F::Fp(setting, p, 5));
            // One failed launch leaves a gap in the row; the remaining shots keep their places,
            // since the offset depends on k alone.
            if (shot.IsNull())
                continue;
            F::MeshColour(ecb, setting, elementType, shot);
            F::AppendContact(ecb, setting, shot, damage);
            F::AppendContact(ecb, setting, shot, buff);
        }
        const Property& property = mPropertyComp.finalProperty;
        // Worked out anew after each volley, so a change of attack speed during the cast shows in
        // the next gap. With fp7 = 0.5 and powers of 0.2 and 0.5 the gap is 0.5 * 0.8 * 0.5 = 0.2
        // seconds.
        const float period =
            F::Fp(setting, p, 7) * (1.0f - property.attackSpeedPower) * (1.0f - property.absAttackSpeedPower);
        // Not a number counts as 0 too: a volley every frame rather than none.
        if (period > 0.0f)
            instance.tempFloat4Params.x += period;
    }
    // Tested after the volley, so a volley due in the closing frame still goes out, and even an
    // fp8 of 0 yields one.
    if (instance.stateTimer >= F::Fp(setting, p, 8))
        AbilityInstanceExtensions::Finish(instance);
}

void StraightShots::Guard_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const Entity shot = F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                  instance.aimPos, F::Fp(setting, p, 1), F::Fp(setting, p, 2), true);
    if (!shot.IsNull()) {
        // Detection needs its own settings, which is why this record is built by hand here instead
        // of going through F::AppendContact.
        F::DurativeSettings detect;
        detect.detectOnly = true;
        // The action has a shape but no damage: touching an enemy only ends the flight, through
        // the true given to Launch. Adding damage here would come on top of the burst.
        ecb.AppendToBuffer(
            shot, DurativeActionBuffer{F::DurativeRecord(
                      F::Source(setting),
                      ActionBuilder::Create(Target::Enemy).Shape(ShapeComp(F::Fp(setting, p, 0))).Build(),
                      detect)});
        // Damage and effect wait in a separate buffer until the shot is destroyed, so they go with
        // the place where it ends. The detection circle fp0 and the burst radius fp4 are
        // independent numbers.
        ecb.AppendToBuffer(shot, ActionAfterDestroyBuffer{ActionDataAfterDestroy{
                                     F::Source(setting),
                                     ActionBuilder::Create(Target::Enemy)
                                         .Shape(ShapeComp(F::Fp(setting, p, 4)))
                                         .Damage(EffectValue(0.0f, F::Fp(setting, p, 3), 0.0f), elementType)
                                         .Burst()
                                         .Effect(F::Pf(setting, p, 1))
                                         .Build()}});
        F::MeshColour(ecb, setting, elementType, shot);
    }
    AbilityInstanceExtensions::Finish(instance);
}

void StraightShots::Palmer_BasicAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                       uint8_t elementType, AbilityInstance& instance,
                                       const AbilitySetting& setting, const AbilityParams& p,
                                       BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const Entity shot = F::Launch(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                  instance.aimPos, F::Fp(setting, p, 3), F::Fp(setting, p, 4));
    if (!shot.IsNull()) {
        // One circle serves both records, so the shot harms and heals over the same area. They
        // differ in target side, and each has its own value.
        const ShapeComp circle(F::Fp(setting, p, 2));
        F::AppendContact(ecb, setting, shot,
                         ActionBuilder::Create(Target::Enemy)
                             .Shape(circle)
                             .Damage(EffectValue(0.0f, F::Fp(setting, p, 0), 0.0f), elementType)
                             .Build());
        F::AppendContact(ecb, setting, shot,
                         ActionBuilder::Create(Target::Friend)
                             .Shape(circle)
                             .Heal(EffectValue(0.0f, F::Fp(setting, p, 1), 0.0f), elementType)
                             .Build());
        F::MeshColour(ecb, setting, elementType, shot);
    }
    AbilityInstanceExtensions::Finish(instance);
}

void StraightShots::Marksman_BasicAttackEx(float, Entity self, bool, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    // As in DemonHunter_FinalSkill, the setting holds the number of shots beyond the first.
    const int32_t n = F::Ip(setting, p, 0) + 1;
    const float spread = F::Fp(setting, p, 7);
    // n, not n - 1: the fan is centred half a spread off the aim.
    const float first = F::HeadingOf(F::LaunchDirection(c, instance.aimPos)) - spread * float(n) * 0.5f;
    // Built once before the loop and appended to each shot. The value's slots are filled in the
    // order fp1, fp2, fp0, not in index order.
    const ActionData damage =
        ActionBuilder::Create(Target::Enemy)
            .Shape(Rectangle(F::Fp(setting, p, 3), F::Fp(setting, p, 4)))
            .Damage(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                    elementType)
            .Build();
    for (int32_t i = 0; i < n; ++i) {
        float2 d;
        // Headings are in degrees. With an aim of 90, n = 3 and a spread of 10, first is 75 and
        // the shots go out at 75, 85 and 95.
        ECSUtility::DegreesToForward(first + float(i) * spread, d);
        // Each shot starts 0.1 from the caster along its own direction, so the starts lie on a
        // small arc and not on one point.
        const Entity shot = F::LaunchFrom(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                          c + d * 0.1f, d, F::Fp(setting, p, 5), F::Fp(setting, p, 6));
        if (shot.IsNull())
            continue;
        F::MeshColour(ecb, setting, elementType, shot);
        F::AppendContact(ecb, setting, shot, damage);
    }
    AbilityInstanceExtensions::Finish(instance);
}
