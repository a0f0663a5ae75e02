/*
 * Turns an element into a pointer to member, so one lookup serves both reading and writing on a
 * record type with a float per element.
 */
#pragma once

#include "battle/world/BattleEnums.h"

// Picks a record's field of one element (Water, Fire, Storm, Light, Dark); an element outside 1 to 5
// raises Runtime::ArgumentException "未知参数: {0}".
class ElementField {
public:
    // The five pointers have the same type, so swapped arguments still compile; keep the order.
    template <class R>
    static float R::*Pick(EElementType element, float R::*water, float R::*fire, float R::*storm,
                          float R::*light, float R::*dark) {
        switch (element) {
            case EElementType::Water:
                return water;
            case EElementType::Fire:
                return fire;
            case EElementType::Storm:
                return storm;
            case EElementType::Light:
                return light;
            case EElementType::Dark:
                return dark;
            default:
                ThrowUnknown(element);
        }
    }
    template <class R>
    static float R::*Damage(EElementType element) {
        // With Storm this yields &R::elementDamage_Storm; R must have all five float members to
        // compile.
        return Pick<R>(element, &R::elementDamage_Water, &R::elementDamage_Fire, &R::elementDamage_Storm,
                       &R::elementDamage_Light, &R::elementDamage_Dark);
    }

    // Being noreturn, it lets Pick end its default case without a return value.
    [[noreturn]] static void ThrowUnknown(EElementType element);
};
