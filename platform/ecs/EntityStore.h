#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/TypeSet.h"

namespace Ecs {

// Entities live in blocks of 256 consecutive indices, and an entity's row is its index within the
// block. A block keeps one column per component type that any of its entities carries, shared by all
// its archetypes: an entity's values stay in place while it changes archetype and keeps the type, and
// archetypes interleaved by index still iterate over one contiguous column. Consecutive blocks' columns
// of a type are consecutive in memory (kBlocksPerSlab per allocation), so a long run streams like a
// plain array. An archetype's chunk in a block is its occupancy mask there.
inline constexpr int kChunkCapacity = 256;
inline constexpr int kOccupancyWords = kChunkCapacity / 64;
inline constexpr int kBlocksPerSlab = 8;
// Slabs start on cache lines.
inline constexpr size_t kColumnAlignment = 64;

// Asks for the cache line of `p` ready to be written: when other cores read it last, the write then
// need not wait for them to let it go.
inline void PrefetchForWrite(const void* p) {
#if defined(__x86_64__)
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p, 1);
#endif
}

// The columns of one block, by type id: null where no entity of the block has carried the type.
struct BlockData {
    std::array<std::byte*, kMaxTypeCount> columns{};
    // By buffer element type id: the block's buffers, one per row, or null.
    std::vector<std::unique_ptr<std::vector<std::byte>[]>> buffers;

    std::vector<std::byte>* Buffers(TypeId type) const {
        return size_t(type) < buffers.size() ? buffers[size_t(type)].get() : nullptr;
    }
};

// The rows of one block that hold entities of one archetype.
struct Chunk {
    std::array<uint64_t, kOccupancyWords> occupied{};  // bit r of the mask: row r holds an entity
    int32_t block = 0;
    BlockData* data = nullptr;

    bool IsOccupied(int row) const { return (occupied[size_t(row) / 64] >> (row % 64)) & 1u; }
    void SetOccupied(int row, bool value) {
        const uint64_t bit = uint64_t(1) << (row % 64);
        occupied[size_t(row) / 64] =
            value ? occupied[size_t(row) / 64] | bit : occupied[size_t(row) / 64] & ~bit;
    }
    bool IsEmpty() const {
        for (const uint64_t word : occupied)
            if (word != 0)
                return false;
        return true;
    }
    // The first occupied row from `row` on, or kChunkCapacity.
    int NextOccupied(int row) const {
        for (int w = row / 64; w < kOccupancyWords; ++w) {
            const uint64_t bits =
                w == row / 64 ? occupied[size_t(w)] >> (row % 64) << (row % 64) : occupied[size_t(w)];
            if (bits != 0)
                return w * 64 + std::countr_zero(bits);
        }
        return kChunkCapacity;
    }
};

struct AlignedRelease {
    void operator()(std::byte* memory) const;
};
using SlabPtr = std::unique_ptr<std::byte[], AlignedRelease>;

struct ArchetypeData {
    TypeSet types;
    std::vector<TypeId> columnTypes;  // data components, ascending id
    std::vector<uint32_t> columnSizes;
    std::vector<TypeId> bufferTypes;  // ascending id
    std::vector<int16_t> slotOf;      // by type id: column c as c, buffer b as -2 - b, else -1
    bool isPrefab = false;
    bool isDisabled = false;
    std::vector<std::unique_ptr<Chunk>> chunks;  // by block; an emptied chunk stays for reuse
    std::vector<int32_t> blocks;                 // the blocks that have a chunk, ascending
    int32_t entityCount = 0;
    // The store's structure version when an entity last entered or left; queries compare it.
    uint64_t version = 0;
    // Target archetype by type id, -1 while unknown.
    std::vector<int32_t> addEdges;
    std::vector<int32_t> removeEdges;

    int Slot(TypeId type) const { return size_t(type) < slotOf.size() ? slotOf[size_t(type)] : -1; }
    int ColumnOf(TypeId type) const { return Slot(type); }
    int BufferOf(TypeId type) const { return -2 - Slot(type); }
};

struct TypeSetHash {
    size_t operator()(const TypeSet& set) const { return set.Hash(); }
};

