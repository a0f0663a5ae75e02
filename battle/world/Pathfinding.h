#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/PathArea.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/NativeQueue.h"
#include "platform/ecs/RuntimeNames.h"

// The path finder's copy of the cost map, and the flood that turns it into costs to one destination.
class Pathfinding {
public:
    static constexpr int32_t kNoCost = INT32_MAX;

    // One flood toward a destination: the cost from every reached walkable cell to it, over orthogonal
    // steps, each step costing the node it enters.
    struct MappedJob {
        Node m_startNode;
        Ecs::NativeHashMap<Ecs::Math::int2, Node> m_map;
        Ecs::NativeQueue<Node> m_pollingNodes;
        bool m_pollingNodesValid = false;
        Ecs::NativeArray<int32_t> m_costMap;  // by cell (column × rows + row); kNoCost when unreached
        bool m_costMapValid = false;

        // Points the flood at `target` and forgets what it reached, keeping its memory (see
        // CanRemapInPlace) and its walkable map; calls no hook, so a job may run it.
        void Retarget(Ecs::Math::int2 target);
        // Takes the path finder's current walkable map. Every flood shares that one map's count of
        // users, so the floods of one frame take it on one thread rather than fight over it in a job.
        void UseValidMap() { m_map = s_validMap; }
        void Execute();
        bool Has(Ecs::Math::int2 cell) const { return Cost(cell) != kNoCost; }
        int32_t Cost(Ecs::Math::int2 cell) const {
            return InGrid(cell) ? m_costMap.begin()[CellIndex(cell)] : kNoCost;
        }
        void DisposeQueue();
        void DisposeCostMap();
    };

    static Ecs::Math::int2 s_gridSize;
    static std::vector<std::vector<Node>> s_map;  // [column][row]
    static Ecs::NativeHashMap<Ecs::Math::int2, Node> s_validMap;
    // The costs of s_map by cell index, so the jobs' cell tests read one flat array.
    static std::vector<int32_t> s_cellCosts;
    // Obstacle cells counted over [0, x) × [0, y) at x × (rows + 1) + y, for block tests in O(1).
    static std::vector<int32_t> s_obstacleSums;

    static void Initialize(const PathArea& pathArea);
    // A flood of `target` ready to run (the caller schedules Execute after `dependency`).
    static MappedJob MappedWithValidMap(Ecs::Math::int2 target, Ecs::Allocator allocator);
    // Makes `job` a flood of `target` ready to run again, reusing the memory of its queue and cost map.
    static void Remap(MappedJob& job, Ecs::Math::int2 target);
    // Whether Remap would only retarget `job`, not make a new flood.
    static bool CanRemapInPlace(const MappedJob& job);

    // The cell tests below run inside flood and link jobs on worker threads, where no hook may be
    // called: they have no slots.
    static bool InGrid(Ecs::Math::int2 cell) {
        return uint32_t(cell.x) < uint32_t(s_gridSize.x) && uint32_t(cell.y) < uint32_t(s_gridSize.y);
    }
    // Column × rows + row.
    static int32_t CellIndex(Ecs::Math::int2 cell) { return cell.x * s_gridSize.y + cell.y; }
    static bool IsWalkable(Ecs::Math::int2 cell) {
        return InGrid(cell) && s_cellCosts[size_t(CellIndex(cell))] >= 0;
    }
    static bool IsObstacle(Ecs::Math::int2 cell) {
        return InGrid(cell) && s_cellCosts[size_t(CellIndex(cell))] < 0;
    }
    // Whether any obstacle cell lies in the block from `from` to `to` (both included, clipped to the grid).
    static bool AnyObstacleIn(Ecs::Math::int2 from, Ecs::Math::int2 to);

private:
    TAVRIX_HOOKABLE(Pathfinding, "Pathfinding");
    TAVRIX_HOTFIX(Initialize);
    TAVRIX_HOTFIX(MappedWithValidMap);
};

namespace Ecs {
TAVRIX_NATIVE_TYPE(Allocator, "Ecs.Allocator");
}  // namespace Ecs
TAVRIX_NATIVE_TYPE(Pathfinding::MappedJob, "Pathfinding+MappedJob");
