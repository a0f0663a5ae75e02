#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/JobExecutor.h"
#include "platform/ecs/TypeSet.h"

namespace Ecs {

// Counts of one playback (of one buffer or of every buffer of a queue).
struct PlaybackReport {
    int played = 0;
    // Commands whose target was gone or was a creation that failed.
    int skipped = 0;
    // Commands refused as data errors (set of a missing component, append to a missing buffer,
    // instantiate of a missing template); each type is logged once per playback.
    int failed = 0;
    TypeSet loggedTypes;
};

// Structural changes recorded now and applied at playback. A cheap handle: copies share one recording.
// CreateEntity and Instantiate return placeholders, valid only inside commands of this buffer (as the
// target or inside any recorded value); playback replaces them with the real entities.
// Playback order is sort key, then recording order; the plain interface records with key 0.
class CommandBuffer {
public:
    CommandBuffer() = default;
    static CommandBuffer Create();

    bool IsCreated() const { return m_data != nullptr; }
    void Dispose() { m_data.reset(); }
    int CommandCount() const;

    class ParallelWriter;
    ParallelWriter AsParallelWriter() const;

    Entity CreateEntity();
    Entity CreateEntity(const Archetype& archetype);
    Entity Instantiate(Entity prefab);
    void DestroyEntity(Entity e);
    template <class T>
    void AddComponent(Entity e);
    template <class T>
    void AddComponent(Entity e, const T& value);
    void AddComponent(Entity e, TypeId type);
    template <class T>
    void SetComponent(Entity e, const T& value);
    template <class T>
    void RemoveComponent(Entity e);
    void RemoveComponent(Entity e, TypeId type);
    template <class T>
    void AddBuffer(Entity e);
    template <class T>
    void SetBuffer(Entity e, std::span<const T> values);
    template <class T>
    void AppendToBuffer(Entity e, const T& value);

