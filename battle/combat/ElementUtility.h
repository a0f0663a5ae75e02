#pragma once

#include <cstdint>

#include "battle/combat/PropertyEnums.h"
#include "battle/world/BattleEnums.h"
#include "platform/ecs/Math.h"

// The element rules: the counter circle (Water, Fire and Storm in a circle; Light and Dark against each
// other), the per-element property kinds, the element colours and the linkage key. An element outside
// Water 1 to Dark 5 raises Runtime::ArgumentException "未知参数: {0}".
class ElementUtility {
public:
    // The element that `element` counters, and the one that counters it.
    static EElementType GetCounterElement(EElementType element);
    static EElementType GetCounteredElement(EElementType element);

    static EPropertyType GetPropertyType_Damage(EElementType element);
    static EPropertyType GetPropertyType_Power(EElementType element);
    static EPropertyType GetPropertyType_Resist(EElementType element);
    static EPropertyAddType GetPropertyAddType_Damage(EElementType element);
    static EPropertyAddType GetPropertyAddType_Power(EElementType element);
    static EPropertyAddType GetPropertyAddType_Resist(EElementType element);
    // The element of an element-bound addition kind (24 to 43); others raise "无效参数: {0}".
    static EElementType GetElementType(EPropertyAddType type);

    // Red, green, blue and alpha 1.
    static Ecs::Math::float4 GetColor(EElementType element);
    static Ecs::Math::float4 GetEffectColor(EElementType element);
    static Ecs::Math::float4 GetTextColor(EElementType element);
    // For jobs, which must not raise: false, with the neutral white, for an element outside 1 to 5.
    static bool TryGetTextColor(EElementType element, Ecs::Math::float4& color);

    // element x 100 + domain x 10 + trigger; nothing is checked.
    static int32_t GetElementLinkageType(EElementType element, EDomainType domain,
                                         ELinkageTriggerType trigger);

    static bool IsElementDamageType(EPropertyType type);
    // The per-element damage kinds 24 to 33 and the whole-element ElementDamage and ElementDamagePercent.
    static bool IsElementDamageType(EPropertyAddType type);
    static bool IsElementDamageType_Fix(EPropertyAddType type);
    static bool IsElementDamageType_Percent(EPropertyAddType type);

    static bool IsElement(EElementType element) { return uint8_t(element) >= 1 && uint8_t(element) <= 5; }
    // Raises the unknown-argument error for an element outside 1 to 5.
    [[noreturn]] static void ThrowUnknown(EElementType element);
};
