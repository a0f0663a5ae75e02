#include "platform/ecs/CommandBuffer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>
#include <string>

#include "platform/ecs/ParallelWriteLog.h"
#include "platform/engine/Log.h"

namespace Ecs {
namespace {

// A placeholder is {-(ordinal + 1), kPlaceholderMarker | serial}: the marker lets debug builds spot one
// that escaped the remap, the serial tells buffers apart.
constexpr uint32_t kPlaceholderMarker = 0x5A000000u;
constexpr uint32_t kSerialMask = 0x00FFFFFFu;

// Below this many waiting value writes they apply on the calling thread: waking the workers costs more.
constexpr size_t kSpreadWrites = 512;
constexpr int kMinGroupBatch = 64;
// How far ahead in its run a destruction's record and row are fetched: the jobs that recorded it on
// other cores read them last.
constexpr uint32_t kDestroyAhead = 8;
// The commands were recorded on other cores: a run fetches its own some commands ahead, and the first
// lines of the next run when it starts.
constexpr uint32_t kCommandsAhead = 24;
constexpr uint32_t kNextRunAhead = 12;
// The kept writes' memory was last read by the workers that applied the previous batch: it is fetched
// for writing some places ahead.
constexpr size_t kWritesAhead = 12;
constexpr size_t kGroupsAhead = 32;
// Shorter creation runs play command by command: placing one as a whole costs more than it saves.
constexpr uint32_t kPlacedTogether = 8;
// Longer runs are cut, so that the workers that write the runs' values finish together.
constexpr uint32_t kLongestRun = 64;
// Below this many placed creations their records and values are written on the calling thread.
constexpr uint32_t kSpreadCreations = 256;
// Below this many destructions in a row they play one by one; their records and rows were last used on
// other cores, so the workers end longer runs.
constexpr size_t kSpreadDestructions = 256;
constexpr int kDoomBatch = 32;

[[maybe_unused]] bool LooksLikePlaceholder(Entity e) {
    return e.index < 0 && (uint32_t(e.version) & ~kSerialMask) == kPlaceholderMarker;
}

int32_t PlaceholderVersion(uint32_t serial) {
    return int32_t(kPlaceholderMarker | (serial & kSerialMask));
}

std::string Describe(Entity e) {
    return std::to_string(e.index) + ":" + std::to_string(e.version);
}

uint32_t NextSerial() {
    static std::atomic<uint32_t> s_nextSerial{1};
    return s_nextSerial.fetch_add(1);
}

}  // namespace

CommandBuffer CommandBuffer::Create() {
    CommandBuffer buffer;
    buffer.m_data = std::make_shared<Data>();
    buffer.m_data->serial = NextSerial();
    return buffer;
}

bool CommandBuffer::Reuse() {
    if (!m_data || m_data.use_count() != 1 || !m_data->played.load())
        return false;
    Data& data = *m_data;
    for (Shard& shard : data.shards) {
        shard.commands.clear();
        shard.payload.clear();
        shard.archetypes.clear();
        shard.runStarts.clear();
        shard.creationRuns.clear();
        shard.creationRunOpen = false;
        shard.openCreation = -1;
        shard.createdCount = 0;
        shard.markedEpoch = kNoEpoch;
    }
    // A new serial: placeholders of the last recording are not this one's.
    data.serial = NextSerial();
    data.epoch = 0;
    data.played = false;
    return true;
}

int CommandBuffer::CommandCount() const {
    size_t count = 0;
    for (Shard& shard : m_data->shards) {
        const std::lock_guard lock(shard.mutex);
        count += shard.commands.size();
    }
    return int(count);
}

void CommandBuffer::AssertOwnPlaceholder([[maybe_unused]] Entity e) const {
    assert(e.version == PlaceholderVersion(m_data->serial) && "placeholder of another command buffer");
    [[maybe_unused]] const auto ordinal = uint32_t(-e.index - 1);
    assert(int32_t(ordinal / kShards) < m_data->shards[ordinal % kShards].createdCount.load() &&
           "unknown placeholder");
}

void CommandBuffer::EndEpoch(void* data, const uint32_t& epoch) {
    std::atomic<uint32_t>& current = static_cast<Data*>(data)->epoch;
    if (current.load(std::memory_order_relaxed) <= epoch)
        current.store(epoch + 1, std::memory_order_relaxed);
}

Entity CommandBuffer::Record(int sortKey, Op op, Entity target, TypeId type, const void* value, size_t size,
                             const Archetype* archetype) {
    assert(IsCreated() && "recording into a disposed command buffer");
    Data& data = *m_data;
    assert(!data.played.load() && "recording into a command buffer that was played back");
    if (target.IsDeferred())
        AssertOwnPlaceholder(target);
    const int lane = ParallelWriteLog::CurrentLane();
    const size_t shardIndex = lane < 0 ? 0 : 1 + size_t(lane) % (kShards - 1);
    Shard& shard = data.shards[shardIndex];
    const std::lock_guard lock(shard.mutex);
    uint32_t epoch;
    if (lane < 0) {
        // After everything recorded before it, and the same epoch as the next job's: the first shard
        // plays first among equal epochs.
        epoch = data.epoch.fetch_add(1, std::memory_order_relaxed) + 1;
    } else {
        epoch = data.epoch.load(std::memory_order_relaxed);
        if (shard.markedEpoch != epoch) {
            shard.markedEpoch = epoch;
            ParallelWriteLog* log = ParallelWriteLog::Current();
            assert(log && "a worker lane outside a parallel job");
            log->Defer<&CommandBuffer::EndEpoch>(m_data.get(), epoch);
        }
    }
    Command command{.sortKey = sortKey,
                    .op = op,
                    .attached = 0,
                    .type = type,
                    .target = target,
                    .created = -1,
                    .epoch = epoch,
                    .payloadOffset = uint32_t(shard.payload.size()),
                    .payloadSize = uint32_t(size),
                    .archetype = -1};
    if (size > 0) {
        const auto* bytes = static_cast<const std::byte*>(value);
        shard.payload.insert(shard.payload.end(), bytes, bytes + size);
    }
    if (archetype) {
        // Creations of one archetype in a row share its entry, which playback looks up once.
        if (shard.archetypes.empty() || !(shard.archetypes.back() == *archetype))
            shard.archetypes.push_back(*archetype);
        command.archetype = int32_t(shard.archetypes.size()) - 1;
    }
    Entity placeholder;
    if (op == Op::CreateEntity || op == Op::Instantiate) {
        command.created = shard.createdCount.load(std::memory_order_relaxed);
        assert(command.created < (INT32_MAX - int32_t(kShards)) / int32_t(kShards) && "too many creations");
        shard.createdCount.store(command.created + 1, std::memory_order_relaxed);
        placeholder = {-(command.created * int32_t(kShards) + int32_t(shardIndex) + 1),
                       PlaceholderVersion(data.serial)};
    }
    const uint64_t order = OrderOf(sortKey, epoch);
    // A value write to the creation just before it, under the same order, always plays right after it.
    const bool writesValue =
        op == Op::AddValue || op == Op::SetComponent || op == Op::SetBuffer || op == Op::AppendToBuffer;
    if (writesValue && shard.openCreation >= 0 && target == shard.openPlaceholder &&
        order == shard.lastOrder && shard.commands[size_t(shard.openCreation)].attached < UINT16_MAX) {
        ++shard.commands[size_t(shard.openCreation)].attached;
        if (shard.creationRunOpen) {
            CreationRun& run = shard.creationRuns.back();
            if (TakesWrite(shard.archetypes[size_t(run.archetype)], op, type)) {
                run.end = uint32_t(shard.commands.size()) + 1;
            } else {
                // A write that may fail or move its entity: the creation plays on its own.
                run.end = uint32_t(shard.openCreation);
                if (--run.count == 0)
                    shard.creationRuns.pop_back();
                shard.creationRunOpen = false;
            }
        }
    } else if (op == Op::CreateEntity) {
        shard.openCreation = int32_t(shard.commands.size());
        shard.openPlaceholder = placeholder;
        ExtendCreationRuns(shard, command, order);
    } else {
        shard.openCreation = -1;
        shard.creationRunOpen = false;
    }
    if (shard.commands.empty() || order < shard.lastOrder)
        shard.runStarts.push_back(uint32_t(shard.commands.size()));
    shard.lastOrder = order;
    shard.commands.push_back(command);
    return placeholder;
}

bool CommandBuffer::TakesWrite(const Archetype& archetype, Op op, TypeId type) {
    if (!archetype.Has(type))
        return false;
    const TypeKind kind = TypeRegistry::Info(type).kind;
    return op == Op::SetBuffer || op == Op::AppendToBuffer ? kind == TypeKind::BufferElement
                                                           : kind == TypeKind::Component;
}

void CommandBuffer::ExtendCreationRuns(Shard& shard, const Command& creation, uint64_t order) {
    if (creation.archetype < 0) {
        shard.creationRunOpen = false;
        return;
    }
    const auto at = uint32_t(shard.commands.size());
    if (shard.creationRunOpen) {
        CreationRun& run = shard.creationRuns.back();
        // The same or the next sort key: no other shard's command can play inside the run.
        const uint64_t nextKey = uint64_t(1) << 32;
        if (run.archetype == creation.archetype && run.end == at && run.count < kLongestRun &&
            (order == shard.lastOrder || order == shard.lastOrder + nextKey)) {
            run.end = at + 1;
            ++run.count;
            return;
        }
    }
    shard.creationRuns.push_back({.begin = at,
                                  .end = at + 1,
                                  .firstCreated = creation.created,
                                  .count = 1,
                                  .archetype = creation.archetype});
    shard.creationRunOpen = true;
}

PlaybackReport CommandBuffer::Playback(EntityManager& entities) {
    PlaybackReport report;
    Playback(entities, report);
    return report;
}

void CommandBuffer::Playback(EntityManager& entities, PlaybackReport& report, JobExecutor* executor) {
    assert(IsCreated());
    Data& data = *m_data;
    std::array<std::unique_lock<std::mutex>, kShards> locks;
    for (size_t s = 0; s < kShards; ++s)
        locks[s] = std::unique_lock(data.shards[s].mutex);
    assert(!data.played.load() && "a command buffer plays back once");
    data.played = true;
    EntityStore& store = entities.Store();

    PlaybackScratch& scratch = data.scratch;
    // Each shard's creations in its recording order, one shard after another.
    std::array<int32_t, kShards> createdCounts{};
    size_t createdCount = 0;
    size_t commandCount = 0;
    for (size_t s = 0; s < kShards; ++s) {
        createdCounts[s] = data.shards[s].createdCount.load();
        createdCount += size_t(createdCounts[s]);
        commandCount += data.shards[s].commands.size();
    }
    std::vector<Made>& made = scratch.made;
    // What a placeholder stands for once its creation plays (a failed one's stands for null).
    made.assign(createdCount, Made{Entity::Null(), kNotMade});
    std::array<Made*, kShards> madeBy{};
    for (size_t s = 0, first = 0; s < kShards; first += size_t(createdCounts[s]), ++s)
        madeBy[s] = made.data() + first;
    // Creations played so far: a value write resolves its placeholders as they stood when it was
    // checked, even when it applies after later creations.
    uint32_t creations = 0;
    const int32_t ownVersion = PlaceholderVersion(data.serial);
    // The real entity for `e` after the first `played` creations; null for a failed creation or a
    // misused placeholder.
    const auto resolveAfter = [&](Entity e, uint32_t played) {
        if (!e.IsDeferred())
            return e;
        const auto ordinal = uint32_t(-e.index - 1);
        const size_t shard = ordinal % kShards;
        const auto slot = int32_t(ordinal / kShards);
        if (e.version != ownVersion || slot >= createdCounts[shard]) {
            assert(false && "placeholder of another command buffer");
            return Entity::Null();
        }
        const Made& real = madeBy[shard][slot];
        if (real.step >= played) {
            assert(false && "placeholder used before the command that creates it");
            return Entity::Null();
        }
        return real.entity;
    };
    const auto makes = [&](const Command& command, uint32_t shardIndex, Entity entity) {
        madeBy[shardIndex][command.created] = {entity, creations++};
    };
    const auto fail = [&](TypeId type, const std::string& message) {
        ++report.failed;
        if (type != kNoType && report.loggedTypes.Has(type))
            return;
        if (type != kNoType)
            report.loggedTypes.Add(type);
        Engine::Debug::LogError("EntityCommandBuffer: " + message);
    };
    const auto skip = [&]([[maybe_unused]] const char* operation, [[maybe_unused]] Entity target) {
        ++report.skipped;
#ifndef NDEBUG
        Engine::Debug::Log(std::string("EntityCommandBuffer: ") + operation + " skipped, entity " +
                           Describe(target) + " is gone");
#endif
    };

    std::array<std::vector<int32_t>, kShards>& archetypes = scratch.archetypes;
    for (size_t s = 0; s < kShards; ++s)
        archetypes[s].assign(data.shards[s].archetypes.size(), -1);
    // Value writes wait, checked, until a structural change could disturb them, then apply side by
    // side: each entity's writes in order on one thread. Creations and additions only place rows and
    // columns, so they let the writes wait; a removal from an entity with waiting writes, a
    // destruction and an instantiation (which reads its template) apply them first.
    std::vector<ValueWrite>& writes = scratch.writes;
    std::vector<uint32_t>& groups = scratch.groups;
    std::vector<uint32_t>& writtenIn = scratch.writtenIn;
    writes.clear();
    groups.clear();
    int32_t lastWritten = -1;
    // Placeholders in a value are replaced where it lands, by the thread that writes it.
    const auto applyWrite = [&](const ValueWrite& write) {
        std::byte* written = nullptr;
        switch (write.kind) {
            case Write::Copy:
                written = static_cast<std::byte*>(write.destination);
                std::memcpy(written, write.value, write.size);
                break;
            case Write::Assign: {
                auto& buffer = *static_cast<std::vector<std::byte>*>(write.destination);
                buffer.assign(write.value, write.value + write.size);
                written = buffer.data();
                break;
            }
            case Write::Append: {
                auto& buffer = *static_cast<std::vector<std::byte>*>(write.destination);
                buffer.insert(buffer.end(), write.value, write.value + write.size);
                written = buffer.data() + buffer.size() - write.size;
                break;
            }
        }
        if (write.size == 0)
            return;
        const TypeInfo& info = TypeRegistry::Info(write.type);
        if (!info.entityOffsets.empty())
            RemapEntityFields(written, write.type, write.size / info.size,
                              [&](Entity e) { return resolveAfter(e, write.creations); });
#ifndef NDEBUG
        // Padding may hold anything, a placeholder of an earlier value included: only what the
        // value's members define is looked at.
        const std::vector<bool>& defined = info.definedBytes;
        for (size_t element = 0; element + info.size <= write.size; element += info.size) {
            for (size_t offset = 0; offset + sizeof(Entity) <= info.size; offset += sizeof(int32_t)) {
                if (std::find(defined.begin() + offset, defined.begin() + offset + sizeof(Entity), false) !=
                    defined.begin() + offset + sizeof(Entity))
                    continue;
                Entity e;
                std::memcpy(&e, written + element + offset, sizeof e);
                assert(!LooksLikePlaceholder(e) &&
                       "a recorded value holds a placeholder in an unregistered field");
            }
        }
#endif
    };
    const auto applyWrites = [&](uint32_t begin, uint32_t end) {
        for (uint32_t w = begin; w < end; ++w)
            applyWrite(writes[w]);
    };
    // Placed creation runs: the records before the values, so that the values' placeholders find their
    // entities.
    std::vector<PlacedRun>& placedRuns = scratch.placedRuns;
    std::vector<int32_t>& placedIndices = scratch.placedIndices;
    placedRuns.clear();
    placedIndices.clear();
    const auto recordRun = [&](const PlacedRun& run) {
        Made* made = madeBy[run.shard] + run.firstCreated;
        for (uint32_t i = 0; i < run.count; ++i)
            made[i] = {store.WriteRecord(placedIndices[run.firstIndex + i], run.archetype), run.step + i};
    };
    // How a value write lands: copied into a component, or assigned to or appended to a buffer.
    const auto kindOf = [](Op op) {
        return op == Op::SetBuffer ? Write::Assign : op == Op::AppendToBuffer ? Write::Append : Write::Copy;
    };
    const auto writeRun = [&](const PlacedRun& run) {
        const Shard& shard = data.shards[run.shard];
        const Command* command = shard.commands.data() + run.begin;
        for (uint32_t i = 0; i < run.count; ++i) {
            const EntityRow row = store.RowOf(placedIndices[run.firstIndex + i]);
            for (uint32_t k = 1; k <= command->attached; ++k) {
                const Command& write = command[k];
                const Write kind = kindOf(write.op);
                applyWrite({.destination = kind == Write::Copy ? static_cast<void*>(row.Component(write.type))
                                                               : static_cast<void*>(row.Buffer(write.type)),
                            .value = shard.payload.data() + write.payloadOffset,
                            .size = write.payloadSize,
                            .type = write.type,
                            .creations = run.step + i + 1,
                            .kind = kind});
            }
            command += 1 + command->attached;
        }
    };
    // Whether the workers apply the kept writes, and so read their list last.
    const bool spreads = executor && executor->WorkerCount() > 1;
    const auto flush = [&] {
        if (!placedRuns.empty()) {
            const auto runCount = int(placedRuns.size());
            if (spreads && placedIndices.size() >= kSpreadCreations) {
                executor->ParallelFor(runCount, 1, [&](int, int begin, int end) {
                    for (int r = begin; r < end; ++r)
                        recordRun(placedRuns[size_t(r)]);
                });
                executor->ParallelFor(runCount, 1, [&](int, int begin, int end) {
                    for (int r = begin; r < end; ++r)
                        writeRun(placedRuns[size_t(r)]);
                });
            } else {
                // A value only holds placeholders of earlier creations: one run after another will do.
                for (const PlacedRun& run : placedRuns) {
                    recordRun(run);
                    writeRun(run);
                }
            }
            placedRuns.clear();
            placedIndices.clear();
        }
        if (writes.empty())
            return;
        const auto groupCount = int(groups.size());
        groups.push_back(uint32_t(writes.size()));
        if (spreads && writes.size() >= kSpreadWrites) {
            const int batch = std::max(kMinGroupBatch, groupCount / (4 * executor->WorkerCount()));
            executor->ParallelFor(groupCount, batch, [&](int, int begin, int end) {
                applyWrites(groups[size_t(begin)], groups[size_t(end)]);
            });
        } else {
            applyWrites(0, uint32_t(writes.size()));
        }
        writes.clear();
        groups.clear();
        lastWritten = -1;
        // A new batch: every entity is free of waiting writes again.
        if (++scratch.batch == 0) {
            std::fill(writtenIn.begin(), writtenIn.end(), 0u);
            scratch.batch = 1;
        }
    };
    // A placeholder of a placed run stands for its entity only once the run's records are written.
    const auto resolve = [&](Entity e) {
        if (e.IsDeferred() && !placedRuns.empty())
            flush();
        return resolveAfter(e, creations);
    };
    const auto waitsForWrite = [&](Entity e) {
        return size_t(e.index) < writtenIn.size() && writtenIn[size_t(e.index)] == scratch.batch;
    };
    const auto defer = [&](Entity target, Write kind, void* destination, const Command& command,
                           const std::byte* value) {
        if (target.index != lastWritten) {
            // Writes of one entity stay together, so that one thread applies them in order.
            if (waitsForWrite(target))
                flush();
            if (writtenIn.size() <= size_t(target.index))
                writtenIn.resize(store.Records().size(), 0u);
            writtenIn[size_t(target.index)] = scratch.batch;
            if (spreads && groups.size() + kGroupsAhead < groups.capacity())
                PrefetchForWrite(groups.data() + groups.size() + kGroupsAhead);
            groups.push_back(uint32_t(writes.size()));
            lastWritten = target.index;
        }
        if (spreads && writes.size() + kWritesAhead < writes.capacity())
            PrefetchForWrite(writes.data() + writes.size() + kWritesAhead);
        writes.push_back({destination, value, command.payloadSize, command.type, creations, kind});
    };
    if (scratch.batch == 0)
        scratch.batch = 1;
    // Every command plays, whether it takes effect or not.
    report.played += int(commandCount);
    const auto lacks = [&](const char* operation, Entity target, TypeId type) {
        fail(type, std::string(operation) + " skipped, entity " + Describe(target) + " has no " +
                       std::string(TypeName(type)));
    };
    // A value write to the live `target` at `row`; false, with nothing done, when it must add its type
    // first.
    const auto writeValue = [&](const Command& command, Entity target, const EntityRow& row,
                                const std::byte* value) {
        switch (command.op) {
            case Op::AddValue:
            case Op::SetComponent:
                if (std::byte* component = row.Component(command.type))
                    defer(target, Write::Copy, component, command, value);
                else if (command.op == Op::AddValue)
                    return false;
                else
                    lacks("SetComponent", target, command.type);
                return true;
            case Op::SetBuffer:
            case Op::AppendToBuffer:
                if (auto* buffer = row.Buffer(command.type))
                    defer(target, kindOf(command.op), buffer, command, value);
                else if (command.op == Op::SetBuffer)
                    return false;
                else
                    lacks("AppendToBuffer", target, command.type);
                return true;
            default:
                assert(false && "not a value write");
                return true;
        }
    };
    const auto writeOrAdd = [&](const Command& command, Entity target, EntityRow& row,
                                const std::byte* value) {
        if (writeValue(command, target, row, value))
            return;
        store.Add(target, command.type, nullptr);
        row = store.RowOf(target.index);
        writeValue(command, target, row, value);
    };
    const auto destroy = [&](Entity target) {
        // A linked group may take entities with waiting writes along.
        if (store.Exists(target))
            flush();
        store.Destroy(target);
    };
    std::vector<Entity>& doomedTargets = scratch.doomedTargets;
    std::vector<DoomedEntity>& doomed = scratch.doomed;
    doomedTargets.clear();
    // Plays the destructions kept for the workers, before any other command.
    const auto destroyDoomed = [&] {
        if (doomedTargets.empty())
            return;
        const auto count = int(doomedTargets.size());
        std::atomic<bool> takesOthers{false};
        if (doomedTargets.size() >= kSpreadDestructions) {
            doomed.resize(doomedTargets.size());
            executor->ParallelFor(count, kDoomBatch, [&](int, int begin, int end) {
                bool alone = true;
                for (int i = begin; i < end; ++i)
                    alone &= store.Doom(doomedTargets[size_t(i)], doomed[size_t(i)]);
                if (!alone)
                    takesOthers.store(true, std::memory_order_relaxed);
            });
        }
        if (doomedTargets.size() < kSpreadDestructions || takesOthers.load(std::memory_order_relaxed)) {
            for (size_t i = 0; i < doomedTargets.size(); ++i) {
                if (i + 2 * kDestroyAhead < doomedTargets.size())
                    store.PrefetchRecord(doomedTargets[i + 2 * kDestroyAhead]);
                if (i + kDestroyAhead < doomedTargets.size())
                    store.PrefetchRow(doomedTargets[i + kDestroyAhead]);
                destroy(doomedTargets[i]);
            }
        } else {
            // The rows of the doomed may have waiting writes.
            flush();
            store.VacateRun(doomed);
            executor->ParallelFor(count, kDoomBatch, [&](int, int begin, int end) {
                for (int i = begin; i < end; ++i)
                    store.ClearDoomed(doomed[size_t(i)]);
            });
        }
        doomedTargets.clear();
    };
    // Plays one command that creates nothing.
    const auto playOn = [&](const Command& command, const std::byte* value) {
        if (command.op == Op::Destroy && spreads && !command.target.IsDeferred()) {
            doomedTargets.push_back(command.target);
            return;
        }
        destroyDoomed();
        const Entity target = resolve(command.target);
        if (command.op == Op::Destroy) {
            // Destroying what is already gone is silent: several owners may end one entity.
            if (command.target.IsDeferred() && target.IsNull())
                ++report.skipped;
            else
                destroy(target);
            return;
        }
        if (!store.Exists(target)) {
            skip("command", target);
            return;
        }
        switch (command.op) {
            case Op::AddComponent:
            case Op::AddBuffer:
                store.Add(target, command.type, nullptr);
                break;
            case Op::RemoveComponent:
                if (waitsForWrite(target))
                    flush();
                store.Remove(target, command.type);
                break;
            default: {
                EntityRow row = store.RowOf(target.index);
                writeOrAdd(command, target, row, value);
                break;
            }
        }
    };
    const auto archetypeOf = [&](uint32_t shardIndex, int32_t entry) {
        int32_t& known = archetypes[shardIndex][size_t(entry)];
        if (known < 0)
            known = store.ArchetypeIndex(data.shards[shardIndex].archetypes[size_t(entry)]);
        return known;
    };
    // Gives a creation run's entities their places, in the order one by one would, and leaves the rest
    // for later.
    const auto place = [&](const CreationRun& run, uint32_t shardIndex) {
        const int32_t archetype = archetypeOf(shardIndex, run.archetype);
        const auto firstIndex = uint32_t(placedIndices.size());
        placedIndices.resize(firstIndex + run.count);
        store.PlaceRun(archetype, std::span(placedIndices).subspan(firstIndex));
        placedRuns.push_back({.shard = shardIndex,
                              .begin = run.begin,
                              .firstCreated = run.firstCreated,
                              .count = run.count,
                              .archetype = archetype,
                              .firstIndex = firstIndex,
                              .step = creations});
        creations += run.count;
    };
    // Plays a command and returns how many of the next ones it played with it.
    const auto play = [&](const Command& command, uint32_t shardIndex) -> uint32_t {
        const Shard& shard = data.shards[shardIndex];
        const std::byte* payload = shard.payload.data();
        switch (command.op) {
            case Op::CreateEntity: {
                destroyDoomed();
                const Entity entity =
                    store.Create(command.archetype < 0 ? 0 : archetypeOf(shardIndex, command.archetype));
                makes(command, shardIndex, entity);
                if (command.attached == 0)
                    return 0;
                // Its own writes know their target and row without looking them up.
                EntityRow row = store.RowOf(entity.index);
                const Command* attached = &command + 1;
                for (uint32_t k = 0; k < command.attached; ++k)
                    writeOrAdd(attached[k], entity, row, payload + attached[k].payloadOffset);
                return command.attached;
            }
            case Op::Instantiate: {
                destroyDoomed();
                const Entity prefab = resolve(command.target);
                if (!store.Exists(prefab)) {
                    makes(command, shardIndex, Entity::Null());
                    fail(kNoType,
                         "Instantiate skipped, the template " + Describe(prefab) + " does not exist");
                    return 0;
                }
                flush();
                makes(command, shardIndex, store.Instantiate(prefab));
                return 0;
            }
            default:
                playOn(command, payload + command.payloadOffset);
                return 0;
        }
    };

    // Playback merges the shards' runs; the heap's first run holds the earliest command. Among equal
    // sort keys and epochs the lower shard, then the earlier command, plays first.
    const auto later = [](const Cursor& a, const Cursor& b) {
        if (a.order != b.order)
            return a.order > b.order;
        return a.shard != b.shard ? a.shard > b.shard : a.at > b.at;
    };
    std::vector<Cursor>& runs = scratch.runs;
    runs.clear();
    for (uint32_t s = 0; s < kShards; ++s) {
        const Shard& shard = data.shards[s];
        uint32_t creationRun = 0;
        for (size_t r = 0; r < shard.runStarts.size(); ++r) {
            const uint32_t at = shard.runStarts[r];
            const uint32_t end =
                r + 1 < shard.runStarts.size() ? shard.runStarts[r + 1] : uint32_t(shard.commands.size());
            const Command& first = shard.commands[at];
            while (creationRun < shard.creationRuns.size() && shard.creationRuns[creationRun].begin < at)
                ++creationRun;
            runs.push_back({OrderOf(first.sortKey, first.epoch), s, at, end, creationRun});
        }
    }
    // Puts `moving` at `i` and moves it down until no run below it is earlier.
    const auto siftDown = [&](size_t i, Cursor moving) {
        const size_t size = runs.size();
        for (size_t child = 2 * i + 1; child < size; child = 2 * i + 1) {
            if (child + 1 < size && later(runs[child], runs[child + 1]))
                ++child;
            if (!later(moving, runs[child]))
                break;
            runs[i] = runs[child];
            i = child;
        }
        runs[i] = moving;
    };
    for (size_t i = runs.size() / 2; i-- > 0;)
        siftDown(i, runs[i]);
    while (!runs.empty()) {
        // A copy, so that the loop keeps it in registers.
        Cursor run = runs.front();
        const std::vector<Command>& commands = data.shards[run.shard].commands;
        // The earliest other run is one of the first two below.
        const Cursor* next = runs.size() < 2                              ? nullptr
                             : runs.size() > 2 && later(runs[1], runs[2]) ? &runs[2]
                                                                          : &runs[1];
        if (next) {
            const std::vector<Command>& nextCommands = data.shards[next->shard].commands;
            for (uint32_t at = next->at; at < std::min(next->end, next->at + kNextRunAhead); ++at)
                __builtin_prefetch(&nextCommands[at]);
        }
        const std::vector<CreationRun>& creationRuns = data.shards[run.shard].creationRuns;
        // The run plays on while it stays ahead of every other run.
        do {
            while (run.creationRun < creationRuns.size() && creationRuns[run.creationRun].begin < run.at)
                ++run.creationRun;
            if (run.creationRun < creationRuns.size()) {
                const CreationRun& creationRun = creationRuns[run.creationRun];
                if (creationRun.begin == run.at && creationRun.count >= kPlacedTogether) {
                    const Command& last = commands[creationRun.end - 1];
                    const Cursor lastOfRun{OrderOf(last.sortKey, last.epoch), run.shard, creationRun.end - 1,
                                           run.end, 0};
                    if (!next || !later(lastOfRun, *next)) {
                        destroyDoomed();
                        place(creationRun, run.shard);
                        run.at = creationRun.end;
                        if (run.at == run.end)
                            break;
                        const Command& following = commands[run.at];
                        run.order = OrderOf(following.sortKey, following.epoch);
                        continue;
                    }
                }
            }
            if (run.at + kCommandsAhead < run.end)
                __builtin_prefetch(&commands[run.at + kCommandsAhead]);
            // Spread destructions leave the records and rows to the workers.
            if (!spreads && run.at + 2 * kDestroyAhead < run.end) {
                const Command& far = commands[run.at + 2 * kDestroyAhead];
                if (far.op == Op::Destroy)
                    store.PrefetchRecord(far.target);
            }
            if (!spreads && run.at + kDestroyAhead < run.end) {
                const Command& soon = commands[run.at + kDestroyAhead];
                if (soon.op == Op::Destroy)
                    store.PrefetchRow(soon.target);
            }
            run.at += 1 + play(commands[run.at], run.shard);
            if (run.at == run.end)
                break;
            const Command& following = commands[run.at];
            run.order = OrderOf(following.sortKey, following.epoch);
        } while (!next || !later(run, *next));
        if (run.at == run.end) {
            run = runs.back();
            runs.pop_back();
        }
        if (!runs.empty())
            siftDown(0, run);
    }
    destroyDoomed();
    flush();
}

}  // namespace Ecs
