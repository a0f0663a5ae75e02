#pragma once

#include <cstdint>

#include "battle/combat/PropertyEnums.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/Property.h"
#include "platform/ecs/DynamicBuffer.h"

// Access to the fields of the property records by kind, and the sums of additions. A kind outside an
// operation's range raises Runtime::ArgumentException naming the kind ("GetValue EPropertyType 未知参数:
// ElementType"); nothing is clamped or defaulted.
class PropertyExtensions {
public:
    // Kinds MaxLife 2 to AbsEnergyRegenPercent 56; the element is read from its field.
    static float GetValue(const Property& property, EPropertyType type);
    static float& GetValueRef(Property& property, EPropertyType type);
    // Kinds MaxLife 1 to RandomElementDamagePercent 69.
    static float GetValue(const PropertyAdd& add, EPropertyAddType type);
    static float& GetValueRef(PropertyAdd& add, EPropertyAddType type);

    // The fixed addition kind of a property kind (2 to 56).
    static EPropertyAddType GetPropertyAddType(EPropertyType type);
    // The percentage addition kind, or Invalid for a kind without one; never raises.
    static EPropertyAddType GetPercentPropertyAddType(EPropertyType type);
    // The property kind of a fixed addition kind; percentage and whole-element kinds raise.
    static EPropertyType GetPropertyType(EPropertyAddType type);

    // The last element with that source, or -1.
    static int IndexOf(const Ecs::DynamicBuffer<PropertyAddBuffer>& buffer, uint8_t srcType);
    // The last element with that source and id, or -1.
    static int IndexOf(const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& buffer, uint8_t srcType,
                       int32_t id);

    // Each changes `add` in place and returns a copy of it; srcType is never changed.
    static PropertyAdd AddProperty(PropertyAdd& add, const PropertyAddSingle& single);
    static PropertyAdd AddProperty(PropertyAdd& add, const SimplePropertyAddSingle& single);
    // The addition's value times the level.
    static PropertyAdd AddProperty(PropertyAdd& add, uint32_t level, const SimplePropertyAddSingle& single);
    static PropertyAdd AddProperty(PropertyAdd& add, const PropertyAdd& other);
    static PropertyAdd Reset(PropertyAdd& add);
};
