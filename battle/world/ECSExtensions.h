#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/Math.h"

namespace Config {
class AbilityConfigItem;
}

// Searches and removals over a unit's small buffers, and the ability-type and negative-effect checks
// that decide whether an ability may be cast. Searches answer an index or −1; "from the end" finds the
// highest matching index, "from the start" the lowest. The setting-taking forms accept an
// AbilitySetting (anything with `id`, `abilityType` and `canMoveWhenSpell`).
class ECSExtensions {
public:
    // From the start; the stored entity's index alone is compared, not its version.
    static int IndexOf(const Ecs::DynamicBuffer<StorageData>& buffer, EStorageDirectSrcType directSrcType,
                       Ecs::Entity entity);
    // From the end; removes every element of that type, the rest keeping their order.
    static void Remove(const Ecs::DynamicBuffer<StorageData>& buffer, EStorageDirectSrcType directSrcType);
    // From the end; destroys the entity of every element with that type and id and removes the element.
    static void RemoveAndDestroy(const Ecs::DynamicBuffer<StorageData>& buffer, uint8_t directSrcType,
                                 int32_t directId, Ecs::CommandBuffer::ParallelWriter& ecbPWriter,
                                 int entityInQueryIndex);

    template <class Setting>
    static bool IsMySummon(const StorageData& data, const Setting& setting) {
        return data.directSrcType == uint8_t(EStorageDirectSrcType::Ability) && data.srcData.IsMine(setting);
    }
    template <class Setting>
    static bool IsMySummon(const StorageData& data, const Setting& setting, uint8_t index) {
        return data.directSrcType == uint8_t(EStorageDirectSrcType::Ability) &&
               data.srcData.IsMine(setting, index);
    }
    template <class Setting>
    static void ClearMySummon(const Ecs::DynamicBuffer<StorageData>& buffer, const Setting& setting,
                              Ecs::CommandBuffer& ecb) {
        RemoveWhere(
            buffer, [&](const StorageData& d) { return IsMySummon(d, setting); },
            [&](Ecs::Entity e) { ecb.DestroyEntity(e); });
    }
    template <class Setting>
    static void ClearMySummon(const Ecs::DynamicBuffer<StorageData>& buffer, const Setting& setting,
                              uint8_t index, Ecs::CommandBuffer& ecb) {
        RemoveWhere(
            buffer, [&](const StorageData& d) { return IsMySummon(d, setting, index); },
            [&](Ecs::Entity e) { ecb.DestroyEntity(e); });
    }
    template <class Setting>
    static void ClearMySummon(const Ecs::DynamicBuffer<StorageData>& buffer, const Setting& setting,
                              Ecs::CommandBuffer::ParallelWriter& ecbPWriter, int entityInQueryIndex) {
        RemoveWhere(
            buffer, [&](const StorageData& d) { return IsMySummon(d, setting); },
            [&](Ecs::Entity e) { ecbPWriter.DestroyEntity(entityInQueryIndex, e); });
    }
    template <class Setting>
    static void ClearMySummon(const Ecs::DynamicBuffer<StorageData>& buffer, const Setting& setting,
                              uint8_t index, Ecs::CommandBuffer::ParallelWriter& ecbPWriter,
                              int entityInQueryIndex) {
        RemoveWhere(
            buffer, [&](const StorageData& d) { return IsMySummon(d, setting, index); },
            [&](Ecs::Entity e) { ecbPWriter.DestroyEntity(entityInQueryIndex, e); });
    }

