#include "battle/world/ValidTargetTables.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"

using Ecs::Math::int2;

namespace {

// How many units ahead the find fetches a unit's components.
constexpr int kFetchAhead = 8;

// Fetches every cache line of `values`, written on other cores, so that their misses overlap rather
// than queue.
template <class T>
void FetchLines(const std::vector<T>& values) {
    for (size_t i = 0; i < values.size(); i += 64 / sizeof(T))
        __builtin_prefetch(values.data() + i);
}

}  // namespace

template <class SideTag>
Ecs::QueryDesc ValidTargetTable::Query() {
    Ecs::QueryDesc desc;
    desc.All<SideTag, Ecs::Translation, EulerAngle2D, LifeStateComp, ShapeComp>();
    desc.None<VillageTag>();
    desc.ReadOnly<SideTag, Ecs::Translation, EulerAngle2D, LifeStateComp, ShapeComp>();
    return desc;
}

template Ecs::QueryDesc ValidTargetTable::Query<FriendForcesTag>();
template Ecs::QueryDesc ValidTargetTable::Query<EnemyForcesTag>();

void ValidTargetTable::Rebuild(const Ecs::Query& query, Ecs::Jobs& jobs, const Area& colliderArea) {
    ValidTargetTable* const tables[] = {this};
    const Ecs::Query* const queries[] = {&query};
    Rebuild(tables, queries, jobs, colliderArea);
}

void ValidTargetTables::Rebuild(const Ecs::Query& friendQuery, const Ecs::Query& enemyQuery, Ecs::Jobs& jobs,
                                const Area& colliderArea, const ValidTargetTable::Beside* beside) {
    ValidTargetTable* const tables[] = {&friends, &enemies};
    const Ecs::Query* const queries[] = {&friendQuery, &enemyQuery};
    ValidTargetTable::Rebuild(tables, queries, jobs, colliderArea, beside);
}

void ValidTargetTable::Rebuild(std::span<ValidTargetTable* const> tables,
                               std::span<const Ecs::Query* const> queries, Ecs::Jobs& jobs,
                               const Area& colliderArea, const Beside* beside) {
    // One range per worker over all the tables, each table's share by its units, of at least 64 units:
    // ordering the keys costs in proportion to the ranges, and a worker's second range would wait.
    constexpr int kMinChunk = 64;
    constexpr size_t kMaxTables = 2;
    assert(tables.size() == queries.size() && tables.size() <= kMaxTables);
    const int workers = jobs.Executor().WorkerCount();
    std::span<const Ecs::QueryChunk> runs[kMaxTables];
    // The ranges still to find, by table: the last range found orders the table's keys.
    std::atomic<int> unfound[kMaxTables];
    int items = 0;
    int sideUnits[kMaxTables] = {};
    int64_t allUnits = 0;
    for (size_t t = 0; t < tables.size(); ++t) {
        sideUnits[t] = queries[t]->Count();
        allUnits += sideUnits[t];
    }
    for (size_t t = 0; t < tables.size(); ++t) {
        const Ecs::Query& query = *queries[t];
        assert((query.CarriesAll<Ecs::Translation, EulerAngle2D, ShapeComp>()));
        const int units = sideUnits[t];
        const int share = allUnits == 0 ? 1 : int((int64_t(workers) * units + allUnits / 2) / allUnits);
        tables[t]->Prepare(units, std::clamp(std::min(units / kMinChunk, share), 1, workers));
        runs[t] = query.IterationRuns();
        unfound[t].store(int(tables[t]->m_chunks.size()), std::memory_order_relaxed);
        items += int(tables[t]->m_chunks.size());
    }
    // Item `item` of either job: its table and the range in it.
    const auto chunkOf = [&](int item) {
        size_t t = 0;
        for (; item >= int(tables[t]->m_chunks.size()); ++t)
            item -= int(tables[t]->m_chunks.size());
        return std::pair(t, item);
    };
    // `beside` first in both jobs: each range keeps its worker from one job to the next, and the calling
    // thread's own range goes to whichever worker is free first.
    const int besides = beside ? 1 : 0;
    std::atomic<int> pending;
    const auto othersDone = [&pending] { return pending.load(std::memory_order_acquire) == 0; };
    // Either job's body: `beside` at its items, `work` at each range's.
    const auto besideFirst = [&](auto work) {
        return [&, work](int item) {
            if (item < besides) {
                (*beside)(othersDone);
                return;
            }
            const auto [t, c] = chunkOf(item - besides);
            work(t, c);
            if (beside)
                pending.fetch_sub(1, std::memory_order_release);
        };
    };
    // Few units and nothing beside are one range on the calling thread; work beside may wait for the
    // other items, which only other workers can run.
    const int batch = besides == 0 && allUnits <= Ecs::Jobs::kInlineMembers ? std::max(items, 1) : 1;
    pending.store(items, std::memory_order_relaxed);
    jobs.ParallelFor("BuildValidTargetsJob", besides + items, batch, besideFirst([&](size_t t, int c) {
                         tables[t]->FindChunk(tables[t]->m_chunks[size_t(c)], runs[t], *queries[t]->Store(),
                                              colliderArea);
                         if (unfound[t].fetch_sub(1, std::memory_order_acq_rel) == 1)
                             tables[t]->OrderKeys(colliderArea);
                     }));
    // The same items again, so that each range mostly goes to the worker that found it and holds its
    // units, targets and cells: each copies its own units into their keys' lists.
    pending.store(items, std::memory_order_relaxed);
    jobs.ParallelFor("WriteValidTargetCellsJob", besides + items, batch,
                     besideFirst([&](size_t t, int c) { tables[t]->WriteChunk(c); }));
}

