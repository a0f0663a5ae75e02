/*
 * Appends one damage enchant to the triggering frame and, where the variant's row asks for it, a
 * second enchant that grants a buff. Both fire on the same Hit trigger but stay separate actions,
 * because the damage carries the frame's element and the buff carries element 0.
 */
#include "battle/linkage/effects/CorrodeEnchant.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"

namespace {

// f0 the hit's element rate; i0 buff.
enum Param : int { ElementRate };
enum Int : int { HitBuff };

struct Variant {
    ELinkageEffectType id;
    bool buffs;
};
constexpr Variant kVariants[] = {{ELinkageEffectType::CorrodeEnchant1, false},
                                 {ELinkageEffectType::CorrodeEnchant3, false},
                                 {ELinkageEffectType::CorrodeEnchant5, true}};

using Target = ActionData::ETargetType;
using Trigger = EnchantData::ETriggerType;

}  // namespace

void CorrodeEnchant::Register() {
    for (const Variant& variant : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Enchant>>(variant.id);
}

void CorrodeEnchant::Enchant(const EffectFrame& frame) {
    // The effect rate is a fixed 0, so the damage rests on the element rate f0; the table needs no
    // slot for the other rate.
    AppendEnchant(frame, 0, Trigger::Hit,
                  ActionBuilder::Create(Target::EventTarget)
                      .Damage(EffectValue(0.0f, frame.F(ElementRate), 0.0f), uint8_t(frame.elementType))
                      .Build());
    // Element 0 as the data has it; the executor's rule for an action without element runs it.
    if (VariantOf(kVariants, frame.linkageId).buffs)
        AppendEnchant(
            frame, 0, Trigger::Hit,
            ActionBuilder::Create(Target::EventTarget).Buff(frame.I(HitBuff), EffectValue(), 0).Build());
}
