/*
 * Reads and writes the storage buffer on the caster, where abilities note the entities they
 * create. Writing goes either through the command buffer or straight into the buffer; finding and
 * clearing go through Entries, the one place that checks that the storage exists.
 */
#include "battle/abilities/StoredEntities.h"

#include "battle/world/ECSExtensions.h"

using Ecs::Entity;

namespace {

// Shared by both ways of writing, so their entries look alike to Find and Clear.
StorageData EntryOf(const SourceData& source, Entity entity, EStorageUseType useType) {
    return StorageData{source, entity, uint8_t(EStorageDirectSrcType::Ability), 0, uint8_t(useType)};
}

}  // namespace

SourceData StoredEntities::Source(const AbilitySetting& setting, uint8_t index) {
    return SourceData{uint8_t(EFromType::Ability), setting.id, index};
}

void StoredEntities::Remember(Ecs::CommandBuffer& ecb, Entity self, const SourceData& source, Entity entity,
                              EStorageUseType useType) {
    ecb.AppendToBuffer(self, EntityStorageBuffer{EntryOf(source, entity, useType)});
}

void StoredEntities::RememberNow(BaseComponentData& data, Entity self, const SourceData& source,
                                 Entity entity, EStorageUseType useType) {
    Ecs::DynamicBuffer<StorageData> entries;
    if (Entries(data, self, entries))
        entries.Add(EntryOf(source, entity, useType));
}

bool StoredEntities::Entries(const BaseComponentData& data, Entity self,
                             Ecs::DynamicBuffer<StorageData>& entries) {
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    if (!data.entityStorageBufferFromEntity.TryGetBuffer(self, storage))
        return false;
    // A view of the same elements under another type, not a copy: what RememberNow adds through it
    // lands in the caster's storage.
    entries = storage.Reinterpret<StorageData>();
    return true;
}

Entity StoredEntities::Find(const BaseComponentData& data, const AbilitySetting& setting, Entity self,
                            uint8_t index, EStorageUseType useType) {
    Ecs::DynamicBuffer<StorageData> entries;
    if (!Entries(data, self, entries))
        return Entity();
    // The first match wins; an entry with the right index but another use type is passed over.
    for (int i = 0; i < entries.Length(); ++i)
        if (ECSExtensions::IsMySummon(entries[i], setting, index) && entries[i].useType == uint8_t(useType))
            return entries[i].entity;
    return Entity();
}

void StoredEntities::Clear(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                           Entity self, uint8_t index) {
    Ecs::DynamicBuffer<StorageData> entries;
    // Takes no use type, so entries of this index go whatever theirs is.
    if (Entries(data, self, entries))
        ECSExtensions::ClearMySummon(entries, setting, index, ecb);
}
