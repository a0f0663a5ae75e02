/*
 * Builds final skills around a zone carrier: a method describes the effect as ActionData, hands it
 * to MagicTriangles::Summon with a lifetime and an interval, and then ties a domain to the carrier
 * that comes back. Domain, pull, extra action and following all need that carrier, so they sit
 * behind a null check; immediate buffs, strikes and one-off effects do not and happen regardless.
 * Skills whose zone moves with the caster go through FollowingRing, the others build an Area
 * domain at a fixed place. PhoenixKnight_FinalSkill stays active over its cast time, while the
 * others finish in the frame in which they act.
 */
#include "battle/abilities/SummonDomains.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/AbilitySwaps.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/world/ECSUtility.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// 180 divided by pi, for the heading in WindSeeker_FinalSkill: 1.5708 radians become 90 degrees.
constexpr float kRadiansToDegrees = 57.29578f;

// Only starts the builder. The caller chains shape, following and dependency, and must end with
// Build(ecb), the one step that receives the command buffer. Note that type and element are
// adjacent in Create but not in this parameter list.
DomainBuilder Domain(EDomainType type, float2 center, bool isFriend, const PropertyComp& mPropertyComp,
                     uint8_t elementType) {
    return DomainBuilder::Create(type, elementType, isFriend, center, mPropertyComp.finalProperty);
}

// A carrier that follows the caster, under a Ring of radius `radius` that follows it too.
void FollowingRing(Ecs::CommandBuffer& ecb, const BaseComponentData& data, Entity self, bool isFriend,
                   const PropertyComp& mPropertyComp, uint8_t elementType, Entity carrier, float radius) {
    // The carrier must not be null here; callers check it first. Carrier and domain each follow
    // the caster on their own, so both need the link: without this component the ring would move
    // on while the zone's effects stayed behind.
    ecb.AddComponent(carrier, FollowComp{self});
    Domain(EDomainType::Ring, F::PositionOf(data, self), isFriend, mPropertyComp, elementType)
        .Circle(radius)
        .Follow(self)
        .DependWith(carrier)
        .Build(ecb);
}

}  // namespace

void SummonDomains::PhoenixKnight_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                             uint8_t elementType, AbilityInstance& instance,
                                             const AbilitySetting& setting, const AbilityParams& p,
                                             BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                             Ecs::Math::Random&) {
    // Takes the place of the InSpelling gate used by the other skills. It is called on each run of
    // the ability, not just the first, and a false ends the run before zone and timer are looked
    // at.
    if (!AbilitySwaps::Swap(self, instance, setting, p, data))
        return;
    const float castTime = F::Fp(setting, p, 5);
    // The zone comes whether or not the swap found the lent ability.
    if (instance.isEnterSpelling) {
        // This block must run once, because the method keeps being called until the cast time is
        // over; without the entry flag each frame would add another zone.
        const float radius = F::Fp(setting, p, 3);
        const ActionData zone = ActionBuilder::Create(Target::Enemy)
                                    .Shape(ShapeComp(radius))
                                    .DamageAndAddBuff(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2),
                                                                  F::Fp(setting, p, 0)),
                                                      elementType, F::Ip(setting, p, 2))
                                    .Build();
        // NaN goes where WindSeeker_FinalSkill passes its heading: a circular zone has no
        // direction to give. The zone gets castTime as its lifetime, the same number that ends the
        // cast below. It receives no FollowComp, so it stays where the caster stood at the start.
        const Entity carrier = MagicTriangles::Summon(
            data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), F::PositionOf(data, self),
            std::nanf(""), castTime, zone, F::Fp(setting, p, 4), false);
        // Without a carrier there is nothing for the domain's life to depend on, so no domain is
        // built. It uses the strike's radius, which keeps the two areas matched before any
        // scaling.
        if (!carrier.IsNull())
            Domain(EDomainType::Area, F::PositionOf(data, self), isFriend, mPropertyComp, elementType)
                .Circle(radius)
                .DependWith(carrier)
                .Build(ecb);
    }
    // Checked in the entering frame as well, so a cast time of 0 summons the zone and finishes at
    // once.
    if (instance.stateTimer >= castTime)
        AbilityInstanceExtensions::Finish(instance);
}

