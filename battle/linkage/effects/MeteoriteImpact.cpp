/*
 * Strikes a circle around the trigger position and shows the blast there. For the variant whose
 * table row asks for it, Fire goes on to summon a zone that repeats a burn, then records an area
 * domain that depends on that zone.
 */
#include "battle/linkage/effects/MeteoriteImpact.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"

namespace {

// f0 effect rate, f1 element rate, f2 blast radius, p0 blast effect; the zone: f3 life, f4 radius, f5 effect
// rate, f6 element rate, f7 interval, p1 template.
enum Param : int {
    // The enumerators are positions in the effect's float data, so their order must match it:
    // ZoneLife is 3 and reads f3. Inserting one in the middle shifts those after it.
    EffectRate,
    ElementRate,
    BlastRadius,
    ZoneLife,
    ZoneRadius,
    ZoneEffectRate,
    ZoneElementRate,
    ZoneInterval
};
enum Prefab : int { BlastEffect, ZoneTemplate };

struct Variant {
    ELinkageEffectType id;
    bool leavesZone;
};
constexpr Variant kVariants[] = {
    {ELinkageEffectType::MeteoriteImpact1, false},
    {ELinkageEffectType::MeteoriteImpact3, false},
    {ELinkageEffectType::MeteoriteImpact5, true},
};

}  // namespace

void MeteoriteImpact::Register() {
    for (const Variant& variant : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Fire>>(variant.id);
}

void MeteoriteImpact::Fire(const EffectFrame& frame) {
    const Variant& variant = VariantOf(kVariants, frame.linkageId);
    const Property& property = frame.mPropertyComp.finalProperty;
    LinkageStrike(frame, frame.trigger, property, frame.triggerPos, ShapeComp(frame.F(BlastRadius)), 0.0f,
                  EffectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f));
    ColouredEffect(frame, frame.P(BlastEffect), frame.triggerPos);
    // Variants 1 and 3 stop here, so the zone's floats and its template are read for variant 5
    // alone.
    if (!variant.leavesZone)
        return;
    // One radius shapes both the burn and the domain's circle, so the area that burns and the area
    // of the domain match.
    const float radius = frame.F(ZoneRadius);
    const ActionData burn = ActionBuilder::Create(ActionData::ETargetType::Enemy)
                                .Shape(ShapeComp(radius))
                                .Damage(EffectValue(frame.F(ZoneEffectRate), frame.F(ZoneElementRate), 0.0f),
                                        uint8_t(frame.elementType))
                                .Build();
    // The zone is summoned before the domain because DependWith needs its entity.
    const Entity zone = ZoneSummon(frame, frame.P(ZoneTemplate), frame.triggerPos, frame.F(ZoneLife), burn,
                                   frame.F(ZoneInterval));
    // Without its zone the domain would end in its first ageing.
    if (zone.IsNull())
        return;
    DomainBuilder::Create(EDomainType::Area, uint8_t(frame.elementType), frame.isFriend, frame.triggerPos,
                          property)
        .Circle(radius)
        .DependWith(zone)
        .Build(frame.ecb);
}
