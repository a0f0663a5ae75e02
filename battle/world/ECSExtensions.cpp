/*
 * Searches and edits a unit's buffers in linear passes, and answers small questions about ability
 * levels, casting, aim and element damage. The methods keep no state: changes go to the given
 * buffer, the command buffer or a returned copy. Removal with destruction runs through RemoveWhere
 * in the header. An index found here holds only until the buffer next changes.
 */
#include "battle/world/ECSExtensions.h"

#include <cmath>
#include <utility>

#include "battle/world/ElementField.h"
#include "tables/AbilityConfigItem.h"

int ECSExtensions::IndexOf(const Ecs::DynamicBuffer<StorageData>& buffer, EStorageDirectSrcType directSrcType,
                           Ecs::Entity entity) {
    for (int i = 0; i < buffer.Length(); ++i)
        if (buffer[i].directSrcType == uint8_t(directSrcType) && buffer[i].entity.index == entity.index)
            return i;
    return -1;
}

void ECSExtensions::Remove(const Ecs::DynamicBuffer<StorageData>& buffer,
                           EStorageDirectSrcType directSrcType) {
    // RemoveAt moves later elements down, so a forward walk would skip the one after each removal.
    // The entities themselves are not destroyed here.
    for (int i = buffer.Length() - 1; i >= 0; --i)
        if (buffer[i].directSrcType == uint8_t(directSrcType))
            buffer.RemoveAt(i);
}

void ECSExtensions::RemoveAndDestroy(const Ecs::DynamicBuffer<StorageData>& buffer, uint8_t directSrcType,
                                     int32_t directId, Ecs::CommandBuffer::ParallelWriter& ecbPWriter,
                                     int entityInQueryIndex) {
    RemoveWhere(
        buffer,
        [&](const StorageData& d) { return d.directSrcType == directSrcType && d.directId == directId; },
        [&](Ecs::Entity e) { ecbPWriter.DestroyEntity(entityInQueryIndex, e); });
}

int ECSExtensions::IndexOf(const Ecs::DynamicBuffer<Ecs::Entity>& buffer, Ecs::Entity entity) {
    for (int i = 0; i < buffer.Length(); ++i)
        if (buffer[i] == entity)
            return i;
    return -1;
}

int ECSExtensions::IndexOf(const Ecs::DynamicBuffer<ShieldData>& buffer, uint8_t type, int32_t id) {
    for (int i = 0; i < buffer.Length(); ++i)
        if (buffer[i].id == id && buffer[i].srcType == type)
            return i;
    return -1;
}

int ECSExtensions::IndexOf(const Ecs::DynamicBuffer<int32_t>& buffer, int32_t target) {
    for (int i = 0; i < buffer.Length(); ++i)
        if (buffer[i] == target)
            return i;
    return -1;
}

int ECSExtensions::IndexOf(const Ecs::DynamicBuffer<DurativeActionData>& buffer, uint8_t type, int32_t id) {
    for (int i = buffer.Length() - 1; i >= 0; --i)
        if (buffer[i].srcData.EqualTo(type, id))
            return i;
    return -1;
}

bool ECSExtensions::AnyTrigger(const Ecs::DynamicBuffer<DurativeActionData>& buffer, uint8_t type,
                               int32_t id) {
    for (int i = buffer.Length() - 1; i >= 0; --i) {
        const DurativeActionData& action = buffer[i];
        // A completed trigger does not count, so the answer can be false while IndexOf still finds
        // an action of the same source.
        if (action.isTrigger && !action.completed && action.srcData.EqualTo(type, id))
            return true;
    }
    return false;
}

EAbilityType ECSExtensions::TypeOf(const Config::AbilityConfigItem& config) {
    return EAbilityType(config.ability_type);
}

// With levels (3, 5) a BasicAttack gets 3, while FinalAbility and BasicAttackEx both get 5. Other
// types have no level and get 0.
uint8_t ECSExtensions::GetLevel(Ecs::Math::int2 levels, EAbilityType type) {
    switch (type) {
        case EAbilityType::BasicAttack:
            return uint8_t(levels.x);
        case EAbilityType::FinalAbility:
        case EAbilityType::BasicAttackEx:
            return uint8_t(levels.y);
        default:
            return 0;
    }
}

// The checks add up: a unit both tied and silenced can cast nothing, since the first leaves only
// the final ability and the second only basic attacks.
bool ECSExtensions::CanSpellWithNegativeEffect(EAbilityType type, const NegativeEffectComp& effects) {
    if (effects.stunMask != 0)
        return false;
    if (effects.tieMask != 0 && !IsFinalAbility(type))
        return false;
    if ((effects.silentMask != 0 || effects.tauntMask != 0) && !IsBasicAttack(type))
        return false;
    return true;
}

Ecs::Math::float2 ECSExtensions::GetAimDir(const AbilityInstance& instance, Ecs::Math::float2 originXy,
                                           const BaseComponentData&) {
    const Ecs::Math::float2 delta = instance.aimPos - originXy;
    const float lengthSq = delta.x * delta.x + delta.y * delta.y;
    // Guards the division below. An offset of (3, 4) has the squared length 25 and gives (0.6,
    // 0.8).
    if (lengthSq == 0.0f)
        return {1.0f, 0.0f};
    return delta / std::sqrt(lengthSq);
}

Property ECSExtensions::ReplaceMainElementProp(const PropertyComp& propertyComp,
                                               EElementType newElementType) {
    return ReplaceMainElementProp(propertyComp.finalProperty, newElementType);
}

Property ECSExtensions::ReplaceMainElementProp(const Property& mProperty, EElementType newElementType) {
    Property property = mProperty;
    float Property::*const oldDamage = ElementField::Damage<Property>(EElementType(property.elementType));
    float Property::*const newDamage = ElementField::Damage<Property>(newElementType);
    // Works on the copy, so the caller's record stays as it was. Bonuses of 0.2 for the old
    // element and 0.05 for the new become 0.05 and 0.2; with equal elements nothing changes.
    std::swap(property.*oldDamage, property.*newDamage);
    property.elementType = uint8_t(newElementType);
    return property;
}