void SummonDomains::WindSeeker_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                          uint8_t elementType, AbilityInstance& instance,
                                          const AbilitySetting& setting, const AbilityParams& p,
                                          BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                          Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // A count of intervals, not a time: ip0 = 6 with fp1 = 0.5 makes the zone live 3 seconds.
    const int32_t turns = F::Ip(setting, p, 0);
    const int32_t casterBuff = F::Ip(setting, p, 1);
    const Ecs::BlobRef<BuffSetting> casterBuffSetting = F::LookUpBuff(data, casterBuff);
    const float interval = F::Fp(setting, p, 1);
    const float width = F::Fp(setting, p, 2);
    const float height = F::Fp(setting, p, 3);
    const float2 from = F::PositionOf(data, self);
    const float2 direction = F::LaunchDirection(from, instance.aimPos);
    // The summon and the domain below get this one heading in degrees, so their rectangles are
    // turned alike.
    const float heading = ECSUtility::VectorToRadians(direction) * kRadiansToDegrees;
    instance.tempFloat4Params.x = direction.x;
    instance.tempFloat4Params.y = direction.y;
    // Half extents, from full sizes in the setting: 4 by 10 becomes (2, 5). The domain's Rect is
    // given the same halves, so a change to one has to be made to the other.
    const ShapeComp rect(float2(width * 0.5f, height * 0.5f));
    const ActionData strike = ActionBuilder::Create(Target::Enemy)
                                  .Shape(rect)
                                  .DamageAndAddBuff(EffectValue(0.0f, F::Fp(setting, p, 0), 1.0f),
                                                    elementType, F::Ip(setting, p, 2))
                                  .Build();
    const Entity carrier =
        MagicTriangles::Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), from, heading,
                               interval * float(turns), strike, interval, false);
    if (!carrier.IsNull()) {
        // The pull reuses the strike's rectangle, so the units that are drawn in are those
        // standing in the struck area.
        DurativeAttractComp pull;
        pull.stopMode = uint8_t(EDurativeStopMode::Resident);
        pull.effectShape = rect;
        pull.isLine = true;
        pull.speed = F::Fp(setting, p, 4);
        // Set, where WolfTank_FinalSkill adds the same component. In an entity command buffer,
        // setting overwrites a component the entity already has, so this relies on the pf0 carrier
        // bringing one along.
        ecb.SetComponent(carrier, pull);
    }
    // Stands between the two null checks because the caster's buff does not depend on the carrier:
    // it is stamped even if the summon failed.
    F::StampPlainBuff(data, self, F::Source(setting), casterBuff, casterBuffSetting, self);
    if (!carrier.IsNull())
        Domain(EDomainType::Area, F::PositionOf(data, self), isFriend, mPropertyComp, elementType)
            .Rect(width * 0.5f, height * 0.5f, heading)
            .DependWith(carrier)
            .Build(ecb);
    AbilityInstanceExtensions::Finish(instance);
}

void SummonDomains::WolfOfDark_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                          uint8_t elementType, AbilityInstance& instance,
                                          const AbilitySetting& setting, const AbilityParams& p,
                                          BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                          Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float radius = F::Fp(setting, p, 0);
    // The buff is given by its id alone, without value or element, and the Friend target keeps it
    // on the caster's side.
    const ActionData buff =
        ActionBuilder::Create(Target::Friend).Shape(ShapeComp(radius)).Buff(F::Ip(setting, p, 0)).Build();
    // The interval is the fixed 0.5, where the other skills read theirs from the setting. Radius
    // fp0 goes into both the buff's shape and the ring.
    const Entity carrier = MagicTriangles::Summon(data, ecb, setting, self, mPropertyComp,
                                                  F::Pf(setting, p, 0), F::PositionOf(data, self),
                                                  std::nanf(""), F::Fp(setting, p, 1), buff, 0.5f, false);
    if (!carrier.IsNull())
        FollowingRing(ecb, data, self, isFriend, mPropertyComp, elementType, carrier, radius);
    AbilityInstanceExtensions::Finish(instance);
}

void SummonDomains::BigMother_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float radius = F::Fp(setting, p, 3);
    const float interval = F::Fp(setting, p, 4);
    // Shared by the strike and the heal as the third slot of their values, so tuning fp0 changes
    // both.
    const float abilityRatio = F::Fp(setting, p, 0);
    const ActionData strike =
        ActionBuilder::Create(Target::Enemy)
            .Shape(ShapeComp(radius))
            .DamageAndAddBuff(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), abilityRatio),
                              elementType, F::Ip(setting, p, 0))
            .Build();
    // Same radius as the strike but the other target side; the first two slots come from fp6 and
    // fp7 instead of fp1 and fp2.
    const ActionData heal =
        ActionBuilder::Create(Target::Friend)
            .Shape(ShapeComp(radius))
            .Heal(EffectValue(F::Fp(setting, p, 6), F::Fp(setting, p, 7), abilityRatio), elementType)
            .Build();
    const Entity carrier = MagicTriangles::Summon(
        data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), F::PositionOf(data, self),
        std::nanf(""), F::Fp(setting, p, 5), strike, interval, false);
    if (!carrier.IsNull()) {
        // Summon takes one action, so the heal is added to the existing carrier. Both then move
        // with it, end with it and use the same interval, and one ring stands for the two of them.
        MagicTriangles::AddAction(ecb, setting, carrier, heal, interval, false);
        FollowingRing(ecb, data, self, isFriend, mPropertyComp, elementType, carrier, radius);
    }
    AbilityInstanceExtensions::Finish(instance);
}