void ValidTargetTable::Prepare(int units, int chunkCount) {
    // The tables keep their memory from frame to frame while the side's size holds.
    if (!targets.IsCreated() || targets.Length() != units) {
        targets.Dispose();
        targets = Ecs::NativeArray<ValidTargetData>(units, Ecs::Allocator::Persistent);
    }
    if (!gridMap.IsCreated())
        gridMap = Ecs::NativeMultiHashMap<int2, ValidTargetData>(0, Ecs::Allocator::Persistent);
    m_blocks.resize(size_t(units));
    m_chunks.resize(size_t(chunkCount));
    for (int c = 0; c < chunkCount; ++c) {
        m_chunks[size_t(c)].begin = int(int64_t(units) * c / chunkCount);
        m_chunks[size_t(c)].end = int(int64_t(units) * (c + 1) / chunkCount);
    }
}

// In the map's fill order: unit order, each unit's cells last first.
template <class F>
void ValidTargetTable::ForEachCell(const Chunk& chunk, int32_t rows, F&& fn) const {
    for (int i = chunk.begin; i < chunk.end; ++i) {
        const Block& block = m_blocks[size_t(i)];
        assert(block.from.x >= 0 && block.from.y >= 0 && block.to.y < rows &&
               size_t(block.to.x * rows + block.to.y) < chunk.counts.size());
        for (int32_t x = block.to.x; x >= block.from.x; --x)
            for (int32_t y = block.to.y; y >= block.from.y; --y)
                fn(i, x * rows + y);
    }
}

void ValidTargetTable::FindChunk(Chunk& chunk, std::span<const Ecs::QueryChunk> runs,
                                 const Ecs::EntityStore& store, const Area& colliderArea) {
    // The run holding the range's first unit, then on; an empty side has no runs.
    auto run =
        std::upper_bound(runs.begin(), runs.end(), chunk.begin,
                         [](int item, const Ecs::QueryChunk& r) { return item < r.firstIndexInQuery; });
    // Out of the loop: the table's handles sit beside memory that the ordering worker writes meanwhile.
    ValidTargetData* const out = targets.begin();
    Block* const blocks = m_blocks.data();
    for (run = run == runs.begin() ? run : run - 1; run != runs.end() && run->firstIndexInQuery < chunk.end;
         ++run) {
        const Ecs::QueryChunk& at = *run;
        const Ecs::Translation* const positions = at.Components<Ecs::Translation>();
        const EulerAngle2D* const angles = at.Components<EulerAngle2D>();
        const ShapeComp* const shapes = at.Components<ShapeComp>();
        const int to = std::min(chunk.end - at.firstIndexInQuery, at.count);
        for (int row = std::max(chunk.begin - at.firstIndexInQuery, 0); row < to; ++row) {
            const int i = at.firstIndexInQuery + row;
            // Positions, headings and the targets were last written on other cores: fetched well ahead,
            // their misses overlap instead of queueing behind each unit's.
            if (row + kFetchAhead < to) {
                __builtin_prefetch(positions + row + kFetchAhead);
                __builtin_prefetch(angles + row + kFetchAhead);
                __builtin_prefetch(out + i + kFetchAhead, 1);
            }
            // Straight from the components: a copy through the stack would reload it whole, and that load
            // would wait for every store still queued, the misses to the targets' lines among them.
            const Ecs::Entity entity = store.EntityAt(at.FirstEntityIndex() + row);
            Block& block = blocks[i];
            colliderArea.GetOccupyBlock(positions[row].Value.xy(), shapes[row], angles[row].Value, block.from,
                                        block.to);
            out[i] = {i, entity, positions[row].Value.xy(), angles[row].Value, shapes[row]};
        }
    }

    // The range's units grouped by cell.
    const size_t gridCells = size_t(colliderArea.gridCount);
    if (chunk.counts.size() != gridCells) {
        chunk.counts.assign(gridCells, 0);
        chunk.starts.resize(gridCells);
        chunk.touched.reserve(gridCells);
    } else {
        for (const CellCount& touched : chunk.touched)
            chunk.counts[size_t(touched.cell)] = 0;
    }
    chunk.touched.clear();
    const int32_t rows = colliderArea.gridSize.y;
    int32_t total = 0;
    ForEachCell(chunk, rows, [&](int, int32_t cell) {
        if (chunk.counts[size_t(cell)]++ == 0)
            chunk.touched.push_back({cell, 0, 0, 0});
        ++total;
    });
    chunk.units.resize(size_t(total));
    int32_t at = 0;
    for (CellCount& touched : chunk.touched) {
        touched.count = chunk.counts[size_t(touched.cell)];
        chunk.starts[size_t(touched.cell)] = at;
        at += touched.count;
    }
    ForEachCell(chunk, rows,
                [&](int i, int32_t cell) { chunk.units[size_t(chunk.starts[size_t(cell)]++)] = i; });
    // Back to each cell's first unit.
    for (const CellCount& touched : chunk.touched)
        chunk.starts[size_t(touched.cell)] -= touched.count;
}