struct EntityRecord {
    int32_t version = 0;
    int32_t archetype = -1;  // -1: free
    Chunk* chunk = nullptr;
};

// One of many destructions played together: the record of its target as it stood, or an archetype of -1
// when it changes nothing.
struct DoomedEntity {
    int32_t index;
    int32_t archetype;
    Chunk* chunk;
};

// Where one live entity's values stand: its archetype and its row of its block.
struct EntityRow {
    const ArchetypeData* archetype;
    BlockData* block;
    size_t row;

    // Null when the archetype lacks the type.
    std::byte* Component(TypeId type) const {
        const int column = archetype->ColumnOf(type);
        if (column < 0)
            return nullptr;
        return block->columns[size_t(type)] + row * archetype->columnSizes[size_t(column)];
    }
    std::vector<std::byte>* Buffer(TypeId type) const {
        return archetype->BufferOf(type) < 0 ? nullptr : &block->Buffers(type)[row];
    }
};

// The storage behind every EntityManager, lookup, buffer and query handle of one world.
// Main thread only for structural changes; reads and in-place writes are free while none happens.
class EntityStore {
public:
    EntityStore();
    EntityStore(const EntityStore&) = delete;
    EntityStore& operator=(const EntityStore&) = delete;

    int32_t ArchetypeIndex(const TypeSet& types);
    const ArchetypeData& ArchetypeAt(int32_t index) const { return *m_archetypes[size_t(index)]; }
    int32_t ArchetypeCount() const { return int32_t(m_archetypes.size()); }
    const std::vector<EntityRecord>& Records() const { return m_records; }
    // The live entity at `index`.
    Entity EntityAt(int32_t index) const { return {index, m_records[size_t(index)].version}; }
    // Bumped by every structural change.
    uint64_t StructureVersion() const { return m_structureVersion; }

    Entity Create(int32_t archetype);
    // Places `indices.size()` entities of `archetype` where as many calls of Create would, filling in
    // their indices. Their records are left to WriteRecord, which threads may call side by side for
    // distinct indices, before anything else reads the store.
    void PlaceRun(int32_t archetype, std::span<int32_t> indices);
    Entity WriteRecord(int32_t index, int32_t archetype) {
        EntityRecord& record = m_records[size_t(index)];
        // As in Create: a fresh index starts at version 1.
        if (record.version == 0)
            record.version = 1;
        record.archetype = archetype;
        record.chunk = m_archetypes[size_t(archetype)]->chunks[size_t(index / kChunkCapacity)].get();
        return {index, record.version};
    }
    Entity Instantiate(Entity source);
    void Destroy(Entity entity);
    // Destroys many entities exactly as one Destroy after another would, in three steps: Doom for each,
    // which threads may call side by side; VacateRun for all, in order; then ClearDoomed for each, side by
    // side again, before anything else reads the store. Doom is false when destroying `e` takes others
    // along: such a run plays one by one.
    bool Doom(Entity e, DoomedEntity& doomed) const;
    void VacateRun(std::span<DoomedEntity> doomed);
    void ClearDoomed(const DoomedEntity& doomed);
    void DestroyAll();

    bool Exists(Entity e) const {
        return e.index >= 0 && size_t(e.index) < m_records.size() &&
               m_records[size_t(e.index)].version == e.version && m_records[size_t(e.index)].archetype >= 0;
    }
    bool Has(Entity e, TypeId type) const {
        return Exists(e) && m_archetypes[size_t(m_records[size_t(e.index)].archetype)]->types.Has(type);
    }
    // Null when the entity is gone or lacks the type.
    std::byte* ComponentPtr(Entity e, TypeId type) const {
        return Exists(e) ? RowOf(e.index).Component(type) : nullptr;
    }
    std::vector<std::byte>* BufferPtr(Entity e, TypeId type) const {
        return Exists(e) ? RowOf(e.index).Buffer(type) : nullptr;
    }
    // The row of the live entity at `index`.
    EntityRow RowOf(int32_t index) const {
        const EntityRecord& record = m_records[size_t(index)];
        return {m_archetypes[size_t(record.archetype)].get(), record.chunk->data,
                size_t(index % kChunkCapacity)};
    }

