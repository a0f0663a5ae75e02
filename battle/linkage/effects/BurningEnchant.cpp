/*
 * Gives the triggering frame up to three enchants, each an action tied to a trigger. Register
 * binds one Enchant to every id in the variant table, and Enchant looks its row up again by
 * linkage id to learn how many steps to run. The steps are cumulative and run in a fixed order, so
 * a higher variant keeps all that a lower one does.
 */
#include "battle/linkage/effects/BurningEnchant.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"

namespace {

// f0, f1 the hit's rates, f2, f3 the buff's, f4, f5 the parting strike's, f6 its radius; i0 buff; p0 the
// parting strike's effect.
enum Param : int {
    EffectRate,
    ElementRate,
    BuffEffectRate,
    BuffElementRate,
    EndEffectRate,
    EndElementRate,
    EndRadius
};
enum Int : int { HitBuff };
enum Prefab : int { EndEffect };

struct Variant {
    ELinkageEffectType id;
    // A count rather than flags: BurningEnchant3 has 2, so it passes the first check below,
    // appends the buff and returns at the second.
    int enchants;  // how many of the family's three enchants, in order
};
constexpr Variant kVariants[] = {{ELinkageEffectType::BurningEnchant1, 1},
                                 {ELinkageEffectType::BurningEnchant3, 2},
                                 {ELinkageEffectType::BurningEnchant5, 3}};

using Target = ActionData::ETargetType;
using Trigger = EnchantData::ETriggerType;

}  // namespace

void BurningEnchant::Register() {
    for (const Variant& variant : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Enchant>>(variant.id);
}

void BurningEnchant::Enchant(const EffectFrame& frame) {
    const int enchants = VariantOf(kVariants, frame.linkageId).enchants;
    const uint8_t element = uint8_t(frame.elementType);
    AppendEnchant(frame, 0, Trigger::Hit,
                  ActionBuilder::Create(Target::EventTarget)
                      .Damage(EffectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f), element)
                      .Build());
    if (enchants < 2)
        return;
    AppendEnchant(frame, 1, Trigger::Hit,
                  ActionBuilder::Create(Target::EventTarget)
                      .Buff(frame.I(HitBuff),
                            EffectValue(frame.F(BuffEffectRate), frame.F(BuffElementRate), 0.0f), element)
                      .Build());
    if (enchants < 3)
        return;
    // The parting strike has no single struck unit to aim at, so it picks enemies by a circle of
    // radius f6, where the two hit enchants act on the event's target.
    AppendEnchant(frame, 2, Trigger::Disappear,
                  ActionBuilder::Create(Target::Enemy)
                      .Shape(ShapeComp(frame.F(EndRadius)))
                      .Damage(EffectValue(frame.F(EndEffectRate), frame.F(EndElementRate), 0.0f), element)
                      .Effect(frame.P(EndEffect))
                      .Build());
}
