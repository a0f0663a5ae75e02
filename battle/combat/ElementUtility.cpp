/*
 * Maps an element to its counterpart, property ids and colours, mostly through one zero-based
 * index that the counter tables, the colour tables and the id arithmetic share. That index is
 * checked first, so an element outside 1 to 5 raises an error before a table is read. Going back
 * from an addition id to its element inverts the same arithmetic, so the offsets in both
 * directions must change together.
 */
#include "battle/combat/ElementUtility.h"

#include <string>

#include "battle/world/ElementField.h"
#include "platform/runtime/Errors.h"

namespace {

using Ecs::Math::float4;

// Indexed by element minus 1, so Water at 0 gives Fire. The next table is the inverse, where Fire
// at 1 gives Water; a change to one needs the matching change in the other.
constexpr EElementType kCounter[] = {EElementType::Fire, EElementType::Storm, EElementType::Water,
                                     EElementType::Dark, EElementType::Light};
constexpr EElementType kCountered[] = {EElementType::Storm, EElementType::Water, EElementType::Fire,
                                       EElementType::Dark, EElementType::Light};

// Red, green and blue of Water, Fire, Storm, Light and Dark.
constexpr float kColor[3][5] = {{0.29f, 0.86f, 0.82f, 0.89f, 0.77f},
                                {0.73f, 0.44f, 0.66f, 0.84f, 0.42f},
                                {0.91f, 0.35f, 0.44f, 0.31f, 0.84f}};
constexpr float kEffectColor[3][5] = {
    {0.0f, 1.0f, 0.0f, 1.0f, 0.5f}, {0.5f, 0.0f, 0.7f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
constexpr float kTextColor[3][5] = {{0.45f, 1.0f, 0.298f, 1.0f, 0.645f},
                                    {0.669f, 0.353f, 1.0f, 0.86f, 0.298f},
                                    {1.0f, 0.298f, 0.766f, 0.298f, 1.0f}};

// ThrowUnknown does not return, so element 0 never becomes index -1 and element 6 never reads past
// a row of five.
int Index(EElementType element) {
    if (!ElementUtility::IsElement(element)) {
        ElementUtility::ThrowUnknown(element);
    }
    return int(element) - 1;
}

float4 Color(const float (&table)[3][5], EElementType element) {
    const int i = Index(element);
    return float4(table[0][i], table[1][i], table[2][i], 1.0f);
}

}  // namespace

void ElementUtility::ThrowUnknown(EElementType element) {
    ElementField::ThrowUnknown(element);
}

EElementType ElementUtility::GetCounterElement(EElementType element) {
    return kCounter[Index(element)];
}

EElementType ElementUtility::GetCounteredElement(EElementType element) {
    return kCountered[Index(element)];
}

EPropertyType ElementUtility::GetPropertyType_Damage(EElementType element) {
    return EPropertyType(Index(element) + 21);
}

EPropertyType ElementUtility::GetPropertyType_Power(EElementType element) {
    return EPropertyType(Index(element) + 26);
}

EPropertyType ElementUtility::GetPropertyType_Resist(EElementType element) {
    return EPropertyType(Index(element) + 31);
}

// Fixed and percent ids alternate for damage, hence the factor 2: Fire, index 1, gives 26, and 27
// is its percent id. Power and resist have one id per element.
EPropertyAddType ElementUtility::GetPropertyAddType_Damage(EElementType element) {
    return EPropertyAddType(2 * Index(element) + 24);
}

EPropertyAddType ElementUtility::GetPropertyAddType_Power(EElementType element) {
    return EPropertyAddType(Index(element) + 34);
}

EPropertyAddType ElementUtility::GetPropertyAddType_Resist(EElementType element) {
    return EPropertyAddType(Index(element) + 39);
}

// Each block undoes one getter. Integer division sends both 26 and 27 to 1 + 1 = 2, Fire; 35 gives
// 35 - 33 = 2 and 40 gives 40 - 38 = 2.
EElementType ElementUtility::GetElementType(EPropertyAddType type) {
    const int t = int(type);
    if (t >= 24 && t <= 33) {
        return EElementType((t - 24) / 2 + 1);
    }
    if (t >= 34 && t <= 38) {
        return EElementType(t - 33);
    }
    if (t >= 39 && t <= 43) {
        return EElementType(t - 38);
    }
    const std::string_view name = EnumName(type);
    throw Runtime::ArgumentException("无效参数: " + (name.empty() ? std::to_string(t) : std::string(name)));
}

Ecs::Math::float4 ElementUtility::GetColor(EElementType element) {
    return Color(kColor, element);
}

Ecs::Math::float4 ElementUtility::GetEffectColor(EElementType element) {
    return Color(kEffectColor, element);
}

Ecs::Math::float4 ElementUtility::GetTextColor(EElementType element) {
    return Color(kTextColor, element);
}

// The check comes before Color, whose Index would raise for the same element.
bool ElementUtility::TryGetTextColor(EElementType element, Ecs::Math::float4& color) {
    if (!IsElement(element)) {
        color = float4(1.0f, 1.0f, 1.0f, 1.0f);
        return false;
    }
    color = Color(kTextColor, element);
    return true;
}

// Element 2, domain 1 and trigger 3 give 213. Keys stay distinct only while domain and trigger are
// below 10: domain 1 with trigger 0 and domain 0 with trigger 10 both add 10.
int32_t ElementUtility::GetElementLinkageType(EElementType element, EDomainType domain,
                                              ELinkageTriggerType trigger) {
    return int32_t(element) * 100 + int32_t(domain) * 10 + int32_t(trigger);
}

bool ElementUtility::IsElementDamageType(EPropertyType type) {
    return int(type) >= 21 && int(type) <= 25;
}

bool ElementUtility::IsElementDamageType(EPropertyAddType type) {
    return (int(type) >= 24 && int(type) <= 33) || type == EPropertyAddType::ElementDamage ||
           type == EPropertyAddType::ElementDamagePercent;
}

bool ElementUtility::IsElementDamageType_Fix(EPropertyAddType type) {
    return int(type) >= 24 && int(type) <= 32 && int(type) % 2 == 0;
}

bool ElementUtility::IsElementDamageType_Percent(EPropertyAddType type) {
    return int(type) >= 25 && int(type) <= 33 && int(type) % 2 == 1;
}