void ValidTargetTable::OrderKeys(const Area& colliderArea) {
    const int32_t rows = colliderArea.gridSize.y;
    const size_t gridCells = size_t(colliderArea.gridCount);
    // By cell, zero between fills; this worker's own, as whichever worker finds last orders.
    static thread_local std::vector<int32_t> cellTotals;
    cellTotals.resize(gridCells);
    // Written through pointers: growing them would write the table's own fields, whose lines the other
    // side's ranges read meanwhile.
    m_keyOfCell.resize(gridCells);
    m_cellKeys.resize(gridCells);
    m_keyCounts.resize(gridCells);
    int32_t* const keyOfCell = m_keyOfCell.data();
    int2* const cellKeys = m_cellKeys.data();
    int32_t* const keyCounts = m_keyCounts.data();
    int32_t keys = 0;
    for (const Chunk& chunk : m_chunks)
        FetchLines(chunk.touched);
    // The ranges in unit order: a cell's first range gives its key's place, and each range learns where
    // its units go, so that the writes read no other range's counts.
    for (Chunk& chunk : m_chunks)
        for (CellCount& touched : chunk.touched) {
            int32_t& total = cellTotals[size_t(touched.cell)];
            if (total == 0) {
                // Written only when changed: the key of a cell seldom moves, and the next frame's ordering
                // may run on another worker.
                if (keyOfCell[touched.cell] != keys)
                    keyOfCell[touched.cell] = keys;
                cellKeys[keys++] = int2(touched.cell / rows, touched.cell % rows);
            }
            touched.key = keyOfCell[touched.cell];
            touched.offset = total;
            total += touched.count;
        }
    for (int32_t k = 0; k < keys; ++k) {
        int32_t& total = cellTotals[size_t(cellKeys[k].x * rows + cellKeys[k].y)];
        keyCounts[k] = total;
        total = 0;
    }
    gridMap.SetGroups(std::span(cellKeys, size_t(keys)), std::span(keyCounts, size_t(keys)));
}

void ValidTargetTable::WriteChunk(int c) {
    const Chunk& chunk = m_chunks[size_t(c)];
    const ValidTargetData* const found = targets.begin();
    for (const CellCount& touched : chunk.touched) {
        ValidTargetData* out = gridMap.GroupValues(touched.key).data() + touched.offset;
        const int32_t* unit = chunk.units.data() + chunk.starts[size_t(touched.cell)];
        for (int32_t n = touched.count; n > 0; --n)
            *out++ = found[*unit++];
    }
}

void ValidTargetTable::Clear() {
    Dispose();
    targets = Ecs::NativeArray<ValidTargetData>(0, Ecs::Allocator::Persistent);
    gridMap = Ecs::NativeMultiHashMap<int2, ValidTargetData>(0, Ecs::Allocator::Persistent);
}

void ValidTargetTable::Dispose() {
    targets.Dispose();
    gridMap.Dispose();
    m_blocks = {};
    m_chunks = {};
    m_keyOfCell = {};
    m_cellKeys = {};
    m_keyCounts = {};
}
