/*
 * Fills an ActionData one group of fields at a time. Typed writes kind, value and element
 * together, and the damage, heal and full buff steps go through it; the combined forms then set
 * the buff id on the copy it returned. Shape, Burst, Slash and Effect leave the kind alone, so
 * they can come before or after the step that sets it.
 */
#include "battle/combat/ActionBuilder.h"

using EActionType = ActionData::EActionType;

// The target type is kept as its uint8_t value, the form that ActionContext::SideOf compares.
ActionBuilder ActionBuilder::Create(ActionData::ETargetType targetType) {
    ActionBuilder builder;
    builder.data.targetType = uint8_t(targetType);
    return builder;
}

// Leaves buffId as it was: DamageAndAddBuff(v, 2, 7) followed by Heal(w, 1) gives a heal of w with
// element 1 that still carries buffId 7.
ActionBuilder ActionBuilder::Typed(EActionType type, const EffectValue& effectValue,
                                   uint8_t elementType) const {
    ActionBuilder next = *this;
    next.data.type = uint8_t(type);
    next.data.effectValue = effectValue;
    next.data.elementType = elementType;
    return next;
}

ActionBuilder ActionBuilder::Shape(const ShapeComp& effectShape) const {
    ActionBuilder next = *this;
    next.data.effectShape = effectShape;
    return next;
}

ActionBuilder ActionBuilder::Damage(const EffectValue& effectValue, uint8_t elementType) const {
    return Typed(EActionType::Damage, effectValue, elementType);
}

ActionBuilder ActionBuilder::DamageAndAddBuff(const EffectValue& effectValue, uint8_t elementType,
                                              int32_t buffId) const {
    ActionBuilder next = Damage(effectValue, elementType);
    next.data.buffId = buffId;
    return next;
}

ActionBuilder ActionBuilder::Heal(const EffectValue& effectValue, uint8_t elementType) const {
    return Typed(EActionType::Heal, effectValue, elementType);
}

ActionBuilder ActionBuilder::HealAndAddBuff(const EffectValue& effectValue, uint8_t elementType,
                                            int32_t buffId) const {
    ActionBuilder next = Heal(effectValue, elementType);
    next.data.buffId = buffId;
    return next;
}

ActionBuilder ActionBuilder::Buff(int32_t buffId, const EffectValue& effectValue, uint8_t elementType) const {
    ActionBuilder next = Typed(EActionType::Buff, effectValue, elementType);
    next.data.buffId = buffId;
    return next;
}

// Bypasses Typed so that an earlier step's numbers survive: after Damage(v, 3) the result is a
// buff with value v and element 3.
ActionBuilder ActionBuilder::Buff(int32_t buffId) const {
    ActionBuilder next = *this;
    next.data.type = uint8_t(EActionType::Buff);
    next.data.buffId = buffId;
    return next;
}

ActionBuilder ActionBuilder::Burst() const {
    ActionBuilder next = *this;
    next.data.isBurst = true;
    return next;
}

ActionBuilder ActionBuilder::Slash() const {
    ActionBuilder next = *this;
    next.data.isSlash = true;
    return next;
}

ActionBuilder ActionBuilder::Effect(int32_t effectId) const {
    ActionBuilder next = *this;
    next.data.effectId = effectId;
    return next;
}