    // Applies every command once; a failing command is skipped and counted, never aborting the rest.
    // Given an executor, the value writes of distinct entities between structural changes spread over
    // its workers; the result is the same.
    void Playback(EntityManager& entities, PlaybackReport& report, JobExecutor* executor = nullptr);
    PlaybackReport Playback(EntityManager& entities);

private:
    friend class ParallelWriter;
    friend class CommandBufferQueue;
    enum class Op : uint8_t {
        CreateEntity,
        Instantiate,
        Destroy,
        AddComponent,
        AddValue,
        SetComponent,
        RemoveComponent,
        AddBuffer,
        SetBuffer,
        AppendToBuffer
    };
    struct Command {
        int32_t sortKey;
        Op op;
        // A creation's: how many value writes to its own placeholder follow it in its shard under the
        // same sort key and epoch, which play right after it.
        uint16_t attached;
        TypeId type;
        Entity target;
        int32_t created;         // ordinal among its shard's creations, or -1
        uint32_t epoch;          // recording order between the main thread and the jobs around it
        uint32_t payloadOffset;  // into its shard's payload
        uint32_t payloadSize;
        int32_t archetype;  // index into its shard's archetypes, or -1
    };
    // Creations of one archetype under consecutive sort keys of one epoch, each followed only by writes
    // of types its archetype has: playback places them as a whole and leaves their records and values
    // to the workers.
    struct CreationRun {
        uint32_t begin;  // its first command
        uint32_t end;
        int32_t firstCreated;  // ordinal of its first creation among its shard's
        uint32_t count;
        int32_t archetype;  // index into its shard's archetypes
    };
    // The workers of a parallel job record into shards of their own, so that they neither wait on one
    // lock nor share a counter; the main thread records into the first. A shard's commands stand in
    // its recording order.
    static constexpr size_t kShards = 16;
    struct alignas(64) Shard {
        std::mutex mutex;
        std::vector<Command> commands;
        std::vector<std::byte> payload;
        std::vector<Archetype> archetypes;
        // Creations recorded here; read by other threads only to check a placeholder.
        std::atomic<int32_t> createdCount{0};
        // The epoch whose end this shard's lane has asked the running job to mark.
        uint32_t markedEpoch = kNoEpoch;
        // Where each run of commands already in playback order starts (a job's worker takes its items
        // in ascending order), found while recording, where the commands are at hand.
        std::vector<uint32_t> runStarts;
        uint64_t lastOrder = 0;
        // The last command if it is a creation that may take further value writes, or -1.
        int32_t openCreation = -1;
        Entity openPlaceholder;
        std::vector<CreationRun> creationRuns;
        // Whether the last creation run may take further creations.
        bool creationRunOpen = false;
    };
    static constexpr uint32_t kNoEpoch = ~0u;
    // Sort key, then epoch, as one number.
    static uint64_t OrderOf(int32_t sortKey, uint32_t epoch) {
        return uint64_t(uint32_t(sortKey) ^ 0x80000000u) << 32 | epoch;
    }
    // Where a playback stands in one run, with the order of the command it stands at.
    struct Cursor {
        uint64_t order;
        uint32_t shard;
        uint32_t at;
        uint32_t end;
        uint32_t creationRun;  // the shard's first creation run not before `at`
    };
    // A value write that playback has checked and keeps for later, with others to distinct entities.
    enum class Write : uint8_t { Copy, Assign, Append };
    struct ValueWrite {
        void* destination;  // the component's bytes, or the buffer for Assign and Append
        const std::byte* value;
        uint32_t size;
        TypeId type;
        uint32_t creations;  // creations played when it was checked
        Write kind;
    };
    // A placeholder's entity, with the number of creations played before it.
    static constexpr uint32_t kNotMade = ~0u;
    struct Made {
        Entity entity;
        uint32_t step;
    };
    // A creation run whose entities have their places and wait for their records and values.
    struct PlacedRun {
        uint32_t shard;
        uint32_t begin;
        int32_t firstCreated;
        uint32_t count;
        int32_t archetype;    // the store's
        uint32_t firstIndex;  // into the placed indices
        uint32_t step;        // creations played before it
    };
    // What a playback works with, kept with the buffer so that a reused buffer plays back without
    // allocating.
    struct PlaybackScratch {
        std::vector<Cursor> runs;
        std::vector<Made> made;
        std::array<std::vector<int32_t>, kShards> archetypes;
        std::vector<ValueWrite> writes;
        std::vector<PlacedRun> placedRuns;
        std::vector<int32_t> placedIndices;
        // Where each entity's writes start among the kept ones.
        std::vector<uint32_t> groups;
        // By entity index: the batch of kept writes that last wrote to it.
        std::vector<uint32_t> writtenIn;
        // Destructions of entities that are not placeholders, in a row: the workers play them together.
        std::vector<Entity> doomedTargets;
        std::vector<DoomedEntity> doomed;
        uint32_t batch = 0;
    };
    struct Data {
        uint32_t serial = 0;
        // Advanced by each main-thread command and at the end of each job that recorded here, so that
        // among equal sort keys what was recorded earlier plays earlier.
        std::atomic<uint32_t> epoch{0};
        std::atomic<bool> played{false};
        std::array<Shard, kShards> shards;
        PlaybackScratch scratch;
    };

    // Makes a played buffer that no other handle shares record afresh, keeping its memory; false if
    // it is shared or was not played.
    bool Reuse();

    Entity Record(int sortKey, Op op, Entity target, TypeId type, const void* value, size_t size,
                  const Archetype* archetype = nullptr);
    void AssertOwnPlaceholder(Entity e) const;
    // Whether a creation of `archetype` takes the write `op` of `type` without failing or moving.
    static bool TakesWrite(const Archetype& archetype, Op op, TypeId type);
    // Adds the creation about to be appended to `shard` to its creation runs.
    static void ExtendCreationRuns(Shard& shard, const Command& creation, uint64_t order);
    // Applied when a job that recorded in `epoch` ends: what is recorded after it plays after it.
    static void EndEpoch(void* data, const uint32_t& epoch);

