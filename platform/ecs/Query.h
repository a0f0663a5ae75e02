#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/ecs/EntityStore.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/QueryDesc.h"

namespace Ecs {

#if defined(__clang__)
// Clang's promise warns wherever a body cannot be vectorised: Clang keeps its own analysis.
#define TAVRIX_INDEPENDENT_ITERATIONS
#else
#define TAVRIX_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#endif

// A run of consecutive query members in one block: rows firstRow .. firstRow + count - 1, at query
// positions firstIndexInQuery onward. A run of Query::Chunks() lies in one archetype's chunk; an
// iteration run of Query::IterationRuns() may cross the archetypes of its block, sharing its columns.
struct QueryChunk {
    const ArchetypeData* archetype = nullptr;  // of the first row
    const BlockData* block = nullptr;
    int32_t firstRow = 0;
    int32_t count = 0;
    int32_t firstIndexInQuery = 0;
    int32_t firstEntityIndex = 0;

    bool Has(TypeId type) const { return archetype->types.Has(type); }
    // The entity index of the run's first member.
    int32_t FirstEntityIndex() const { return firstEntityIndex; }
    // The run's values of T; T must be a data component of the query's entities.
    template <class T>
    T* Components() const {
        std::byte* const column = block->columns[size_t(TypeOf<T>())];
        assert(column && archetype->ColumnOf(TypeOf<T>()) >= 0 && "component not carried by this chunk");
        return reinterpret_cast<T*>(column) + firstRow;
    }
    // fn(row, Ts&...) for the rows [from, to). A full block takes a loop of fixed length, which the
    // compiler unrolls and vectorises like a plain array loop; a single row skips the loop's set-up.
    template <class... Ts, class F>
    void ForEachRow(int from, int to, F&& fn) const {
        Rows(from, to, fn, Components<Ts>()...);
    }

private:
    template <class F, class... Ts>
    static void Rows(int from, int to, F& fn, Ts*... column) {
        if (from == 0 && to == kChunkCapacity) {
            // Rows are distinct entities and a body touches only its own entity's components, so
            // iterations are independent: without the promise GCC at -O2 keeps this loop scalar.
            TAVRIX_INDEPENDENT_ITERATIONS
            for (int row = 0; row < kChunkCapacity; ++row)
                fn(row, column[row]...);
        } else if (from == 0 && to == 1) {
            fn(0, column[0]...);
        } else {
            for (int row = from; row < to; ++row)
                fn(row, column[row]...);
        }
    }
};

// A live view of the entities matching one description, or the union of several. Membership is
// evaluated on use, after any structural change; the order is always ascending entity index, and an
// entity's position in it is its index in the query. Copies share one query; Dispose ends it for all.
// Its bookkeeping is per archetype: IsEmpty and Count cost in proportion to the matching archetypes,
// the runs are rebuilt only after one of them gained or lost an entity, and the entity list and the runs per
// archetype are made only when asked for.
class Query {
public:
    Query() = default;
    Query(EntityStore* store, std::vector<QueryDesc> unionOf);

    bool IsCreated() const { return m_state && !m_state->disposed; }
    void Dispose() {
        if (m_state)
            m_state->disposed = true;
    }

    int Count() const;
    bool IsEmpty() const;
    bool Matches(Entity e) const;
    // The lowest-index match (null when none) and, optionally, the number of matches.
    Entity FirstEntity(int* matchCount = nullptr) const;
    NativeArray<Entity> ToEntityArray(Allocator allocator) const;
    template <class T>
    NativeArray<T> ToComponentArray(Allocator allocator) const;

    // The members and their chunk runs as of now; valid until the next structural change.
    std::span<const Entity> Entities() const;
    std::span<const QueryChunk> Chunks() const;
    // The members as iteration runs: the longest runs of occupied rows per block, across the query's
    // archetypes. What ForEach and jobs walk.
    std::span<const QueryChunk> IterationRuns() const { return Runs().iteration; }
    // Every member carries each of Ts as a data component (checked by iteration in debug builds).
    template <class... Ts>
    bool CarriesAll() const;

