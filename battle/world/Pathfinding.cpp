/*
 * Holds the path grid as flat arrays and floods it outward from a destination, giving walkable
 * cells their travel cost to it. Initialize must run first: it fills the shared static grid, from
 * which the cost and obstacle-sum arrays are derived. A flood then goes through MappedWithValidMap
 * or Remap, which set its walkable map and destination, before Execute writes the cost map.
 * Execute reads the static arrays without locking, so the grid must not be rebuilt while floods
 * run.
 */
#include "battle/world/Pathfinding.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

using Ecs::Math::int2;

int2 Pathfinding::s_gridSize;
std::vector<std::vector<Node>> Pathfinding::s_map;
Ecs::NativeHashMap<int2, Node> Pathfinding::s_validMap;
std::vector<int32_t> Pathfinding::s_cellCosts;
std::vector<int32_t> Pathfinding::s_obstacleSums;

namespace {

// (x + 1, y), (x, y + 1), (x − 1, y), (x, y − 1).
constexpr int2 kOrthogonal[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// Rebuilds the flat costs from s_map, whoever filled it.
void FlattenCosts() {
    const int2 size = Pathfinding::s_gridSize;
    // Cells that s_map does not cover keep -1 and so count as obstacles.
    Pathfinding::s_cellCosts.assign(size_t(size.x * size.y), -1);
    for (int32_t x = 0; x < size.x && size_t(x) < Pathfinding::s_map.size(); ++x) {
        const std::vector<Node>& column = Pathfinding::s_map[size_t(x)];
        for (int32_t y = 0; y < size.y && size_t(y) < column.size(); ++y)
            Pathfinding::s_cellCosts[size_t(Pathfinding::CellIndex(int2(x, y)))] = column[size_t(y)].cost;
    }
    // The extra row and column of zeros let the recurrence below, and AnyObstacleIn, read index 0
    // without a special case.
    const size_t stride = size_t(size.y) + 1;
    std::vector<int32_t>& sums = Pathfinding::s_obstacleSums;
    sums.assign((size_t(size.x) + 1) * stride, 0);
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t y = 0; y < size.y; ++y) {
            // IsObstacle reads s_cellCosts, so the costs must be complete before this pass.
            const int32_t obstacle = Pathfinding::IsObstacle(int2(x, y)) ? 1 : 0;
            sums[size_t(x + 1) * stride + size_t(y + 1)] =
                obstacle + sums[size_t(x) * stride + size_t(y + 1)] +
                sums[size_t(x + 1) * stride + size_t(y)] - sums[size_t(x) * stride + size_t(y)];
        }
}

}  // namespace

void Pathfinding::Initialize(const PathArea& pathArea) {
    if (hotfix_Initialize) {
        hotfix_Initialize.Invoke<void>(pathArea);
    } else {
        s_gridSize = pathArea.m_pathGridSize;
        s_map = pathArea.m_map;
        s_validMap = pathArea.m_validMap;
    }
    FlattenCosts();
}

// A block left empty by clipping gives false: cells outside the grid are not obstacles here. The
// upper bounds become exclusive, so on a 10 × 10 grid the block (2, 3) to (4, 5) has corners x 2
// and 5, y 3 and 6, and the count is sums[61] − sums[28] − sums[58] + sums[25].
bool Pathfinding::AnyObstacleIn(int2 from, int2 to) {
    const int32_t x0 = std::max(from.x, 0);
    const int32_t y0 = std::max(from.y, 0);
    const int32_t x1 = std::min(to.x + 1, s_gridSize.x);
    const int32_t y1 = std::min(to.y + 1, s_gridSize.y);
    if (x0 >= x1 || y0 >= y1)
        return false;
    const size_t stride = size_t(s_gridSize.y) + 1;
    const int32_t* sums = s_obstacleSums.data();
    return sums[size_t(x1) * stride + size_t(y1)] - sums[size_t(x0) * stride + size_t(y1)] -
               sums[size_t(x1) * stride + size_t(y0)] + sums[size_t(x0) * stride + size_t(y0)] >
           0;
}

