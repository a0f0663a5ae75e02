/*
 * Turns an element into a pointer to the matching float member of the given record type, then
 * reads or exposes that member. Damage pointers come straight from ElementField, while power and
 * resistance go through the two private helpers, which offer Pick the five members to choose from.
 */
#pragma once

#include <type_traits>

#include "battle/world/CombatRecords.h"
#include "battle/world/ElementField.h"
#include "battle/world/Property.h"

// A record's field of one element (Water, Fire, Storm, Light, Dark); an element outside 1 to 5 raises
// Runtime::ArgumentException "未知参数: {0}". PropertyAdd answers its fixed per-element kinds.
class ElementExtensions {
public:
    template <class R>
    static float GetDamage(const EElementType& element, const R& record) {
        return record.*ElementField::Damage<R>(element);
    }
    template <class R>
    static float& GetDamageRef(const EElementType& element, R& record) {
        // The reference points into the record itself, so writing through it changes the record,
        // and it must not outlive it.
        return record.*ElementField::Damage<R>(element);
    }
    template <class R>
    static float GetPower(const EElementType& element, const R& record) {
        return record.*PowerField<R>(element);
    }
    template <class R>
    static float& GetPowerRef(const EElementType& element, R& record) {
        return record.*PowerField<R>(element);
    }
    // BuffProperty keeps no resistances.
    template <class R>
    static float GetResist(const EElementType& element, const R& record) {
        return record.*ResistField<R>(element);
    }
    template <class R>
    static float& GetResistRef(const EElementType& element, R& record) {
        return record.*ResistField<R>(element);
    }

private:
    template <class R>
    static float R::*PowerField(EElementType element) {
        // The members must stay in element order: element 3 has to meet elementPower_Storm, the
        // third one.
        return ElementField::Pick<R>(element, &R::elementPower_Water, &R::elementPower_Fire,
                                     &R::elementPower_Storm, &R::elementPower_Light, &R::elementPower_Dark);
    }
    template <class R>
    static float R::*ResistField(EElementType element) {
        // The check depends on R, so it fails only when a resistance is requested for
        // BuffProperty; damage and power still compile for it.
        static_assert(!std::is_same_v<R, BuffProperty>, "a buff keeps no resistances");
        return ElementField::Pick<R>(element, &R::elementResist_Water, &R::elementResist_Fire,
                                     &R::elementResist_Storm, &R::elementResist_Light,
                                     &R::elementResist_Dark);
    }
};