void SummonDomains::WolfTank_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                        uint8_t elementType, AbilityInstance& instance,
                                        const AbilitySetting& setting, const AbilityParams& p,
                                        BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                        Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float2 from = F::PositionOf(data, self);
    // Only the direction of the aim counts, not its distance. From (2, 3) with direction (1, 0)
    // and fp4 = 4 the centre is (6, 3), whether the aim point is near or far.
    const float2 center = from + F::LaunchDirection(from, instance.aimPos) * F::Fp(setting, p, 4);
    const float radius = F::Fp(setting, p, 1);
    const ActionData strike = ActionBuilder::Create(Target::Enemy)
                                  .Shape(ShapeComp(radius))
                                  .DamageAndAddBuff(EffectValue(0.0f, F::Fp(setting, p, 0), 1.0f),
                                                    elementType, F::Ip(setting, p, 0))
                                  .Build();
    // The zone is pf1 and the one-off effect is pf0, the reverse of Palmer_FinalSkill. Swapping
    // the indices would still compile.
    const Entity zone =
        MagicTriangles::Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 1), center,
                               std::nanf(""), F::Fp(setting, p, 3), strike, F::Fp(setting, p, 2), false);
    if (!zone.IsNull()) {
        DurativeAttractComp pull;
        pull.stopMode = uint8_t(EDurativeStopMode::Resident);
        // The pull has a radius of its own, so it can reach beyond the strike radius fp1 or stay
        // inside it.
        pull.effectShape = ShapeComp(F::Fp(setting, p, 6));
        pull.isSlowAttract = true;
        pull.speed = F::Fp(setting, p, 5);
        ecb.AddComponent(zone, pull);
        Domain(EDomainType::Area, center, isFriend, mPropertyComp, elementType)
            .Circle(radius)
            .DependWith(zone)
            .Build(ecb);
    }
    // Outside the null check: the effect is requested at the centre even when no zone came.
    F::RequestEffect(ecb, F::Pf(setting, p, 0), center, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void SummonDomains::Palmer_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    // The radius is used four times: for the strike, the second buff, the ring and the allies
    // reached at once. The interval is shared by both actions on the carrier.
    const float radius = F::Fp(setting, p, 0), interval = F::Fp(setting, p, 1);
    const float2 c = F::PositionOf(data, self);
    const ShapeComp circle(radius);
    const ActionData strike = ActionBuilder::Create(Target::Enemy)
                                  .Shape(circle)
                                  .DamageAndAddBuff(EffectValue(0.0f, F::Fp(setting, p, 3), 1.0f),
                                                    elementType, F::Ip(setting, p, 0))
                                  .Build();
    const Entity zone =
        MagicTriangles::Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), c,
                               std::nanf(""), F::Fp(setting, p, 2), strike, interval, false);
    if (!zone.IsNull()) {
        FollowingRing(ecb, data, self, isFriend, mPropertyComp, elementType, zone, radius);
        // The strike already carries buff ip0, and DamageAndAddBuff takes a single id, so the
        // second debuffing id ip1 needs an action of its own on the same carrier.
        MagicTriangles::AddAction(
            ecb, setting, zone,
            ActionBuilder::Create(Target::Enemy).Shape(circle).Buff(F::Ip(setting, p, 1)).Build(), interval,
            false);
    }
    // The two lists are fixed sides of the battle, not relative to the caster. A caster with
    // isFriend false therefore finds its own side in validEnemyTargets.
    const auto& allies = isFriend ? data.validFriendTargets : data.validEnemyTargets;
    // With no list or an empty one, the buff lookup and the snapshot are skipped, as there is
    // nobody to stamp.
    if (allies.IsCreated() && allies.Length() > 0) {
        const int32_t buffId = F::Ip(setting, p, 2);
        const Ecs::BlobRef<BuffSetting> buff = F::LookUpBuff(data, buffId);
        // Taken once before the loop, so all allies get a buff based on the same state of the
        // caster's final properties.
        const BuffProperty snapshot = BuffProperty::Build(mPropertyComp.finalProperty);
        const EffectValue value(0.0f, F::Fp(setting, p, 4), 1.0f);
        const SourceData source = F::Source(setting);
        // The lambda captures locals of this block by reference, so it must not be kept beyond
        // this call. The element comes from finalProperty here, while Featherwit_FinalSkill passes
        // its elementType parameter.
        F::ForEachTarget(data, isFriend, true, c, circle, 0.0f, [&](const ValidTargetData& target) {
            F::StampValuedBuff(data, self, source, buffId, buff, snapshot,
                               mPropertyComp.finalProperty.elementType, value, target.entity);
        });
    }
    F::RequestEffect(ecb, F::Pf(setting, p, 1), c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void SummonDomains::SpriteQueen_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float abilityRatio = F::Fp(setting, p, 0);
    // This blow is struck directly in this frame at the aim point and needs no carrier, so a
    // failed summon further down does not take it away. Its element comes from finalProperty, the
    // heal's from the parameter.
    F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
              EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), abilityRatio), F::Source(setting),
              instance.aimPos, ShapeComp(F::Fp(setting, p, 3)), {});
    F::RequestEffect(ecb, F::Pf(setting, p, 0), instance.aimPos, 0.0f);
    // The heal has its own radius, and its carrier starts at the caster, not at the aim point:
    // strike and ring can lie far apart.
    const float radius = F::Fp(setting, p, 6);
    const ActionData heal =
        ActionBuilder::Create(Target::Friend)
            .Shape(ShapeComp(radius))
            .Heal(EffectValue(F::Fp(setting, p, 4), F::Fp(setting, p, 5), abilityRatio), elementType)
            .Build();
    // Here pf1 is the carrier, as pf0 is already taken by the effect at the aim point. The heal is
    // the carrier's main action, so no AddAction is needed.
    const Entity carrier = MagicTriangles::Summon(
        data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 1), F::PositionOf(data, self),
        std::nanf(""), F::Fp(setting, p, 7), heal, F::Fp(setting, p, 8), false);
    if (!carrier.IsNull())
        FollowingRing(ecb, data, self, isFriend, mPropertyComp, elementType, carrier, radius);
    AbilityInstanceExtensions::Finish(instance);
}