    // fn(Entity, int indexInQuery) over a copy of the membership, so fn may change the world.
    template <class F>
    void ForEachSnapshot(F&& fn) const;
    // fn(Ts&...) or fn(Entity, int indexInQuery, Ts&...) in place; no structural change may happen inside.
    template <class... Ts, class F>
    void ForEach(F&& fn) const;

    EntityStore* Store() const { return m_state->store; }

private:
    // An occupied chunk of a matching archetype.
    struct Piece {
        int32_t block;
        const Chunk* chunk;
        const ArchetypeData* archetype;
    };
    struct State {
        EntityStore* store = nullptr;
        std::vector<QueryDesc> descs;
        std::vector<int32_t> matching;  // matching archetypes, ascending
        int32_t seenArchetypes = 0;     // archetypes tested so far
        std::vector<int8_t> matches;    // by archetype: 1 matches, 0 not
        bool built = false;
        uint64_t builtVersion = 0;  // the store's structure version when the runs were made
        int32_t memberCount = 0;
        bool chunksBuilt = false;
        std::vector<QueryChunk> chunks;
        std::vector<QueryChunk> iteration;
        bool entitiesBuilt = false;
        std::vector<Entity> entities;
        std::vector<Piece> pieces;  // of the last rebuild
        std::vector<Entity> spare;  // reused by snapshots
        bool disposed = false;
    };

    // Tests the archetypes made since the last use.
    State& Refresh() const;
    // Refreshed, with runs current.
    State& Runs() const;
    void Rebuild(State& state) const;
    // add(piece, row, length) for the runs of occupied rows of `pieces` (sorted by block) in row order,
    // each within one word of a block's mask and, `byArchetype`, of one piece.
    template <class F>
    static void ForEachRun(std::span<const Piece> pieces, bool byArchetype, F&& add);
    bool MatchesArchetype(const State& state, const ArchetypeData& archetype) const;

    std::shared_ptr<State> m_state;
};

template <class T>
NativeArray<T> Query::ToComponentArray(Allocator allocator) const {
    NativeArray<T> result(Runs().memberCount, allocator);
    for (const QueryChunk& run : Chunks()) {
        const T* values = run.Components<T>();
        for (int i = 0; i < run.count; ++i)
            result[run.firstIndexInQuery + i] = values[i];
    }
    return result;
}

template <class F>
void Query::ForEachSnapshot(F&& fn) const {
    const std::span<const Entity> members = Entities();
    std::vector<Entity> snapshot;
    snapshot.swap(m_state->spare);
    snapshot.assign(members.begin(), members.end());
    for (size_t i = 0; i < snapshot.size(); ++i)
        fn(snapshot[i], int(i));
    if (m_state)
        m_state->spare.swap(snapshot);
}

template <class... Ts>
bool Query::CarriesAll() const {
    const State& state = Refresh();
    for (const int32_t a : state.matching) {
        const ArchetypeData& archetype = state.store->ArchetypeAt(a);
        if (archetype.entityCount > 0 && ((archetype.ColumnOf(TypeOf<Ts>()) < 0) || ...))
            return false;
    }
    return true;
}

template <class... Ts, class F>
void Query::ForEach(F&& fn) const {
    State& state = Runs();
    assert(CarriesAll<Ts...>() && "component not carried by every member");
    const EntityStore& store = *state.store;
    StructuralChangeLock lock(*state.store);
    for (const QueryChunk& run : state.iteration) {
        run.ForEachRow<Ts...>(0, run.count, [&](int row, Ts&... values) {
            if constexpr (std::is_invocable_v<F&, Entity, int, Ts&...>)
                fn(store.EntityAt(run.FirstEntityIndex() + row), run.firstIndexInQuery + row, values...);
            else
                fn(values...);
        });
    }
}

}  // namespace Ecs
