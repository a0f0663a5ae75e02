#pragma once

#include <cstdint>

#include "battle/world/CombatRecords.h"
#include "battle/world/ShapeComp.h"

// Builds an ActionData step by step; each step returns a copy, so steps chain by value and a later
// step that names a field again wins.
struct ActionBuilder {
    ActionData data;

    // Every other field zero: a Heal of nothing.
    static ActionBuilder Create(ActionData::ETargetType targetType);

    ActionBuilder Shape(const ShapeComp& effectShape) const;
    ActionBuilder Damage(const EffectValue& effectValue, uint8_t elementType) const;
    ActionBuilder DamageAndAddBuff(const EffectValue& effectValue, uint8_t elementType, int32_t buffId) const;
    ActionBuilder Heal(const EffectValue& effectValue, uint8_t elementType) const;
    ActionBuilder HealAndAddBuff(const EffectValue& effectValue, uint8_t elementType, int32_t buffId) const;
    ActionBuilder Buff(int32_t buffId, const EffectValue& effectValue, uint8_t elementType) const;
    // Value and element unchanged.
    ActionBuilder Buff(int32_t buffId) const;
    ActionBuilder Burst() const;
    ActionBuilder Slash() const;
    ActionBuilder Effect(int32_t effectId) const;
    ActionData Build() const { return data; }

private:
    ActionBuilder Typed(ActionData::EActionType type, const EffectValue& effectValue,
                        uint8_t elementType) const;
};