void SummonDomains::Featherwit_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                          uint8_t elementType, AbilityInstance& instance,
                                          const AbilitySetting& setting, const AbilityParams& p,
                                          BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                          Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float radius = F::Fp(setting, p, 0);
    const float2 c = F::PositionOf(data, self);
    // The repeated buff ip0 carries no value. The valued buff ip1 further down is a separate one,
    // stamped once and independent of the carrier.
    const ActionData buff =
        ActionBuilder::Create(Target::Friend).Shape(ShapeComp(radius)).Buff(F::Ip(setting, p, 0)).Build();
    const Entity carrier =
        MagicTriangles::Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), c,
                               std::nanf(""), F::Fp(setting, p, 2), buff, F::Fp(setting, p, 1), false);
    if (!carrier.IsNull())
        FollowingRing(ecb, data, self, isFriend, mPropertyComp, elementType, carrier, radius);
    const auto& allies = isFriend ? data.validFriendTargets : data.validEnemyTargets;
    if (allies.IsCreated() && allies.Length() > 0) {
        const int32_t buffId = F::Ip(setting, p, 1);
        const Ecs::BlobRef<BuffSetting> buffSetting = F::LookUpBuff(data, buffId);
        const BuffProperty snapshot = BuffProperty::Build(mPropertyComp.finalProperty);
        // The slots are filled from fp4, fp5 and fp3 in that order; reading them off as 3, 4, 5
        // would put the numbers in the wrong places.
        const EffectValue value(F::Fp(setting, p, 4), F::Fp(setting, p, 5), F::Fp(setting, p, 3));
        const SourceData source = F::Source(setting);
        // Uses the same centre and radius as the carrier's buff, so those stamped now are the
        // allies within the zone's unscaled circle at the moment of the cast. Allies who come in
        // later get only ip0.
        F::ForEachTarget(data, isFriend, true, c, ShapeComp(radius), 0.0f, [&](const ValidTargetData& ally) {
            F::StampValuedBuff(data, self, source, buffId, buffSetting, snapshot, elementType, value,
                               ally.entity);
        });
    }
    AbilityInstanceExtensions::Finish(instance);
}
