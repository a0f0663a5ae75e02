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
    }
    // A new serial: placeholders of the last recording are not this one's.
    data.serial = NextSerial();
    data.sequence = 0;
    data.createdCount = 0;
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
    assert(-e.index - 1 < m_data->createdCount.load() && "unknown placeholder");
}

Entity CommandBuffer::Record(int sortKey, Op op, Entity target, TypeId type, const void* value, size_t size,
                             const Archetype* archetype) {
    assert(IsCreated() && "recording into a disposed command buffer");
    Data& data = *m_data;
    assert(!data.played.load() && "recording into a command buffer that was played back");
    if (target.IsDeferred())
        AssertOwnPlaceholder(target);
    const int lane = ParallelWriteLog::CurrentLane();
    Shard& shard = data.shards[lane < 0 ? 0 : size_t(lane) % kShards];
    const std::lock_guard lock(shard.mutex);
    Command command{sortKey,
                    op,
                    type,
                    target,
                    -1,
                    data.sequence.fetch_add(1, std::memory_order_relaxed),
                    uint32_t(shard.payload.size()),
                    uint32_t(size),
                    -1};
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
        command.created = data.createdCount.fetch_add(1, std::memory_order_relaxed);
        placeholder = {-(command.created + 1), PlaceholderVersion(data.serial)};
    }
    shard.commands.push_back(command);
    return placeholder;
}

PlaybackReport CommandBuffer::Playback(EntityManager& entities) {
    PlaybackReport report;
    Playback(entities, report);
    return report;
}

void CommandBuffer::Playback(EntityManager& entities, PlaybackReport& report) {
    assert(IsCreated());
    Data& data = *m_data;
    std::array<std::unique_lock<std::mutex>, kShards> locks;
    for (size_t s = 0; s < kShards; ++s)
        locks[s] = std::unique_lock(data.shards[s].mutex);
    assert(!data.played.load() && "a command buffer plays back once");
    data.played = true;
    EntityStore& store = entities.Store();

    PlaybackScratch& scratch = data.scratch;
    // Sort key, then recording order: the key biased to sort as unsigned above the sequence.
    const auto orderOf = [](const Command& command) {
        return uint64_t(uint32_t(command.sortKey) ^ 0x80000000u) << 32 | command.sequence;
    };
    // Commands recorded on one thread in order, the common case, play straight from their shard.
    int filled = -1;
    int filledShards = 0;
    for (uint32_t s = 0; s < kShards; ++s)
        if (!data.shards[s].commands.empty()) {
            filled = int(s);
            ++filledShards;
        }
    const bool inPlace = filledShards == 1 && std::is_sorted(data.shards[size_t(filled)].commands.begin(),
                                                             data.shards[size_t(filled)].commands.end(),
                                                             [&](const Command& a, const Command& b) {
                                                                 return orderOf(a) < orderOf(b);
                                                             });
    std::vector<At>& order = scratch.order;
    order.clear();
    if (!inPlace) {
        for (uint32_t s = 0; s < kShards; ++s)
            for (uint32_t i = 0; i < data.shards[s].commands.size(); ++i)
                order.push_back({orderOf(data.shards[s].commands[i]), s, i});
        std::sort(order.begin(), order.end(), [](const At& a, const At& b) { return a.order < b.order; });
    }

    const int32_t createdCount = data.createdCount.load();
    std::vector<Entity>& made = scratch.made;
    made.assign(size_t(createdCount), Entity());
    std::vector<Made>& state = scratch.state;
    state.assign(size_t(createdCount), Made::Pending);
    const int32_t ownVersion = PlaceholderVersion(data.serial);
    // The real entity for `e`; null for a failed creation or a misused placeholder.
    const auto resolve = [&](Entity e) {
        if (!e.IsDeferred())
            return e;
        const int32_t ordinal = -e.index - 1;
        if (e.version != ownVersion || ordinal >= createdCount) {
            assert(false && "placeholder of another command buffer");
            return Entity::Null();
        }
        if (state[size_t(ordinal)] == Made::Pending) {
            assert(false && "placeholder used before the command that creates it");
            return Entity::Null();
        }
        return made[size_t(ordinal)];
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
    std::vector<std::byte>& copy = scratch.copy;
    const auto play = [&](const Command& command, uint32_t shardIndex) {
        const Shard& shard = data.shards[shardIndex];
        ++report.played;
        // A value is used in place unless it holds entities that placeholders may stand for.
        std::span<const std::byte> value(shard.payload.data() + command.payloadOffset, command.payloadSize);
        if (command.payloadSize > 0) {
            const TypeInfo& info = TypeRegistry::Info(command.type);
            if (!info.entityOffsets.empty()) {
                copy.assign(value.begin(), value.end());
                RemapEntityFields(copy.data(), command.type, copy.size() / info.size, resolve);
                value = copy;
            }
#ifndef NDEBUG
            for (size_t offset = 0; offset + sizeof(Entity) <= value.size(); offset += sizeof(int32_t)) {
                Entity e;
                std::memcpy(&e, value.data() + offset, sizeof e);
                assert(!LooksLikePlaceholder(e) &&
                       "a recorded value holds a placeholder in an unregistered field");
            }
#endif
        }

        switch (command.op) {
            case Op::CreateEntity: {
                int32_t archetype = 0;
                if (command.archetype >= 0) {
                    int32_t& known = archetypes[shardIndex][size_t(command.archetype)];
                    if (known < 0)
                        known = store.ArchetypeIndex(shard.archetypes[size_t(command.archetype)]);
                    archetype = known;
                }
                made[size_t(command.created)] = store.Create(archetype);
                state[size_t(command.created)] = Made::Done;
                return;
            }
            case Op::Instantiate: {
                const Entity prefab = resolve(command.target);
                if (!store.Exists(prefab)) {
                    state[size_t(command.created)] = Made::Failed;
                    fail(kNoType,
                         "Instantiate skipped, the template " + Describe(prefab) + " does not exist");
                    return;
                }
                made[size_t(command.created)] = store.Instantiate(prefab);
                state[size_t(command.created)] = Made::Done;
                return;
            }
            default:
                break;
        }

        const Entity target = resolve(command.target);
        if (command.op == Op::Destroy) {
            // Destroying what is already gone is silent: several owners may end one entity.
            if (command.target.IsDeferred() && target.IsNull())
                ++report.skipped;
            else
                store.Destroy(target);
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
            case Op::AddValue:
                store.Add(target, command.type, value.data());
                break;
            case Op::SetComponent:
                if (std::byte* component = store.ComponentPtr(target, command.type))
                    std::memcpy(component, value.data(), value.size());
                else
                    fail(command.type, "SetComponent skipped, entity " + Describe(target) + " has no " +
                                           std::string(TypeName(command.type)));
                break;
            case Op::RemoveComponent:
                store.Remove(target, command.type);
                break;
            case Op::SetBuffer:
                store.Add(target, command.type, nullptr);
                store.BufferPtr(target, command.type)->assign(value.begin(), value.end());
                break;
            case Op::AppendToBuffer:
                if (auto* buffer = store.BufferPtr(target, command.type))
                    buffer->insert(buffer->end(), value.begin(), value.end());
                else
                    fail(command.type, "AppendToBuffer skipped, entity " + Describe(target) + " has no " +
                                           std::string(TypeName(command.type)));
                break;
            default:
                break;
        }
    };
    if (inPlace) {
        for (const Command& command : data.shards[size_t(filled)].commands)
            play(command, uint32_t(filled));
    } else {
        for (const At at : order)
            play(data.shards[at.shard].commands[at.index], at.shard);
    }
}

}  // namespace Ecs
