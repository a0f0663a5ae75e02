#pragma once

#include <vector>

#include "battle/world/Area.h"
#include "battle/world/ValidTargetData.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/QueryDesc.h"

// One side's per-frame target tables: every unit of the side with a position, heading, life and shape
// (village walkers excluded), and a map from collider-grid cell to the units listed under it.
struct ValidTargetTable {
    Ecs::NativeArray<ValidTargetData> targets;
    Ecs::NativeMultiHashMap<Ecs::Math::int2, ValidTargetData> gridMap;
    // Each unit's occupied cells, found by the rebuild's job; kept with its memory between frames.
    struct Block {
        Ecs::Math::int2 from;
        Ecs::Math::int2 to;
    };
    std::vector<Block> blocks;

    // The side's table query; SideTag is FriendForcesTag or EnemyForcesTag.
    template <class SideTag>
    static Ecs::QueryDesc Query();

    // Replaces the previous tables with the units `query` matches now: element i is
    // the unit at query position i, listed in the map under every cell its shape occupies, last cell
    // first. The map holds exactly the cells counted first, so no unit size can overrun it.
    void Rebuild(const Ecs::Query& query, Ecs::Jobs& jobs, const Area& colliderArea);
    // Rebuild's two steps: the targets and their cells (a parallel job), then the cell map.
    void FindTargets(const Ecs::Query& query, Ecs::Jobs& jobs, const Area& colliderArea);
    void FillGridMap();
    // Empty tables, as after a battle reset.
    void Clear();
    void Dispose();
};

// Both sides' tables, rebuilt together by the event hub.
struct ValidTargetTables {
    ValidTargetTable friends;
    ValidTargetTable enemies;

    // Both sides' Rebuild, the two cell maps filled at the same time.
    void Rebuild(const Ecs::Query& friendQuery, const Ecs::Query& enemyQuery, Ecs::Jobs& jobs,
                 const Area& colliderArea);
};