Pathfinding::MappedJob Pathfinding::MappedWithValidMap(int2 target, Ecs::Allocator allocator) {
    if (hotfix_MappedWithValidMap) {
        return hotfix_MappedWithValidMap.Invoke<MappedJob>(target, allocator);
    }
    MappedJob job;
    job.m_pollingNodes = Ecs::NativeQueue<Node>(allocator);
    job.m_pollingNodesValid = true;
    job.m_costMap = Ecs::NativeArray<int32_t>(s_gridSize.x * s_gridSize.y, allocator);
    job.m_costMapValid = true;
    job.UseValidMap();
    job.Retarget(target);
    return job;
}

// Only the cell count has to match, since Retarget refills the whole array. A hooked
// MappedWithValidMap rules out reuse, so that Remap still calls the hook.
bool Pathfinding::CanRemapInPlace(const MappedJob& job) {
    return !hotfix_MappedWithValidMap && job.m_pollingNodesValid && job.m_costMapValid &&
           job.m_costMap.Length() == s_gridSize.x * s_gridSize.y;
}

void Pathfinding::Remap(MappedJob& job, int2 target) {
    if (CanRemapInPlace(job)) {
        job.UseValidMap();
        job.Retarget(target);
        return;
    }
    job.DisposeQueue();
    job.DisposeCostMap();
    job = MappedWithValidMap(target, Ecs::Allocator::Persistent);
}

void Pathfinding::MappedJob::Retarget(int2 target) {
    assert(InGrid(target) && "a flood's destination lies in the path grid");
    // The lookup is unchecked where asserts are off, so callers must pass a cell inside the grid.
    m_startNode = s_map[size_t(target.x)][size_t(target.y)];
    m_pollingNodes.Clear();
    std::fill(m_costMap.begin(), m_costMap.end(), kNoCost);
}

void Pathfinding::MappedJob::Execute() {
    Node start = m_startNode;
    // A destination with no walkable orthogonal neighbour could not spread, so the flood starts
    // elsewhere and the destination itself may stay at kNoCost.
    bool closed = true;
    for (const int2 step : kOrthogonal)
        closed = closed && !IsWalkable(start.coord + step);
    if (closed && !m_map.IsEmpty()) {
        // The nearest walkable cell by Manhattan distance; ties go to the first in the walkable map's
        // order (column outer, row inner, both ascending).
        const int2 target = start.coord;
        int32_t best = INT32_MAX;
        for (const auto& [cell, node] : m_map) {
            const int32_t distance = std::abs(cell.x - target.x) + std::abs(cell.y - target.y);
            if (distance < best) {
                best = distance;
                start = node;
            }
        }
    }
    int32_t* const costs = m_costMap.begin();
    const int32_t* const nodeCosts = s_cellCosts.data();
    // The polling order, first in first out, on a list that keeps its memory from flood to flood: the
    // queue frees and allocates its blocks as it drains and fills. Nodes it already holds go first.
    static thread_local std::vector<Node> polling;
    polling.clear();
    for (Node queued; m_pollingNodes.TryDequeue(queued);)
        polling.push_back(queued);
    polling.push_back(start);
    // The start is seeded without a walkability test, so a flood can spread out of an obstacle
    // cell.
    costs[CellIndex(start.coord)] = 0;
    for (size_t next = 0; next < polling.size(); ++next) {
        // Copied, because push_back below may move the list's memory.
        const Node n = polling[next];
        const int32_t base = costs[CellIndex(n.coord)];
        for (const int2 step : kOrthogonal) {
            const int2 cell = n.coord + step;
            if (!InGrid(cell))
                continue;
            const int32_t at = CellIndex(cell);
            const int32_t nodeCost = nodeCosts[at];
            if (nodeCost < 0)
                continue;
            const int32_t c = base + nodeCost;
            // A cell is queued again whenever a cheaper way turns up: from base 5 into a node of
            // cost 2, a stored 9 becomes 7, while a stored 7 stays. The strict test also ends the
            // flood when nodes cost 0.
            if (c < costs[at]) {
                costs[at] = c;
                polling.push_back(Node{cell, nodeCost});
            }
        }
    }
}

void Pathfinding::MappedJob::DisposeQueue() {
    if (m_pollingNodesValid)
        m_pollingNodes.Dispose();
    // Cleared so that a second call does nothing and CanRemapInPlace refuses the job.
    m_pollingNodesValid = false;
}

void Pathfinding::MappedJob::DisposeCostMap() {
    if (m_costMapValid)
        m_costMap.Dispose();
    m_costMapValid = false;
}
