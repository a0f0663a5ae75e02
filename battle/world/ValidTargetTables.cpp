#include "battle/world/ValidTargetTables.h"

#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"

using Ecs::Math::int2;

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
    FindTargets(query, jobs, colliderArea);
    FillGridMap();
}

void ValidTargetTables::Rebuild(const Ecs::Query& friendQuery, const Ecs::Query& enemyQuery, Ecs::Jobs& jobs,
                                const Area& colliderArea) {
    friends.FindTargets(friendQuery, jobs, colliderArea);
    enemies.FindTargets(enemyQuery, jobs, colliderArea);
    // Each item fills its own side's map.
    jobs.ParallelFor("FillTargetMapsJob", 2, 1,
                     [&](int side) { (side == 0 ? friends : enemies).FillGridMap(); });
}

void ValidTargetTable::FindTargets(const Ecs::Query& query, Ecs::Jobs& jobs, const Area& colliderArea) {
    const int count = query.Count();
    // The tables keep their memory from frame to frame while the side's size holds.
    if (!targets.IsCreated() || targets.Length() != count) {
        targets.Dispose();
        targets = Ecs::NativeArray<ValidTargetData>(count, Ecs::Allocator::Persistent);
    }
    if (!gridMap.IsCreated())
        gridMap = Ecs::NativeMultiHashMap<int2, ValidTargetData>(0, Ecs::Allocator::Persistent);
    blocks.resize(size_t(count));
    jobs.ForEach<Ecs::Translation, EulerAngle2D, ShapeComp>(
        "BuildValidTargetsJob", query, Ecs::EntityJobMode::Parallel,
        [&](Ecs::Entity entity, int i, const Ecs::Translation& pos, const EulerAngle2D& angle,
            const ShapeComp& shape) {
            const ValidTargetData data{i, entity, pos.Value.xy(), angle.Value, shape};
            Block& block = blocks[size_t(i)];
            colliderArea.GetOccupyBlock(data.pos, shape, angle.Value, block.from, block.to);
            targets[i] = data;
        });
}

void ValidTargetTable::FillGridMap() {
    int cells = 0;
    for (const Block& block : blocks)
        cells += Area::CellCount(block.from, block.to);
    gridMap.Clear();
    gridMap.SetCapacity(cells);
    // Filled in unit order, each unit's cells last first, as one pass: the map's inserts are serial
    // whoever makes them.
    for (int i = 0; i < targets.Length(); ++i) {
        const Block& block = blocks[size_t(i)];
        for (int32_t x = block.to.x; x >= block.from.x; --x)
            for (int32_t y = block.to.y; y >= block.from.y; --y)
                gridMap.Add(int2(x, y), targets[i]);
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
    blocks = {};
}