    // From the end: the number an ability keeps on the unit.
    template <class Setting>
    static int IndexOf(const Ecs::DynamicBuffer<FloatData>& buffer, const Setting& setting) {
        for (int i = buffer.Length() - 1; i >= 0; --i)
            if (buffer[i].srcData.IsMine(setting))
                return i;
        return -1;
    }
    // From the start; index and version compared.
    static int IndexOf(const Ecs::DynamicBuffer<Ecs::Entity>& buffer, Ecs::Entity entity);
    static int IndexOf(const Ecs::DynamicBuffer<ShieldData>& buffer, uint8_t type, int32_t id);
    static int IndexOf(const Ecs::DynamicBuffer<int32_t>& buffer, int32_t target);
    // From the end: the ability whose setting has this id (`abilities` views an AbilityBuffer).
    template <class Abilities>
    static int IndexOf(const Abilities& abilities, int32_t id) {
        for (int i = abilities.Length() - 1; i >= 0; --i)
            if (abilities[i].settingRef->id == id)
                return i;
        return -1;
    }
    static int IndexOf(const Ecs::DynamicBuffer<DurativeActionData>& buffer, uint8_t type, int32_t id);
    static bool AnyTrigger(const Ecs::DynamicBuffer<DurativeActionData>& buffer, uint8_t type, int32_t id);

    static bool IsBasicAttack(EAbilityType type) {
        return type == EAbilityType::BasicAttack || type == EAbilityType::BasicAttackEx;
    }
    static bool IsFinalAbility(EAbilityType type) { return type == EAbilityType::FinalAbility; }
    static bool IsCaptainAbility(EAbilityType type) { return type == EAbilityType::CaptainAbility; }
    static bool HasLevel(EAbilityType type) { return uint32_t(type) < 3u; }
    static EAbilityType TypeOf(const Config::AbilityConfigItem& config);
    template <class Setting>
    static EAbilityType TypeOf(const Setting& setting) {
        return EAbilityType(setting.abilityType);
    }
    template <class Setting>
    static bool IsBasicAttack(const Setting& setting) {
        return IsBasicAttack(TypeOf(setting));
    }
    template <class Setting>
    static bool IsFinalAbility(const Setting& setting) {
        return IsFinalAbility(TypeOf(setting));
    }
    template <class Setting>
    static bool IsCaptainAbility(const Setting& setting) {
        return IsCaptainAbility(TypeOf(setting));
    }
    template <class Setting>
    static bool HasLevel(const Setting& setting) {
        return HasLevel(TypeOf(setting));
    }
    // (basic attack level, final ability level) → the level of an ability of `type`.
    static uint8_t GetLevel(Ecs::Math::int2 levels, EAbilityType type);

    // A stunned unit casts nothing, a tied one only its final ability, a silenced or taunted one only its
    // basic attacks.
    static bool CanSpellWithNegativeEffect(EAbilityType type, const NegativeEffectComp& effects);
    template <class Setting>
    static bool CanSpellWithNegativeEffect(const Setting& setting, const NegativeEffectComp& effects) {
        return CanSpellWithNegativeEffect(TypeOf(setting), effects);
    }
    // A running spell that cannot go on under the unit's effects must be broken off.
    template <class Setting>
    static bool CheckForceStopWithNegativeEffect(const Setting& setting, const NegativeEffectComp& effects) {
        return !setting.canMoveWhenSpell && !CanSpellWithNegativeEffect(setting, effects);
    }

    // The unit vector from `originXy` to the aim point; (1, 0) when they coincide.
    static Ecs::Math::float2 GetAimDir(const AbilityInstance& instance, Ecs::Math::float2 originXy,
                                       const BaseComponentData& data);

    // A copy of the final (or given) record under `newElementType`: the old and new element's damage
    // bonuses change places; power and resistance stay. Either element outside 1 to 5 raises
    // Runtime::ArgumentException "未知参数: {0}".
    static Property ReplaceMainElementProp(const PropertyComp& propertyComp, EElementType newElementType);
    static Property ReplaceMainElementProp(const Property& mProperty, EElementType newElementType);

private:
    template <class Match, class Destroy>
    static void RemoveWhere(const Ecs::DynamicBuffer<StorageData>& buffer, Match&& match, Destroy&& destroy) {
        for (int i = buffer.Length() - 1; i >= 0; --i) {
            if (match(buffer[i])) {
                destroy(buffer[i].entity);
                buffer.RemoveAt(i);
            }
        }
    }
};
