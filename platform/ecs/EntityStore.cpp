/*
 * Stores entity data in blocks addressed by entity index: the block is index / kChunkCapacity and
 * the row index % kChunkCapacity, whatever the archetype. Archetypes present in a block share its
 * columns, and each has its own chunk marking the rows it occupies, so a change of archetype moves
 * marks and not values. This rests on a row being zero for every type its entity lacks, which
 * ClearRow restores when a type or entity goes. Freed indices wait in a ring queue, and their
 * raised version makes old handles stale.
 */
#include "platform/ecs/EntityStore.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"

namespace Ecs {
namespace {

// Create looks this far into the free queue only when more indices than this are waiting: slot 8
// exists once there are nine.
constexpr size_t kCreationsAhead = 8;

}  // namespace

// Memory from the aligned operator new in ProvideColumns must be released by the delete that takes
// the same alignment.
void AlignedRelease::operator()(std::byte* memory) const {
    ::operator delete(memory, std::align_val_t(kColumnAlignment));
}

EntityStore::EntityStore() {
    // Registration comes first because the TypeOf calls below need the types, and ArchetypeIndex
    // compares against the marker ids when it builds an archetype.
    RegisterEngineTypes();
    m_prefabType = TypeOf<Prefab>();
    m_disabledType = TypeOf<Disabled>();
    m_linkedGroupType = TypeOf<LinkedGroup>();
    // The empty type set becomes archetype 0, the number EntityManager::CreateEntity() passes when
    // no archetype is given.
    ArchetypeIndex(TypeSet());
}

void EntityStore::AssertStructuralChangeAllowed() const {
    assert(!StructureLocked() && "structural change while iterating or inside a job");
}

// Finds the archetype of a type set or builds it on first use. Indices are never reused, and each
// ArchetypeData sits behind its own pointer, so references to it survive growth of m_archetypes.
int32_t EntityStore::ArchetypeIndex(const TypeSet& types) {
    if (const auto it = m_archetypeIndex.find(types); it != m_archetypeIndex.end())
        return it->second;
    auto archetype = std::make_unique<ArchetypeData>();
    archetype->types = types;
    // One slot number per type id tells three cases apart: 0 and up is a column, -1 means no
    // storage here, and -2 and down is a buffer.
    archetype->slotOf.assign(size_t(TypeRegistry::Count()) + 1, -1);
    types.ForEach([&](TypeId type) {
        const TypeInfo& info = TypeRegistry::Info(type);
        if (info.kind == TypeKind::Component) {
            archetype->slotOf[size_t(type)] = int16_t(archetype->columnTypes.size());
            archetype->columnTypes.push_back(type);
            archetype->columnSizes.push_back(info.size);
        } else if (info.kind == TypeKind::BufferElement) {
            // The first buffer type gets -2, the second -3, so that none collides with -1.
            archetype->slotOf[size_t(type)] = int16_t(-2 - int(archetype->bufferTypes.size()));
            archetype->bufferTypes.push_back(type);
        }
    });
    archetype->isPrefab = types.Has(m_prefabType);
    archetype->isDisabled = types.Has(m_disabledType);
    const auto index = int32_t(m_archetypes.size());
    m_archetypes.push_back(std::move(archetype));
    m_archetypeIndex.emplace(types, index);
    return index;
}

// Gives the archetype reached from `from` by adding or removing one type. The answer is remembered
// as an edge on the source, so repeated changes skip building and hashing a TypeSet; -1 marks an
// edge not yet known. Removing a type the source lacks leads back to the source, which Clone
// relies on for entities without the template marker.
int32_t EntityStore::ArchetypeWith(int32_t from, TypeId type, bool add) {
    {
        const auto& edges =
            add ? m_archetypes[size_t(from)]->addEdges : m_archetypes[size_t(from)]->removeEdges;
        if (size_t(type) < edges.size() && edges[size_t(type)] >= 0)
            return edges[size_t(type)];
    }
    TypeSet types = m_archetypes[size_t(from)]->types;
    if (add)
        types.Add(type);
    else
        types.Remove(type);
    const int32_t to = ArchetypeIndex(types);
    // ArchetypeIndex may have grown m_archetypes: look the source up again.
    auto& edges = add ? m_archetypes[size_t(from)]->addEdges : m_archetypes[size_t(from)]->removeEdges;
    if (edges.size() <= size_t(type))
        edges.resize(size_t(TypeRegistry::Count()) + 1, -1);
    edges[size_t(type)] = to;
    return to;
}

// Returns the archetype's chunk for the block holding `index`, making the block, the chunk and any
// lacking columns on the way. Chunks and blocks are held by pointer, so the address kept in an
// entity's record stays good while these vectors grow.
Chunk& EntityStore::ChunkFor(ArchetypeData& archetype, int32_t index) {
    const auto block = int32_t(index / kChunkCapacity);
    if (m_blocks.size() <= size_t(block))
        m_blocks.resize(size_t(block) + 1);
    if (!m_blocks[size_t(block)])
        m_blocks[size_t(block)] = std::make_unique<BlockData>();
    if (archetype.chunks.size() <= size_t(block))
        archetype.chunks.resize(size_t(block) + 1);
    std::unique_ptr<Chunk>& chunk = archetype.chunks[size_t(block)];
    if (!chunk) {
        chunk = std::make_unique<Chunk>();
        chunk->block = block;
        chunk->data = m_blocks[size_t(block)].get();
        ProvideColumns(archetype, *chunk->data, block);
        // The block list stays sorted by inserting at the lower bound; a block enters it once,
        // when its chunk is made.
        archetype.blocks.insert(std::lower_bound(archetype.blocks.begin(), archetype.blocks.end(), block),
                                block);
    }
    return *chunk;
}

// Columns come zeroed, so a row is zero for every type its entity lacks.
void EntityStore::ProvideColumns(const ArchetypeData& archetype, BlockData& block, int32_t blockIndex) {
    for (size_t c = 0; c < archetype.columnTypes.size(); ++c) {
        const TypeId type = archetype.columnTypes[c];
        // Another archetype in this block has already provided the column, and its rows hold live
        // values, so it must be kept as it is.
        if (block.columns[size_t(type)])
            continue;
        if (m_slabs.size() <= size_t(type))
            m_slabs.resize(size_t(type) + 1);
        std::vector<SlabPtr>& slabs = m_slabs[size_t(type)];
        // A slab holds one type's columns for kBlocksPerSlab consecutive blocks. If that were 4,
        // block 6 would use slab 1 and start two columns into it.
        const auto slab = size_t(blockIndex / kBlocksPerSlab);
        if (slabs.size() <= slab)
            slabs.resize(slab + 1);
        const size_t columnBytes = size_t(archetype.columnSizes[c]) * kChunkCapacity;
        if (!slabs[slab]) {
            const size_t bytes = columnBytes * kBlocksPerSlab;
            slabs[slab].reset(
                static_cast<std::byte*>(::operator new(bytes, std::align_val_t(kColumnAlignment))));
            std::memset(slabs[slab].get(), 0, bytes);
        }
        block.columns[size_t(type)] = slabs[slab].get() + size_t(blockIndex % kBlocksPerSlab) * columnBytes;
    }
    for (const TypeId type : archetype.bufferTypes) {
        if (block.buffers.size() <= size_t(type))
            block.buffers.resize(size_t(type) + 1);
        if (!block.buffers[size_t(type)])
            block.buffers[size_t(type)] = std::make_unique<std::vector<std::byte>[]>(kChunkCapacity);
    }
}

// Resets what the row holds for types in `source` that `target` lacks; a null target resets them
// all. This keeps unused values at zero, so adding a type later needs no clearing of its own.
void EntityStore::ClearRow(const ArchetypeData& source, const ArchetypeData* target, BlockData& block,
                           size_t row) {
    for (size_t c = 0; c < source.columnTypes.size(); ++c) {
        const TypeId type = source.columnTypes[c];
        if (!target || target->ColumnOf(type) < 0)
            std::memset(block.columns[size_t(type)] + row * source.columnSizes[c], 0, source.columnSizes[c]);
    }
    // A buffer keeps its memory for the row's next entity: a destroyed entity's index, and so its row,
    // is reused before a fresh one.
    for (const TypeId type : source.bufferTypes)
        if (!target || target->BufferOf(type) < 0)
            block.Buffers(type)[row].clear();
}

// Marks the row as the archetype's and points the record at it. Callers raise m_structureVersion
// beforehand, so that the archetype is stamped with a new number.
void EntityStore::Place(int32_t index, int32_t archetypeIndex, Chunk& chunk) {
    ArchetypeData& archetype = *m_archetypes[size_t(archetypeIndex)];
    chunk.SetOccupied(index % kChunkCapacity, true);
    ++archetype.entityCount;
    archetype.version = m_structureVersion;
    m_records[size_t(index)].archetype = archetypeIndex;
    m_records[size_t(index)].chunk = &chunk;
}

// Leaves the row's values to the caller.
void EntityStore::Vacate(int32_t index) {
    EntityRecord& record = m_records[size_t(index)];
    ArchetypeData& archetype = *m_archetypes[size_t(record.archetype)];
    record.chunk->SetOccupied(index % kChunkCapacity, false);
    --archetype.entityCount;
    archetype.version = m_structureVersion;
    record.archetype = -1;
    record.chunk = nullptr;
}

// The values of the types both archetypes carry stay where they are.
void EntityStore::MoveTo(int32_t index, int32_t to) {
    EntityRecord& record = m_records[size_t(index)];
    const int32_t from = record.archetype;
    if (from == to)
        return;
    ++m_structureVersion;
    // The target chunk is in the same block as the current one, since the block depends on the
    // index alone. Only columns new to the block may have to be provided.
    Chunk& targetChunk = ChunkFor(*m_archetypes[size_t(to)], index);
    ClearRow(*m_archetypes[size_t(from)], m_archetypes[size_t(to)].get(), *targetChunk.data,
             size_t(index % kChunkCapacity));
    // Vacate reads the old archetype and chunk from the record and Place overwrites both, so the
    // order matters.
    Vacate(index);
    Place(index, to, targetChunk);
}

Entity EntityStore::Create(int32_t archetype) {
    AssertStructuralChangeAllowed();
    int32_t index;
    if (m_freeCount > 0) {
        // Creations come in runs: the record of a creation a few ahead is fetched now, as reading jobs
        // on other cores may hold its line.
        if (m_freeCount > kCreationsAhead)
            PrefetchForWrite(&m_records[size_t(FreeSlot(kCreationsAhead))]);
        // Taken from the front while PushFree adds at the back, so the index that has been free
        // longest is reused first.
        index = PopFree();
    } else {
        index = int32_t(m_records.size());
        m_records.push_back({0, -1, nullptr});
    }
    EntityRecord& record = m_records[size_t(index)];
    // A fresh index starts at version 1; a reused one already carries the version its destruction set.
    if (record.version == 0)
        record.version = 1;
    ++m_structureVersion;
    Place(index, archetype, ChunkFor(*m_archetypes[size_t(archetype)], index));
    return {index, record.version};
}

// Fills `indices` with free indices first and fresh ones after, and marks all their rows for one
// archetype. Unlike Create, it leaves the archetype, chunk and version in each record unwritten,
// so these handles are not complete when it returns.
void EntityStore::PlaceRun(int32_t archetypeIndex, std::span<int32_t> indices) {
    AssertStructuralChangeAllowed();
    size_t i = 0;
    for (; i < indices.size() && m_freeCount > 0; ++i)
        indices[i] = PopFree();
    if (i < indices.size()) {
        const auto fresh = int32_t(m_records.size());
        m_records.resize(m_records.size() + indices.size() - i);
        for (int32_t next = fresh; i < indices.size(); ++i)
            indices[i] = next++;
    }
    ArchetypeData& archetype = *m_archetypes[size_t(archetypeIndex)];
    Chunk* chunk = nullptr;
    for (const int32_t index : indices) {
        // The chunk is looked up again only when the block changes. Reused indices can jump
        // between blocks, so each one is compared.
        if (!chunk || chunk->block != index / kChunkCapacity)
            chunk = &ChunkFor(archetype, index);
        chunk->SetOccupied(index % kChunkCapacity, true);
    }
    // Rises by one per entity, as the same number of Create calls would raise it.
    m_structureVersion += indices.size();
    archetype.entityCount += int32_t(indices.size());
    archetype.version = m_structureVersion;
}

void EntityStore::PushFree(int32_t index) {
    if (m_freeCount == m_free.size()) {
        // Capacity goes 64, 128, 256 and so on. It has to stay a power of two, because PopFree
        // wraps the head with size - 1 as a mask.
        std::vector<int32_t> grown(std::max<size_t>(64, 2 * m_free.size()));
        // Entries are copied oldest first through FreeSlot while the old head still applies; only
        // then can the head go back to 0.
        for (size_t i = 0; i < m_freeCount; ++i)
            grown[i] = FreeSlot(i);
        m_free = std::move(grown);
        m_freeHead = 0;
    }
    FreeSlot(m_freeCount) = index;
    ++m_freeCount;
}

// The queue must not be empty; Create and PlaceRun check m_freeCount first. In a ring of 64, a
// head at 63 wraps to 0.
int32_t EntityStore::PopFree() {
    const int32_t index = FreeSlot(0);
    m_freeHead = (m_freeHead + 1) & (m_free.size() - 1);
    --m_freeCount;
    return index;
}

void EntityStore::Destroy(Entity entity) {
    AssertStructuralChangeAllowed();
    if (!Exists(entity))
        return;
    std::vector<std::byte> members;
    // The member list is taken out before the root's row is cleared, as clearing empties the
    // buffer.
    if (auto* group = BufferPtr(entity, m_linkedGroupType))
        members = std::move(*group);
    // The same two steps as a run of destructions, for one.
    const EntityRecord& record = m_records[size_t(entity.index)];
    DoomedEntity doomed{entity.index, record.archetype, record.chunk};
    VacateRun(std::span(&doomed, 1));
    ClearDoomed(doomed);
    // The root is gone first, so a member whose own group names the root ends the walk.
    for (size_t offset = 0; offset + sizeof(Entity) <= members.size(); offset += sizeof(Entity)) {
        Entity member;
        std::memcpy(&member, members.data() + offset, sizeof member);
        Destroy(member);
    }
}

// Prepares one entity for VacateRun without changing anything. False means it carries a linked
// group and needs Destroy, which walks the members. A gone entity gives true with archetype -1,
// which both later steps skip.
bool EntityStore::Doom(Entity e, DoomedEntity& doomed) const {
    doomed = {e.index, -1, nullptr};
    if (!Exists(e))
        return true;
    const EntityRecord& record = m_records[size_t(e.index)];
    if (m_archetypes[size_t(record.archetype)]->BufferOf(m_linkedGroupType) >= 0)
        return false;
    doomed.archetype = record.archetype;
    doomed.chunk = record.chunk;
    return true;
}

// Does the part of destruction that touches shared state: occupancy, entity counts, versions and
// the free queue. Values and records wait for ClearDoomed, which must run for each entry before
// anything new is created, because the index is already queued while its record still has the old
// version.
void EntityStore::VacateRun(std::span<DoomedEntity> doomed) {
    AssertStructuralChangeAllowed();
    for (DoomedEntity& entity : doomed) {
        if (entity.archetype < 0)
            continue;
        // A second destruction of one entity finds its row vacated already and changes nothing.
        const int row = entity.index % kChunkCapacity;
        if (!entity.chunk->IsOccupied(row)) {
            // Setting -1 also makes ClearDoomed skip the duplicate, so the version is not raised
            // twice.
            entity.archetype = -1;
            continue;
        }
        entity.chunk->SetOccupied(row, false);
        ArchetypeData& archetype = *m_archetypes[size_t(entity.archetype)];
        --archetype.entityCount;
        archetype.version = ++m_structureVersion;
        PushFree(entity.index);
    }
}

// Writes only to the entity's own row and record. Raising the version here is what turns existing
// handles stale.
void EntityStore::ClearDoomed(const DoomedEntity& doomed) {
    if (doomed.archetype < 0)
        return;
    ClearRow(*m_archetypes[size_t(doomed.archetype)], nullptr, *doomed.chunk->data,
             size_t(doomed.index % kChunkCapacity));
    EntityRecord& record = m_records[size_t(doomed.index)];
    record.archetype = -1;
    record.chunk = nullptr;
    ++record.version;
}

void EntityStore::DestroyAll() {
    AssertStructuralChangeAllowed();
    ++m_structureVersion;
    m_freeHead = 0;
    m_freeCount = 0;
    for (size_t i = 0; i < m_records.size(); ++i) {
        EntityRecord& record = m_records[i];
        // Indices that were already free keep the version their destruction gave them; only live
        // entities need a new one.
        if (record.archetype >= 0) {
            record.archetype = -1;
            record.chunk = nullptr;
            ++record.version;
        }
        // All indices are queued again in ascending order, so creation restarts at 0 with the
        // raised versions.
        PushFree(int32_t(i));
    }
    // Block columns point into the slabs, so both go together. The next ChunkFor makes them anew,
    // zeroed. Archetypes and their edges stay, which keeps archetype indices held elsewhere valid.
    m_blocks.clear();
    m_slabs.clear();
    for (auto& archetype : m_archetypes) {
        archetype->chunks.clear();
        archetype->blocks.clear();
        archetype->entityCount = 0;
        archetype->version = m_structureVersion;
    }
}

// Returns false only for a gone entity. When the type is already present, no move takes place, so
// writing its value is allowed even while the structure is locked.
bool EntityStore::Add(Entity e, TypeId type, const void* value) {
    if (!Exists(e))
        return false;
    EntityRecord& record = m_records[size_t(e.index)];
    if (!m_archetypes[size_t(record.archetype)]->types.Has(type)) {
        AssertStructuralChangeAllowed();
        MoveTo(e.index, ArchetypeWith(record.archetype, type, true));
    }
    if (value)
        if (std::byte* target = RowOf(e.index).Component(type))
            std::memcpy(target, value, TypeRegistry::Info(type).size);
    return true;
}

void EntityStore::Remove(Entity e, TypeId type) {
    if (!Has(e, type))
        return;
    // Checked after the early return, so removing a type that is not there passes even while the
    // structure is locked.
    AssertStructuralChangeAllowed();
    MoveTo(e.index, ArchetypeWith(m_records[size_t(e.index)].archetype, type, false));
}

// A copy of one entity without its template marker and with every buffer copied deeply.
Entity EntityStore::Clone(Entity source) {
    // Copied as a number because Create may grow m_records, which would leave a reference into it
    // dangling.
    const int32_t sourceArchetype = m_records[size_t(source.index)].archetype;
    const Entity copy = Create(ArchetypeWith(sourceArchetype, m_prefabType, false));
    const ArchetypeData& from = *m_archetypes[size_t(sourceArchetype)];
    // The copy's archetype differs at most by Prefab, an empty type, so every column and buffer of
    // the source exists in the copy as well.
    for (TypeId type : from.columnTypes)
        std::memcpy(ComponentPtr(copy, type), ComponentPtr(source, type), TypeRegistry::Info(type).size);
    for (TypeId type : from.bufferTypes)
        *BufferPtr(copy, type) = *BufferPtr(source, type);
    return copy;
}

Entity EntityStore::Instantiate(Entity source) {
    AssertStructuralChangeAllowed();
    if (!Exists(source)) {
        Engine::Debug::LogError("Instantiate: the template entity " + std::to_string(source.index) + ":" +
                                std::to_string(source.version) + " does not exist");
        return Entity::Null();
    }
    // The source goes first, so its copy is the one returned at the end. Its own entry in the
    // group is skipped below, or it would be copied twice. Only the source's group is read; groups
    // on members are not followed.
    std::vector<Entity> members{source};
    if (const auto* group = BufferPtr(source, m_linkedGroupType)) {
        for (size_t offset = 0; offset + sizeof(Entity) <= group->size(); offset += sizeof(Entity)) {
            Entity member;
            std::memcpy(&member, group->data() + offset, sizeof member);
            if (member != source && Exists(member))
                members.push_back(member);
        }
    }
    std::vector<Entity> copies;
    copies.reserve(members.size());
    // All copies are made before any reference is changed, because a member may name one that
    // comes later in the list.
    for (Entity member : members)
        copies.push_back(Clone(member));
    // References to members of the group now point at their copies.
    const auto map = [&](Entity e) {
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i] == e)
                return copies[i];
        // An entity outside the group is kept, so the copy refers to the same one as the template.
        return e;
    };
    // The copied LinkedGroup is remapped along with the rest. If 5 has the group {5, 6} and the
    // copies are 9 and 10, then 9 gets {9, 10}, and a Parent on 6 naming 5 names 9 on entity 10.
    // Destroying 9 therefore takes 10 and leaves the template alone.
    for (Entity copy : copies) {
        const ArchetypeData& archetype = *m_archetypes[size_t(m_records[size_t(copy.index)].archetype)];
        for (TypeId type : archetype.columnTypes)
            if (!TypeRegistry::Info(type).entityOffsets.empty())
                RemapEntityFields(ComponentPtr(copy, type), type, 1, map);
        for (TypeId type : archetype.bufferTypes) {
            if (TypeRegistry::Info(type).entityOffsets.empty())
                continue;
            auto& buffer = *BufferPtr(copy, type);
            // Buffers are stored as bytes, so the element count is the byte size divided by the
            // type's size; an empty buffer gives 0 and nothing is remapped.
            RemapEntityFields(buffer.data(), type, buffer.size() / TypeRegistry::Info(type).size, map);
        }
    }
    return copies.front();
}

}  // namespace Ecs
