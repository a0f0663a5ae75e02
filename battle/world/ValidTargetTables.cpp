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
    targets.Dispose();
    const int count = query.Count();
    targets = Ecs::NativeArray<ValidTargetData>(count, Ecs::Allocator::Persistent);

    Ecs::NativeArray<int> cellCounts(count, Ecs::Allocator::TempJob);
    jobs.ForEach<Ecs::Translation, EulerAngle2D, ShapeComp>(
        "CountTargetCellsJob", query, Ecs::EntityJobMode::Parallel,
        [&](Ecs::Entity, int i, const Ecs::Translation& pos, const EulerAngle2D& angle,
            const ShapeComp& shape) {
            int2 from;
            int2 to;
            colliderArea.GetOccupyBlock(pos.Value.xy(), shape, angle.Value, from, to);
            cellCounts[i] = Area::CellCount(from, to);
        });
    int cells = 0;
    for (const int n : cellCounts)
        cells += n;
    cellCounts.Dispose();

    // The map keeps its memory from frame to frame.
    if (gridMap.IsCreated()) {
        gridMap.Clear();
        gridMap.SetCapacity(cells);
    } else {
        gridMap = Ecs::NativeMultiHashMap<int2, ValidTargetData>(cells, Ecs::Allocator::Persistent);
    }
    const auto writer = gridMap.AsParallelWriter();
    jobs.ForEach<Ecs::Translation, EulerAngle2D, ShapeComp>(
        "BuildValidTargetsJob", query, Ecs::EntityJobMode::Parallel,
        [&](Ecs::Entity entity, int i, const Ecs::Translation& pos, const EulerAngle2D& angle,
            const ShapeComp& shape) {
            const ValidTargetData data{i, entity, pos.Value.xy(), angle.Value, shape};
            int2 from;
            int2 to;
            colliderArea.GetOccupyBlock(data.pos, shape, angle.Value, from, to);
            for (int32_t x = to.x; x >= from.x; --x)
                for (int32_t y = to.y; y >= from.y; --y)
                    writer.Add(int2(x, y), data);
            targets[i] = data;
        });
}

void ValidTargetTable::Clear() {
    Dispose();
    targets = Ecs::NativeArray<ValidTargetData>(0, Ecs::Allocator::Persistent);
    gridMap = Ecs::NativeMultiHashMap<int2, ValidTargetData>(0, Ecs::Allocator::Persistent);
}

void ValidTargetTable::Dispose() {
    targets.Dispose();
    gridMap.Dispose();
}
