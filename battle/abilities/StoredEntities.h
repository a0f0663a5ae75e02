#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/Entity.h"

// How abilities remember what they create in the caster's entity storage, find it again and clear it.
// An entry is the ability's by its source (Ability, the setting's id) and direct source Ability; the
// index byte tells its kinds apart. The event hub drops entries of destroyed entities before any ability
// runs, so a found entry's entity still exists.
class StoredEntities {
public:
    using Entity = Ecs::Entity;

    // The source of this ability's entities and entries of kind `index`.
    static SourceData Source(const AbilitySetting& setting, uint8_t index);

    // Recorded: the entry exists from the next frame on, as the entity it names.
    static void Remember(Ecs::CommandBuffer& ecb, Entity self, const SourceData& source, Entity entity,
                         EStorageUseType useType);
    // At once, for an entity that exists already; nothing when the caster keeps no storage.
    static void RememberNow(BaseComponentData& data, Entity self, const SourceData& source, Entity entity,
                            EStorageUseType useType);
    // The caster's entries; false when it keeps no storage.
    static bool Entries(const BaseComponentData& data, Entity self, Ecs::DynamicBuffer<StorageData>& entries);
    // The entity of this ability's entry of `index` and `useType` nearest the start; null when none.
    static Entity Find(const BaseComponentData& data, const AbilitySetting& setting, Entity self,
                       uint8_t index, EStorageUseType useType);
    // Each of this ability's entities of `index` destroyed and its entry removed; the others stay.
    static void Clear(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                      Entity self, uint8_t index);
};
