#pragma once

#include <cassert>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/ecs/EntityStore.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/QueryDesc.h"

namespace Ecs {

// A run of consecutive query members that share one chunk: rows firstRow .. firstRow + count - 1, at
// query positions firstIndexInQuery onward. Jobs split a query by these.
struct QueryChunk {
    const ArchetypeData* archetype = nullptr;
    const Chunk* chunk = nullptr;
    int32_t firstRow = 0;
    int32_t count = 0;
    int32_t firstIndexInQuery = 0;

    bool Has(TypeId type) const { return archetype->types.Has(type); }
    // The run's values of T; T must be a data component of the query's entities.
    template <class T>
    T* Components() const {
        const int column = archetype->ColumnOf(TypeOf<T>());
        assert(column >= 0 && "component not carried by this chunk");
        return reinterpret_cast<T*>(archetype->Column(*chunk, column)) + firstRow;
    }
};

// A live view of the entities matching one description, or the union of several. Membership is
// evaluated on use, after any structural change; the order is always ascending entity index, and an
// entity's position in it is its index in the query. Copies share one query; Dispose ends it for all.
class Query {
public:
    Query() = default;
    Query(EntityStore* store, std::vector<QueryDesc> unionOf);

    bool IsCreated() const { return m_state && !m_state->disposed; }
    void Dispose() {
        if (m_state)
            m_state->disposed = true;
    }

    int Count() const { return int(Update().entities.size()); }
    bool IsEmpty() const { return Update().entities.empty(); }
    bool Matches(Entity e) const;
    // The lowest-index match (null when none) and, optionally, the number of matches.
    Entity FirstEntity(int* matchCount = nullptr) const;
    NativeArray<Entity> ToEntityArray(Allocator allocator) const;
    template <class T>
    NativeArray<T> ToComponentArray(Allocator allocator) const;

    // The members and their chunk runs as of now; valid until the next structural change.
    std::span<const Entity> Entities() const { return Update().entities; }
    std::span<const QueryChunk> Chunks() const { return Update().chunks; }

    // fn(Entity, int indexInQuery) over a copy of the membership, so fn may change the world.
    template <class F>
    void ForEachSnapshot(F&& fn) const;
    // fn(Ts&...) or fn(Entity, int indexInQuery, Ts&...) in place; no structural change may happen inside.
    template <class... Ts, class F>
    void ForEach(F&& fn) const;

    EntityStore* Store() const { return m_state->store; }

private:
    struct State {
        EntityStore* store = nullptr;
        std::vector<QueryDesc> descs;
        std::vector<int8_t> matches;  // by archetype: 1 matches, 0 not
        uint64_t builtVersion = ~uint64_t(0);
        std::vector<QueryChunk> chunks;
        std::vector<Entity> entities;
        std::vector<Entity> spare;  // reused by snapshots
        bool disposed = false;
    };

    State& Update() const;
    bool MatchesArchetype(State& state, int32_t archetype) const;

    std::shared_ptr<State> m_state;
};

template <class T>
NativeArray<T> Query::ToComponentArray(Allocator allocator) const {
    State& state = Update();
    NativeArray<T> result(int(state.entities.size()), allocator);
    for (const QueryChunk& run : state.chunks) {
        const T* values = run.Components<T>();
        for (int i = 0; i < run.count; ++i)
            result[run.firstIndexInQuery + i] = values[i];
    }
    return result;
}

template <class F>
void Query::ForEachSnapshot(F&& fn) const {
    State& state = Update();
    std::vector<Entity> snapshot;
    snapshot.swap(state.spare);
    snapshot.assign(state.entities.begin(), state.entities.end());
    for (size_t i = 0; i < snapshot.size(); ++i)
        fn(snapshot[i], int(i));
    if (m_state)
        m_state->spare.swap(snapshot);
}

template <class... Ts, class F>
void Query::ForEach(F&& fn) const {
    State& state = Update();
    StructuralChangeLock lock(*state.store);
    for (const QueryChunk& run : state.chunks) {
        std::apply(
            [&](auto*... columns) {
                for (int i = 0; i < run.count; ++i) {
                    if constexpr (std::is_invocable_v<F&, Entity, int, Ts&...>) {
                        const int indexInQuery = run.firstIndexInQuery + i;
                        fn(state.entities[size_t(indexInQuery)], indexInQuery, columns[i]...);
                    } else {
                        fn(columns[i]...);
                    }
                }
            },
            std::tuple<Ts*...>(run.Components<Ts>()...));
    }
}

}  // namespace Ecs
