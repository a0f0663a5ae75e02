#pragma once

#include <span>
#include <vector>

#include "battle/world/Area.h"
#include "battle/world/ValidTargetData.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/FunctionRef.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/QueryDesc.h"

// One side's per-frame target tables: every unit of the side with a position, heading, life and shape
// (village walkers excluded), and a map from collider-grid cell to the units listed under it.
struct ValidTargetTable {
    Ecs::NativeArray<ValidTargetData> targets;
    Ecs::NativeMultiHashMap<Ecs::Math::int2, ValidTargetData> gridMap;

    // The side's table query; SideTag is FriendForcesTag or EnemyForcesTag.
    template <class SideTag>
    static Ecs::QueryDesc Query();

    // Replaces the previous tables with the units `query` matches now: element i is
    // the unit at query position i, listed in the map under every cell its shape occupies, last cell
    // first. The map holds exactly the cells counted first, so no unit size can overrun it.
    void Rebuild(const Ecs::Query& query, Ecs::Jobs& jobs, const Area& colliderArea);
    // Rebuild of every table given, side by side: one job finds each range's targets and groups their
    // cells, the last range of a table found ordering the table's keys (hashing each cell once) on its
    // worker, off the caller's thread; one job over the same ranges writes each range's units into their
    // cells' lists.
    // Work that leaves the tables and units alone, done in stints beside the rebuild's two jobs: called
    // once in each job, on one worker, it should return soon after othersDone() turns true, once that
    // job's ranges are done. It must not wait for that: on one worker the ranges run after it.
    using Beside = Ecs::FunctionRef<void(Ecs::FunctionRef<bool()> othersDone)>;
    static void Rebuild(std::span<ValidTargetTable* const> tables, std::span<const Ecs::Query* const> queries,
                        Ecs::Jobs& jobs, const Area& colliderArea, const Beside* beside = nullptr);
    // Empty tables, as after a battle reset.
    void Clear();
    void Dispose();

private:
    // Each unit's occupied cells, as the rebuild finds them.
    struct Block {
        Ecs::Math::int2 from;
        Ecs::Math::int2 to;
    };
    std::vector<Block> m_blocks;
    // The map's fill, over ranges of units side by side, then over cells; by cell of the collider grid
    // (column by column). All of it keeps its memory between frames.
    struct CellCount {
        int32_t cell;
        int32_t count;
        // As the keys are ordered: the cell's key, and where the range's units start in its list.
        int32_t key;
        int32_t offset;
    };
    struct alignas(64) Chunk {
        int begin = 0;
        int end = 0;
        std::vector<int32_t> counts;     // by cell: how many of the range's units it lists, else zero
        std::vector<int32_t> starts;     // by cell: where its units start in `units`
        std::vector<CellCount> touched;  // its cells and their counts, in the order it first lists them
        std::vector<int32_t> units;      // its units grouped by cell, in unit order
    };
    std::vector<Chunk> m_chunks;
    // The key order's own, with room for every cell: by occupied cell its key's place in the map, the
    // occupied cells in the order the fill first lists them, and by key how many units it lists.
    std::vector<int32_t> m_keyOfCell;
    std::vector<Ecs::Math::int2> m_cellKeys;
    std::vector<int32_t> m_keyCounts;

    // Sizes the tables for `units` and splits them into `chunkCount` ranges.
    void Prepare(int units, int chunkCount);
    void FindChunk(Chunk& chunk, std::span<const Ecs::QueryChunk> runs, const Ecs::EntityStore& store,
                   const Area& colliderArea);
    void OrderKeys(const Area& colliderArea);
    void WriteChunk(int c);
    template <class F>
    void ForEachCell(const Chunk& chunk, int32_t rows, F&& fn) const;
};

// Both sides' tables, rebuilt together by the event hub.
struct ValidTargetTables {
    ValidTargetTable friends;
    ValidTargetTable enemies;

    // Both sides' Rebuild, side by side, with `beside`, if given, in stints beside the rebuild's jobs.
    void Rebuild(const Ecs::Query& friendQuery, const Ecs::Query& enemyQuery, Ecs::Jobs& jobs,
                 const Area& colliderArea, const ValidTargetTable::Beside* beside = nullptr);
};
