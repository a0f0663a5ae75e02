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
    const int count = query.Count();
    // The tables keep their memory from frame to frame while the side's size holds.
    if (!targets.IsCreated() || targets.Length() != count) {
        targets.Dispose();
        targets = Ecs::NativeArray<ValidTargetData>(count, Ecs::Allocator::Persistent);
    }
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
    int cells = 0;
    for (const Block& block : blocks)
        cells += Area::CellCount(block.from, block.to);
    if (gridMap.IsCreated()) {
        gridMap.Clear();
        gridMap.SetCapacity(cells);
    } else {
        gridMap = Ecs::NativeMultiHashMap<int2, ValidTargetData>(cells, Ecs::Allocator::Persistent);
    }
    // Filled in unit order, each unit's cells last first, as one pass: the map's inserts are serial
    // whoever makes them.
    for (int i = 0; i < count; ++i) {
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
