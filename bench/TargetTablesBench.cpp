// The per-frame rebuild of both sides' target tables, on 1 and 8 workers, against a plain loop doing the
// same work: the same occupancy math over plain arrays, into the same kind of cell map, side after side.
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

#include "battle/world/CombatComponents.h"
#include "battle/world/ComponentCatalogue.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/ValidTargetTables.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/World.h"

namespace {

using Ecs::Math::float2;
using Ecs::Math::int2;

// Shared by both benchmarks so that they sort units into the same cells. 30 / 15 and 22 / 11 both
// give 2, so the cells are square.
const Area kColliderArea(int2(15, 11), float2(30.0f, 22.0f));

struct Unit {
    float2 pos;
    float heading;
    ShapeComp shape;
};

// Units spread over the field: three in four circles, the rest rectangles, some of them turned.
std::vector<Unit> MakeUnits(int count) {
    // The fixed seed gives both benchmarks the same units for the same count, and the same again
    // on every run.
    Ecs::Math::Random random(7u);
    std::vector<Unit> units;
    for (int i = 0; i < count; ++i) {
        const float2 pos(random.NextFloat(-14.0f, 14.0f), random.NextFloat(-10.0f, 10.0f));
        // Rectangles fall on i = 3, 7, 11 and so on, which are all odd, so every friend is a
        // circle and half of the enemies are rectangles.
        const ShapeComp shape = i % 4 == 3 ? ShapeComp(float2(random.NextFloat(0.3f, 2.0f), 0.5f))
                                           : ShapeComp(random.NextFloat(0.3f, 1.2f));
        // Every index with i % 8 == 7 also has i % 4 == 3, so only rectangles are turned: unit 3
        // stays at 0 and unit 7 gets 30.
        units.push_back({pos, i % 8 == 7 ? 30.0f : 0.0f, shape});
    }
    return units;
}

// Even units are friends, odd ones enemies.
template <class Side>
void CreateSide(Ecs::EntityManager& em, const std::vector<Unit>& units, size_t first) {
    // `first` picks the side: 0 takes units 0, 2, 4 and 1 takes 1, 3, 5, so 2,000 units give 1,000
    // on each side.
    for (size_t i = first; i < units.size(); i += 2) {
        const Ecs::Entity e = em.CreateEntity(
            Ecs::Archetype::Of<Side, Ecs::Translation, EulerAngle2D, LifeStateComp, ShapeComp>());
        em.SetComponent(e, Ecs::Translation{{units[i].pos, 0.0f}});
        em.SetComponent(e, EulerAngle2D{units[i].heading});
        em.SetComponent(e, LifeStateComp{1.0f, 1.0f});
        em.SetComponent(e, units[i].shape);
    }
}

void BM_RebuildTargetTables(benchmark::State& state) {
    // The component types are registered before the world is made and before any archetype or
    // query names them.
    RegisterBattleComponents();
    Ecs::World world("bench", std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(1))));
    Ecs::EntityManager& em = world.GetEntityManager();
    const std::vector<Unit> units = MakeUnits(int(state.range(0)));
    CreateSide<FriendForcesTag>(em, units, 0);
    CreateSide<EnemyForcesTag>(em, units, 1);
    const Ecs::Query friends = em.CreateQuery(ValidTargetTable::Query<FriendForcesTag>());
    const Ecs::Query enemies = em.CreateQuery(ValidTargetTable::Query<EnemyForcesTag>());
    // One object serves all iterations, so each Rebuild starts from the tables the last one left,
    // as it would from frame to frame.
    ValidTargetTables tables;
    for (auto _ : state) {
        tables.Rebuild(friends, enemies, world.GetJobs(), kColliderArea);
        benchmark::DoNotOptimize(tables.enemies.gridMap.Count());
    }
    // Both tables are released by hand once the loop is over, while the world and its workers
    // still exist.
    tables.friends.Dispose();
    tables.enemies.Dispose();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RebuildPlainLoop(benchmark::State& state) {
    const std::vector<Unit> units = MakeUnits(int(state.range(0)));
    for (auto _ : state)
        for (size_t side = 0; side < 2; ++side) {
            // Both arrays are sized for all units and indexed by unit number, so the entries of
            // the other side stay at their defaults.
            std::vector<ValidTargetData> targets(units.size());
            std::vector<int> counts(units.size());
            int cells = 0;
            for (size_t i = side; i < units.size(); i += 2) {
                int2 from;
                int2 to;
                kColliderArea.GetOccupyBlock(units[i].pos, units[i].shape, units[i].heading, from, to);
                // Both corners belong to the block, as in the loops below: from (3, 4) to (4, 6)
                // is 2 * 3 = 6 cells.
                counts[i] = Area::CellCount(from, to);
                cells += counts[i];
            }
            std::unordered_map<int2, std::vector<ValidTargetData>> map;
            // The sum counts a cell once for every unit on it, so it is at least the number of
            // different cells, and the map never has to rehash while it fills.
            map.reserve(size_t(cells));
            std::vector<int2> keys;
            for (size_t i = side; i < units.size(); i += 2) {
                // There is no world here, so the entity is simply made from the unit's index.
                const ValidTargetData data{int(i), Ecs::Entity{int(i) + 1, 1}, units[i].pos, units[i].heading,
                                           units[i].shape};
                int2 from;
                int2 to;
                kColliderArea.GetOccupyBlock(data.pos, data.shape, data.eulerAngle, from, to);
                for (int32_t x = to.x; x >= from.x; --x)
                    for (int32_t y = to.y; y >= from.y; --y) {
                        // try_emplace adds an empty list only when the cell is new, so `keys`
                        // receives each occupied cell once, however many units share it.
                        auto [it, added] = map.try_emplace(int2(x, y));
                        if (added)
                            keys.push_back(int2(x, y));
                        // A unit is copied into every cell it covers, so a lookup in any one of
                        // them finds its full data.
                        it->second.push_back(data);
                    }
                targets[i] = data;
            }
            benchmark::DoNotOptimize(map.size());
            benchmark::DoNotOptimize(targets.data());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Four runs, each unit count on 1 and on 8 workers. They are measured in real time because the
// pool's threads do part of the work; the plain loop stays on the calling thread and needs no such
// setting.
BENCHMARK(BM_RebuildTargetTables)
    ->ArgsProduct({{2000, 10000}, {1, 8}})
    ->ArgNames({"units", "workers"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_RebuildPlainLoop)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
