#include "platform/ecs/Query.h"

#include "platform/ecs/EngineTypes.h"

namespace Ecs {

Query::Query(EntityStore* store, std::vector<QueryDesc> unionOf) : m_state(std::make_shared<State>()) {
    assert(!unionOf.empty());
    m_state->store = store;
    m_state->descs = std::move(unionOf);
}

bool Query::MatchesArchetype(State& state, int32_t archetype) const {
    if (state.matches.size() <= size_t(archetype))
        state.matches.resize(size_t(archetype) + 1, -1);
    int8_t& known = state.matches[size_t(archetype)];
    if (known < 0) {
        const ArchetypeData& data = state.store->ArchetypeAt(archetype);
        const TypeId prefab = TypeOf<Prefab>();
        const TypeId disabled = TypeOf<Disabled>();
        known = 0;
        for (const QueryDesc& desc : state.descs) {
            const auto names = [&](TypeId type) { return desc.all.Has(type) || desc.any.Has(type); };
            if (!data.types.ContainsAll(desc.all))
                continue;
            if (!desc.any.IsEmpty() && !data.types.Intersects(desc.any))
                continue;
            if (data.types.Intersects(desc.none))
                continue;
            if (data.isPrefab && !HasOption(desc.options, QueryOptions::IncludePrefab) && !names(prefab))
                continue;
            if (data.isDisabled && !HasOption(desc.options, QueryOptions::IncludeDisabled) &&
                !names(disabled))
                continue;
            known = 1;
            break;
        }
    }
    return known == 1;
}

Query::State& Query::Update() const {
    assert(IsCreated() && "query used after dispose");
    State& state = *m_state;
    const EntityStore& store = *state.store;
    if (state.builtVersion == store.StructureVersion())
        return state;
    state.chunks.clear();
    state.entities.clear();
    const auto& records = store.Records();
    for (size_t i = 0; i < records.size(); ++i) {
        const EntityRecord& record = records[i];
        if (record.archetype < 0 || !MatchesArchetype(state, record.archetype))
            continue;
        const auto row = int32_t(i % kChunkCapacity);
        if (!state.chunks.empty() && state.chunks.back().chunk == record.chunk &&
            state.chunks.back().firstRow + state.chunks.back().count == row) {
            ++state.chunks.back().count;
        } else {
            state.chunks.push_back(
                {&store.ArchetypeAt(record.archetype), record.chunk, row, 1, int32_t(state.entities.size())});
        }
        state.entities.push_back({int32_t(i), record.version});
    }
    state.builtVersion = store.StructureVersion();
    return state;
}

bool Query::Matches(Entity e) const {
    State& state = Update();
    return state.store->Exists(e) &&
           MatchesArchetype(state, state.store->Records()[size_t(e.index)].archetype);
}

Entity Query::FirstEntity(int* matchCount) const {
    const State& state = Update();
    if (matchCount)
        *matchCount = int(state.entities.size());
    return state.entities.empty() ? Entity::Null() : state.entities.front();
}

NativeArray<Entity> Query::ToEntityArray(Allocator allocator) const {
    return NativeArray<Entity>(std::span<const Entity>(Update().entities), allocator);
}

}  // namespace Ecs
