/*
 * Finds the entities that match a query and caches the result in the State that copies of the
 * query share. Refresh tests archetypes added since the last use; Runs calls it, then checks
 * versions and lets Rebuild remake the row runs when a matching archetype changed. Count, IsEmpty,
 * Matches and FirstEntity need only Refresh and read the archetypes directly, while Entities and
 * Chunks start from Runs and fill their own lists on first request. These const methods therefore
 * write to the shared State.
 */
#include "platform/ecs/Query.h"

#include <algorithm>
#include <bit>

#include "platform/ecs/EngineTypes.h"

namespace Ecs {

Query::Query(EntityStore* store, std::vector<QueryDesc> unionOf) : m_state(std::make_shared<State>()) {
    assert(!unionOf.empty());
    m_state->store = store;
    m_state->descs = std::move(unionOf);
}

bool Query::MatchesArchetype(const State& state, const ArchetypeData& data) const {
    const TypeId prefab = TypeOf<Prefab>();
    const TypeId disabled = TypeOf<Disabled>();
    for (const QueryDesc& desc : state.descs) {
        // Naming the marker in all or any admits such archetypes without the option; naming it in
        // none does not.
        const auto names = [&](TypeId type) { return desc.all.Has(type) || desc.any.Has(type); };
        if (!data.types.ContainsAll(desc.all))
            continue;
        if (!desc.any.IsEmpty() && !data.types.Intersects(desc.any))
            continue;
        if (data.types.Intersects(desc.none))
            continue;
        if (data.isPrefab && !HasOption(desc.options, QueryOptions::IncludePrefab) && !names(prefab))
            continue;
        if (data.isDisabled && !HasOption(desc.options, QueryOptions::IncludeDisabled) && !names(disabled))
            continue;
        return true;
    }
    return false;
}

Query::State& Query::Refresh() const {
    assert(IsCreated() && "query used after dispose");
    State& state = *m_state;
    const EntityStore& store = *state.store;
    const int32_t count = store.ArchetypeCount();
    // The count alone tells whether anything is new, so archetypes must only be appended and keep
    // their types: an earlier verdict is not revisited. With 3 seen and a count of 5, only 3 and 4
    // are tested.
    if (state.seenArchetypes == count)
        return state;
    state.matches.resize(size_t(count), 0);
    for (int32_t a = state.seenArchetypes; a < count; ++a) {
        const bool matches = MatchesArchetype(state, store.ArchetypeAt(a));
        state.matches[size_t(a)] = matches ? 1 : 0;
        if (matches) {
            state.matching.push_back(a);
            // A new archetype may already hold entities that the runs do not know.
            state.built = state.built && store.ArchetypeAt(a).entityCount == 0;
        }
    }
    state.seenArchetypes = count;
    return state;
}

Query::State& Query::Runs() const {
    State& state = Refresh();
    const EntityStore& store = *state.store;
    if (state.built && state.builtVersion == store.StructureVersion())
        return state;
    // The store's version may have moved for archetypes outside this query, so the matching ones
    // are checked singly. With builtVersion 10 and a store at 14, matching versions 7 and 10 keep
    // the runs, while a 12 forces a rebuild.
    bool current = state.built;
    for (size_t i = 0; current && i < state.matching.size(); ++i)
        current = store.ArchetypeAt(state.matching[i]).version <= state.builtVersion;
    if (!current)
        Rebuild(state);
    // Unchanged matching archetypes: later checks take the short way until the next change.
    state.builtVersion = store.StructureVersion();
    return state;
}

// Iteration runs come from the occupancy masks of each block's matching chunks together: the block's
// archetypes share its columns. The runs of each archetype's own are made only when asked for.
void Query::Rebuild(State& state) const {
    const EntityStore& store = *state.store;
    std::vector<Piece>& pieces = state.pieces;
    pieces.clear();
    for (const int32_t a : state.matching) {
        const ArchetypeData& archetype = store.ArchetypeAt(a);
        if (archetype.entityCount == 0)
            continue;
        for (const int32_t block : archetype.blocks) {
            const Chunk* chunk = archetype.chunks[size_t(block)].get();
            if (!chunk->IsEmpty())
                pieces.push_back({block, chunk, &archetype});
        }
    }
    // ForEachRun needs the pieces of one block side by side and the blocks ascending. A single
    // archetype skips the sort, which relies on its block list being in ascending order already.
    if (state.matching.size() > 1)
        std::sort(pieces.begin(), pieces.end(),
                  [](const Piece& a, const Piece& b) { return a.block < b.block; });
    state.iteration.clear();
    int32_t members = 0;
    ForEachRun(pieces, false, [&](const Piece& piece, int row, int length) {
        QueryChunk* const previous = state.iteration.empty() ? nullptr : &state.iteration.back();
        // ForEachRun cuts runs at each 64-row word, and this joins them again: rows 60 to 69
        // arrive as 60 with length 4 and 64 with length 6, and become one run of 10. The block
        // test keeps rows of different blocks apart.
        if (previous && previous->block == piece.chunk->data && previous->firstRow + previous->count == row)
            previous->count += length;
        else
            state.iteration.push_back({piece.archetype, piece.chunk->data, row, length, members,
                                       piece.block * kChunkCapacity + row});
        members += length;
    });
    state.memberCount = members;
    state.built = true;
    state.entitiesBuilt = false;
    state.chunksBuilt = false;
}

template <class F>
void Query::ForEachRun(std::span<const Piece> pieces, bool byArchetype, F&& add) {
    for (size_t first = 0; first < pieces.size();) {
        size_t last = first + 1;
        while (last < pieces.size() && pieces[last].block == pieces[first].block)
            ++last;
        // Rows of one block belong to exactly one of its chunks: word by word, the lowest row left of
        // the chunks' masks together starts the next run, in the chunk whose mask holds it; a run of
        // the block goes on over its chunks. Most blocks have one chunk.
        for (int w = 0; w < kOccupancyWords; ++w) {
            uint64_t left = 0;
            for (size_t p = first; p < last; ++p)
                left |= pieces[p].chunk->occupied[size_t(w)];
            while (left != 0) {
                const int start = std::countr_zero(left);
                size_t owner = first;
                while ((pieces[owner].chunk->occupied[size_t(w)] >> start & 1u) == 0)
                    ++owner;
                // With masks 0011 and 1100 the union gives one run of 4, owned by the chunk
                // holding row 0; byArchetype gives two runs of 2. The shift brings in zeros at the
                // top, so a length stops at the word's end.
                const int length =
                    std::countr_one((byArchetype ? pieces[owner].chunk->occupied[size_t(w)] : left) >> start);
                add(pieces[owner], w * 64 + start, length);
                // Shifting a 64-bit value by 64 is undefined, so a run reaching the word's end,
                // such as start 60 with length 4, sets left to 0 directly.
                left = start + length >= 64 ? 0 : left & (~uint64_t{0} << (start + length));
            }
        }
        first = last;
    }
}

std::span<const QueryChunk> Query::Chunks() const {
    State& state = Runs();
    if (!state.chunksBuilt) {
        state.chunks.clear();
        int32_t members = 0;
        // Works on the pieces of the last rebuild, so Runs has to come first. The archetype test
        // keeps neighbouring rows of two archetypes in separate runs, unlike the iteration runs.
        ForEachRun(state.pieces, true, [&](const Piece& piece, int row, int length) {
            QueryChunk* const chunk = state.chunks.empty() ? nullptr : &state.chunks.back();
            if (chunk && chunk->block == piece.chunk->data && chunk->archetype == piece.archetype &&
                chunk->firstRow + chunk->count == row)
                chunk->count += length;
            else
                state.chunks.push_back({piece.archetype, piece.chunk->data, row, length, members,
                                        piece.block * kChunkCapacity + row});
            members += length;
        });
        state.chunksBuilt = true;
    }
    return state.chunks;
}

int Query::Count() const {
    const State& state = Refresh();
    int count = 0;
    for (const int32_t a : state.matching)
        count += state.store->ArchetypeAt(a).entityCount;
    return count;
}

bool Query::IsEmpty() const {
    const State& state = Refresh();
    for (const int32_t a : state.matching)
        if (state.store->ArchetypeAt(a).entityCount > 0)
            return false;
    return true;
}

bool Query::Matches(Entity e) const {
    const State& state = Refresh();
    // Exists guards the lookup after it: the index reaches the records only for an entity the
    // store knows.
    return state.store->Exists(e) &&
           state.matches[size_t(state.store->Records()[size_t(e.index)].archetype)] == 1;
}

Entity Query::FirstEntity(int* matchCount) const {
    const State& state = Refresh();
    const EntityStore& store = *state.store;
    int count = 0;
    int32_t first = -1;
    for (const int32_t a : state.matching) {
        const ArchetypeData& archetype = store.ArchetypeAt(a);
        count += archetype.entityCount;
        if (archetype.entityCount == 0)
            continue;
        for (const int32_t block : archetype.blocks) {
            // A block starting beyond the best index so far cannot improve on it, nor can later
            // ones, given ascending blocks. Only this archetype's search ends; the count goes on
            // over the others.
            if (first >= 0 && block * kChunkCapacity > first)
                break;
            const int row = archetype.chunks[size_t(block)]->NextOccupied(0);
            if (row < kChunkCapacity) {
                const int32_t index = block * kChunkCapacity + row;
                if (first < 0 || index < first)
                    first = index;
                break;
            }
        }
    }
    if (matchCount)
        *matchCount = count;
    return first < 0 ? Entity::Null() : store.EntityAt(first);
}

std::span<const Entity> Query::Entities() const {
    State& state = Runs();
    if (!state.entitiesBuilt) {
        state.entities.clear();
        state.entities.reserve(size_t(state.memberCount));
        // Iteration runs ascend by entity index, so an entity's place in this list equals its
        // index in the query.
        for (const QueryChunk& run : state.iteration)
            for (int i = 0; i < run.count; ++i)
                state.entities.push_back(state.store->EntityAt(run.FirstEntityIndex() + i));
        state.entitiesBuilt = true;
    }
    return state.entities;
}

NativeArray<Entity> Query::ToEntityArray(Allocator allocator) const {
    return NativeArray<Entity>(Entities(), allocator);
}

}  // namespace Ecs