    std::shared_ptr<Data> m_data;
};

// The same operations with the caller's sort key first (the entity's index in its job's query).
class CommandBuffer::ParallelWriter {
public:
    // An empty writer, to be assigned before use.
    ParallelWriter() = default;
    Entity CreateEntity(int sortKey) {
        return m_buffer.Record(sortKey, Op::CreateEntity, {}, kNoType, nullptr, 0);
    }
    Entity CreateEntity(int sortKey, const Archetype& archetype) {
        return m_buffer.Record(sortKey, Op::CreateEntity, {}, kNoType, nullptr, 0, &archetype);
    }
    Entity Instantiate(int sortKey, Entity prefab) {
        return m_buffer.Record(sortKey, Op::Instantiate, prefab, kNoType, nullptr, 0);
    }
    void DestroyEntity(int sortKey, Entity e) {
        m_buffer.Record(sortKey, Op::Destroy, e, kNoType, nullptr, 0);
    }
    template <class T>
    void AddComponent(int sortKey, Entity e) {
        AddComponent(sortKey, e, TypeOf<T>());
    }
    template <class T>
    void AddComponent(int sortKey, Entity e, const T& value) {
        if constexpr (std::is_empty_v<T>)
            AddComponent(sortKey, e, TypeOf<T>());
        else
            m_buffer.Record(sortKey, Op::AddValue, e, TypeOf<T>(), &value, sizeof(T));
    }
    void AddComponent(int sortKey, Entity e, TypeId type) {
        m_buffer.Record(sortKey, Op::AddComponent, e, type, nullptr, 0);
    }
    template <class T>
    void SetComponent(int sortKey, Entity e, const T& value) {
        static_assert(!std::is_empty_v<T>, "a tag has no value");
        m_buffer.Record(sortKey, Op::SetComponent, e, TypeOf<T>(), &value, sizeof(T));
    }
    template <class T>
    void RemoveComponent(int sortKey, Entity e) {
        RemoveComponent(sortKey, e, TypeOf<T>());
    }
    void RemoveComponent(int sortKey, Entity e, TypeId type) {
        m_buffer.Record(sortKey, Op::RemoveComponent, e, type, nullptr, 0);
    }
    template <class T>
    void AddBuffer(int sortKey, Entity e) {
        m_buffer.Record(sortKey, Op::AddBuffer, e, TypeOf<T>(), nullptr, 0);
    }
    template <class T>
    void SetBuffer(int sortKey, Entity e, std::span<const T> values) {
        m_buffer.Record(sortKey, Op::SetBuffer, e, TypeOf<T>(), values.data(), values.size_bytes());
    }
    template <class T>
    void AppendToBuffer(int sortKey, Entity e, const T& value) {
        m_buffer.Record(sortKey, Op::AppendToBuffer, e, TypeOf<T>(), &value, sizeof(T));
    }

private:
    friend class CommandBuffer;
    explicit ParallelWriter(CommandBuffer buffer) : m_buffer(std::move(buffer)) {}
    CommandBuffer m_buffer;
};

inline CommandBuffer::ParallelWriter CommandBuffer::AsParallelWriter() const {
    return ParallelWriter(*this);
}
inline Entity CommandBuffer::CreateEntity() {
    return AsParallelWriter().CreateEntity(0);
}
inline Entity CommandBuffer::CreateEntity(const Archetype& archetype) {
    return AsParallelWriter().CreateEntity(0, archetype);
}
inline Entity CommandBuffer::Instantiate(Entity prefab) {
    return AsParallelWriter().Instantiate(0, prefab);
}
inline void CommandBuffer::DestroyEntity(Entity e) {
    AsParallelWriter().DestroyEntity(0, e);
}
template <class T>
void CommandBuffer::AddComponent(Entity e) {
    AsParallelWriter().AddComponent<T>(0, e);
}
template <class T>
void CommandBuffer::AddComponent(Entity e, const T& value) {
    AsParallelWriter().AddComponent(0, e, value);
}
inline void CommandBuffer::AddComponent(Entity e, TypeId type) {
    AsParallelWriter().AddComponent(0, e, type);
}
template <class T>
void CommandBuffer::SetComponent(Entity e, const T& value) {
    AsParallelWriter().SetComponent(0, e, value);
}
template <class T>
void CommandBuffer::RemoveComponent(Entity e) {
    AsParallelWriter().RemoveComponent<T>(0, e);
}
inline void CommandBuffer::RemoveComponent(Entity e, TypeId type) {
    AsParallelWriter().RemoveComponent(0, e, type);
}
template <class T>
void CommandBuffer::AddBuffer(Entity e) {
    AsParallelWriter().AddBuffer<T>(0, e);
}
template <class T>
void CommandBuffer::SetBuffer(Entity e, std::span<const T> values) {
    AsParallelWriter().SetBuffer(0, e, values);
}
template <class T>
void CommandBuffer::AppendToBuffer(Entity e, const T& value) {
    AsParallelWriter().AppendToBuffer(0, e, value);
}

}  // namespace Ecs
