#include "battle/world/Pathfinding.h"

#include <cstdlib>

using Ecs::Math::int2;

int2 Pathfinding::s_gridSize;
std::vector<std::vector<Node>> Pathfinding::s_map;
Ecs::NativeHashMap<int2, Node> Pathfinding::s_validMap;

namespace {

// (x + 1, y), (x, y + 1), (x − 1, y), (x, y − 1).
constexpr int2 kOrthogonal[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

int32_t CellIndex(int2 cell) {
    return cell.x * Pathfinding::s_gridSize.y + cell.y;
}

}  // namespace

void Pathfinding::Initialize(const PathArea& pathArea) {
    if (hotfix_Initialize) {
        hotfix_Initialize.Invoke<void>(pathArea);
        return;
    }
    s_gridSize = pathArea.m_pathGridSize;
    s_map = pathArea.m_map;
    s_validMap = pathArea.m_validMap;
}

Pathfinding::MappedJob Pathfinding::MappedWithValidMap(int2 target, Ecs::Allocator allocator) {
    if (hotfix_MappedWithValidMap) {
        return hotfix_MappedWithValidMap.Invoke<MappedJob>(target, allocator);
    }
    MappedJob job;
    job.m_startNode = s_map[size_t(target.x)][size_t(target.y)];
    job.m_map = s_validMap;
    job.m_pollingNodes = Ecs::NativeQueue<Node>(allocator);
    job.m_pollingNodesValid = true;
    job.m_costMap = Ecs::NativeArray<int32_t>(s_gridSize.x * s_gridSize.y, allocator);
    for (int32_t& cost : job.m_costMap)
        cost = kNoCost;
    job.m_costMapValid = true;
    return job;
}

int32_t Pathfinding::MappedJob::Cost(int2 cell) const {
    return InGrid(cell) ? m_costMap[CellIndex(cell)] : kNoCost;
}

void Pathfinding::MappedJob::Execute() {
    Node start = m_startNode;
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
    m_pollingNodes.Enqueue(start);
    m_costMap[CellIndex(start.coord)] = 0;
    Node n;
    while (m_pollingNodes.TryDequeue(n)) {
        const int32_t base = m_costMap[CellIndex(n.coord)];
        for (const int2 step : kOrthogonal) {
            const int2 cell = n.coord + step;
            if (!IsWalkable(cell))
                continue;
            const Node& m = s_map[size_t(cell.x)][size_t(cell.y)];
            const int32_t c = base + m.cost;
            int32_t& known = m_costMap[CellIndex(cell)];
            if (c < known) {
                known = c;
                m_pollingNodes.Enqueue(m);
            }
        }
    }
}

void Pathfinding::MappedJob::DisposeQueue() {
    if (m_pollingNodesValid)
        m_pollingNodes.Dispose();
    m_pollingNodesValid = false;
}

void Pathfinding::MappedJob::DisposeCostMap() {
    if (m_costMapValid)
        m_costMap.Dispose();
    m_costMapValid = false;
}