    // Fetches for writing what destroying `e` changes, in two steps some changes apart: its record, which
    // the second step reads, then its row's values.
    void PrefetchRecord(Entity e) const {
        if (e.index >= 0 && size_t(e.index) < m_records.size())
            PrefetchForWrite(&m_records[size_t(e.index)]);
    }
    void PrefetchRow(Entity e) const {
        if (!Exists(e))
            return;
        const EntityRecord& record = m_records[size_t(e.index)];
        const ArchetypeData& archetype = *m_archetypes[size_t(record.archetype)];
        const auto row = size_t(e.index % kChunkCapacity);
        for (size_t c = 0; c < archetype.columnTypes.size(); ++c)
            PrefetchForWrite(record.chunk->data->columns[size_t(archetype.columnTypes[c])] +
                             row * archetype.columnSizes[c]);
    }

    // Adds `type`; a value, when given, is written whether the type was there or not. False when the
    // entity is gone.
    bool Add(Entity e, TypeId type, const void* value);
    void Remove(Entity e, TypeId type);

    // Structural changes assert while a lock is held: job bodies and main-thread iteration hold one.
    void LockStructure() { ++m_structureLocks; }
    void UnlockStructure() { --m_structureLocks; }
    bool StructureLocked() const { return m_structureLocks.load() > 0; }

private:
    void AssertStructuralChangeAllowed() const;
    int32_t ArchetypeWith(int32_t from, TypeId type, bool add);
    Chunk& ChunkFor(ArchetypeData& archetype, int32_t index);
    // Gives the block of `chunk` the columns and buffers of `archetype`.
    void ProvideColumns(const ArchetypeData& archetype, BlockData& block, int32_t blockIndex);
    // Zeroes the row's values of the source types the target lacks (all of them without a target).
    void ClearRow(const ArchetypeData& source, const ArchetypeData* target, BlockData& block, size_t row);
    void Place(int32_t index, int32_t archetype, Chunk& chunk);
    void Vacate(int32_t index);
    void MoveTo(int32_t index, int32_t archetype);
    Entity Clone(Entity source);
    void PushFree(int32_t index);
    int32_t PopFree();
    // The ring's `nth` place from its oldest freed index.
    int32_t& FreeSlot(size_t nth) { return m_free[(m_freeHead + nth) & (m_free.size() - 1)]; }

    std::vector<std::unique_ptr<ArchetypeData>> m_archetypes;
    std::unordered_map<TypeSet, int32_t, TypeSetHash> m_archetypeIndex;
    std::vector<EntityRecord> m_records;
    std::vector<std::unique_ptr<BlockData>> m_blocks;  // by block
    std::vector<std::vector<SlabPtr>> m_slabs;         // by type id, then block / kBlocksPerSlab
    // Freed indices, oldest first, in a ring that keeps its memory (a power of two long).
    std::vector<int32_t> m_free;
    size_t m_freeHead = 0;
    size_t m_freeCount = 0;
    uint64_t m_structureVersion = 0;
    std::atomic<int> m_structureLocks{0};
    TypeId m_prefabType;
    TypeId m_disabledType;
    TypeId m_linkedGroupType;
};

// Rewrites every registered Entity field of `count` consecutive values of `type` through `map`.
template <class Map>
void RemapEntityFields(std::byte* data, TypeId type, size_t count, Map&& map) {
    const TypeInfo& info = TypeRegistry::Info(type);
    for (size_t i = 0; i < count; ++i) {
        for (uint32_t offset : info.entityOffsets) {
            std::byte* field = data + i * info.size + offset;
            Entity e;
            std::memcpy(&e, field, sizeof e);
            e = map(e);
            std::memcpy(field, &e, sizeof e);
        }
    }
}

// RAII guard for a span in which no structural change may happen.
class StructuralChangeLock {
public:
    explicit StructuralChangeLock(EntityStore& store) : m_store(&store) { m_store->LockStructure(); }
    ~StructuralChangeLock() { m_store->UnlockStructure(); }
    StructuralChangeLock(const StructuralChangeLock&) = delete;
    StructuralChangeLock& operator=(const StructuralChangeLock&) = delete;

private:
    EntityStore* m_store;
};

}  // namespace Ecs
