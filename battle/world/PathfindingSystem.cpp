#include "battle/world/PathfindingSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "battle/world/TestedUnits.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"

using Ecs::Entity;
using Ecs::Math::int2;
using Ecs::Math::int4;
using StateType = PathfindingSystem::EPathfindingStateType;

namespace {

int4 PathKey(int2 begin, int2 end) {
    return {begin.x, begin.y, end.x, end.y};
}

int CellIndex(int2 cell) {
    return cell.x * Pathfinding::s_gridSize.y + cell.y;
}

int Sign(int32_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The eight neighbours in collection order; a diagonal needs both of its orthogonal cells flooded.
int CollectNeighbors(int2 p, const Pathfinding::MappedJob& flood, TestedUnits& walked,
                     PathfindingSystem::NeighborData (&out)[8]) {
    static constexpr int2 kSteps[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    int count = 0;
    for (int dir = 0; dir < 8; ++dir) {
        const int2 cell = p + kSteps[dir];
        // A flooded cell lies in the grid.
        if (!flood.Has(cell) || walked.IsMarked(CellIndex(cell)))
            continue;
        if (dir % 2 == 1) {
            const int2 before = p + kSteps[dir - 1];
            const int2 after = p + kSteps[(dir + 1) % 8];
            if (!flood.Has(before) || !flood.Has(after))
                continue;
        }
        out[count++] = {cell, dir};
        walked.Mark(CellIndex(cell));
    }
    return count;
}

}  // namespace

void PathfindingSystem::OnCreate() {
    m_collectorQuery = DeclareQuery(Ecs::QueryDesc().All<PathCollector, PathCollectorPointBuffer>());
    m_srcWriterQuery = DeclareQuery(
        Ecs::QueryDesc().All<Ecs::Translation, ColliderComp, PathInterpretState, PathfindingComp>());
    m_getPathQuery = DeclareQuery(
        Ecs::QueryDesc().All<PathPointBuffer, PathfindingComp, PathInterpretState, ColliderComp>());
    m_recorderQuery = DeclareQuery(Ecs::QueryDesc().All<PathCollectRecorder>());
    m_collectorArchetype = Ecs::Archetype::Of<PathCollector, PathCollectorPointBuffer>();
    m_recorderArchetype = Ecs::Archetype::Of<PathCollectRecorder>();
}

void PathfindingSystem::OnEnterGame(EGameMode) {
    const PathArea* pathArea = PathArea::Instance();
    if (!pathArea) {
        Engine::Debug::LogError("PathfindingSystem: the battle scene has no PathArea; no paths are found");
        return;
    }
    m_pathArea = pathArea->m_pathArea;
    m_existsPathMap = Ecs::NativeHashMap<int4, Entity>(2048, Ecs::Allocator::Persistent);
    m_collectorRecycler = SimpleEntityRecycler(Ecs::Allocator::Persistent);
    m_state = m_lastState = StateType::WaitCollectTarget;
    m_inBattle = true;
}

void PathfindingSystem::OnResetGame() {
    if (!m_inBattle)
        return;
    m_collectorRecycler.Dispose();
    m_collectorRecycler = SimpleEntityRecycler(Ecs::Allocator::Persistent);
    FreeCycle();
    m_existsPathMap.Clear();
}

void PathfindingSystem::OnExitGame() {
    m_collectorRecycler.Dispose();
    FreeCycle();
    m_existsPathMap.Dispose();
    m_inBattle = false;
}

void PathfindingSystem::FreeCycle() {
    m_srcMap.Dispose();
    m_findingMap.Dispose();
    for (LinkRecord& record : m_mappedJobCacheList) {
        record.flood.DisposeCostMap();
        record.flood.DisposeQueue();
    }
    m_mappedJobCacheList.clear();
    m_srcKeyArrCache.Dispose();
    m_srcValueArrCache.Dispose();
    m_state = m_lastState = StateType::WaitCollectTarget;
}

void PathfindingSystem::ChangeState(StateType next) {
    m_lastState = m_state;
    m_state = next;
    m_hasChanged = true;
}

void PathfindingSystem::OnStep(float deltaTime) {
    if (!m_inBattle)
        return;
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    Ecs::CommandBuffer ecb = ecbSystem->CreateCommandBuffer();
    const StateType current = m_state;
    m_hasChanged = false;
    switch (current) {
        case StateType::WaitCollectTarget:
            CollectTargets(deltaTime, ecb);
            break;
        case StateType::WaitMapped:
            MapTargets();
            break;
        case StateType::LinkPath:
            LinkPaths(ecb);
            break;
        case StateType::GetPath:
            GetPaths(deltaTime);
            break;
    }
    if (!m_hasChanged)
        m_lastState = current;
    ecbSystem->AddProducer(Dependency());
}

void PathfindingSystem::CollectTargets(float deltaTime, Ecs::CommandBuffer ecb) {
    Ecs::Jobs& jobs = GetJobs();
    const int collectors = m_collectorQuery.Count();
    Ecs::NativeList<int4> expired(collectors, Ecs::Allocator::TempJob);
    const auto expiredWriter = expired.AsParallelWriter();
    const auto poolWriter = m_collectorRecycler.GetParallelWriter();
    const auto ecbWriter = ecb.AsParallelWriter();
    jobs.ForEach<PathCollector>("CollectorExpireJob", m_collectorQuery, Ecs::EntityJobMode::Parallel,
                                [&](Entity e, int i, PathCollector& collector) {
                                    collector.validTimer -= deltaTime;
                                    if (collector.validTimer > 0.0f)
                                        return;
                                    auto writer = ecbWriter;
                                    writer.AddComponent<Ecs::Disabled>(i, e);
                                    poolWriter.Enqueue(e);
                                    expiredWriter.AddNoResize(PathKey(collector.begin, collector.end));
                                });
    Dependency() = jobs.Schedule("RemoveExpiredPathJob", [&] {
        for (const int4 key : expired)
            m_existsPathMap.Remove(key);
    });
    expired.Dispose();

    const int movers = m_srcWriterQuery.Count();
    m_findingMap = Ecs::NativeHashSet<int2>(movers, Ecs::Allocator::Persistent);
    m_srcMap = Ecs::NativeMultiHashMap<int2, int2>(movers, Ecs::Allocator::Persistent);
    const auto targets = m_findingMap.AsParallelWriter();
    const auto sources = m_srcMap.AsParallelWriter();
    const Area area = m_pathArea;
    const auto& exists = m_existsPathMap;
    jobs.ForEach<Ecs::Translation, PathInterpretState, PathfindingComp>(
        "CollectTargetJob", m_srcWriterQuery, Ecs::EntityJobMode::Parallel,
        [&](const Ecs::Translation& pos, const PathInterpretState& state, PathfindingComp& pathfinding) {
            if (state.isDirection)
                return;
            area.GetCoordByPoint(pos.Value.xy(), pathfinding.begin);
            pathfinding.end = state.destCoord;
            if (exists.ContainsKey(PathKey(pathfinding.begin, pathfinding.end)))
                return;
            targets.Add(pathfinding.end);
            sources.Add(pathfinding.end, pathfinding.begin);
            pathfinding.pathExpiredTime = 0.0f;
        });
    ChangeState(StateType::WaitMapped);
}

void PathfindingSystem::MapTargets() {
    if (m_findingMap.IsEmpty()) {
        m_findingMap.Dispose();
        m_srcMap.Dispose();
        ChangeState(StateType::GetPath);
        return;
    }
    m_srcKeyArrCache = m_srcMap.GetKeyArray(Ecs::Allocator::Persistent);
    m_srcValueArrCache = m_srcMap.GetValueArray(Ecs::Allocator::Persistent);
    // The start cells of one destination are contiguous in the flattened arrays.
    for (const int2 target : m_findingMap.ToNativeArray(Ecs::Allocator::Temp)) {
        const int count = m_srcMap.CountValuesForKey(target);
        if (count == 0)
            continue;
        int first = 0;
        while (!(m_srcKeyArrCache[first] == target))
            ++first;
        LinkRecord record;
        record.flood = Pathfinding::MappedWithValidMap(target, Ecs::Allocator::Persistent);
        record.target = target;
        record.firstSource = first;
        record.linkSrcCount = count;
        // ⌈n / 5⌉ in floats, at least 1000, at most n.
        const int fifth = int(std::ceil(float(count) / float(LINK_PATH_BATCH_COUNT)) + 0.001f);
        record.eachLinkCount = std::min(std::max(fifth, 1000), count);
        m_mappedJobCacheList.push_back(record);
    }
    Dependency() = GetJobs().ParallelFor("MappedJob", int(m_mappedJobCacheList.size()), 1,
                                         [&](int i) { m_mappedJobCacheList[size_t(i)].flood.Execute(); });
    m_findingMap.Dispose();
    m_srcMap.Dispose();
    ChangeState(StateType::LinkPath);
}

void PathfindingSystem::LinkPaths(Ecs::CommandBuffer ecb) {
    if (m_lastState == StateType::WaitMapped)
        for (LinkRecord& record : m_mappedJobCacheList)
            record.flood.DisposeQueue();
    bool scheduled = false;
    const int maxPollCount = m_pathArea.gridCount / 2;
    const auto ecbWriter = ecb.AsParallelWriter();
    for (LinkRecord& record : m_mappedJobCacheList) {
        const int left = record.linkSrcCount - record.linkedCount;
        if (left <= 0)
            continue;
        const int size = std::min(record.eachLinkCount, left);
        const int startIndex = record.firstSource + record.linkedCount;
        Ecs::NativeArray<Entity> pooled = m_collectorRecycler.AllocateBySize(size, Ecs::Allocator::TempJob);
        const Ecs::NativeArray<int2>& sources = m_srcValueArrCache;
        Dependency() = GetJobs().ParallelFor("LinkPathJob", size, 8, [&](int i) {
            auto writer = ecbWriter;
            const int key = startIndex + i;
            const int2 start = sources[startIndex + i];
            Entity collector;
            if (i < pooled.Length()) {
                collector = pooled[i];
                writer.RemoveComponent<Ecs::Disabled>(key, collector);
            } else {
                collector = writer.CreateEntity(key, m_collectorArchetype);
            }
            writer.SetComponent(key, collector, PathCollector{kCollectorValidTime, start, record.target});
            const Entity recorder = writer.CreateEntity(key, m_recorderArchetype);
            writer.SetComponent(key, recorder, PathCollectRecorder{PathKey(start, record.target), collector});
            std::vector<int2> path;
            StartLink(start, record.target, record.flood, maxPollCount, path);
            std::vector<PathCollectorPointBuffer> points;
            points.reserve(path.size());
            for (const int2 cell : path)
                points.push_back({cell});
            writer.SetBuffer(key, collector, std::span<const PathCollectorPointBuffer>(points));
        });
        pooled.Dispose();
        record.linkedCount += size;
        scheduled = true;
    }
    if (scheduled) {
        if (m_lastState != StateType::LinkPath)
            ChangeState(StateType::LinkPath);
        return;
    }
    m_srcKeyArrCache.Dispose();
    m_srcValueArrCache.Dispose();
    for (LinkRecord& record : m_mappedJobCacheList)
        record.flood.DisposeCostMap();
    ChangeState(StateType::GetPath);
}

void PathfindingSystem::GetPaths(float deltaTime) {
    m_mappedJobCacheList.clear();
    const auto& exists = m_existsPathMap;
    const auto collectorPoints = GetEntityManager().GetBufferLookup<PathCollectorPointBuffer>(true);
    const auto moverPoints = GetEntityManager().GetBufferLookup<PathPointBuffer>();
    GetJobs().ForEach<PathfindingComp, PathInterpretState>(
        "GetPathJob", m_getPathQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity e, int, PathfindingComp& pathfinding, PathInterpretState& state) {
            if (state.isDirection)
                return;
            pathfinding.pathExpiredTime -= deltaTime;
            Entity collector;
            if (pathfinding.pathExpiredTime > 0.0f ||
                !exists.TryGetValue(PathKey(pathfinding.begin, pathfinding.end), collector) ||
                !collectorPoints.HasBuffer(collector))
                return;
            const auto from = collectorPoints[collector];
            const auto to = moverPoints[e];
            to.Clear();
            for (const PathCollectorPointBuffer& point : from.AsSpan())
                to.Add({point.point});
            state.hasPath = true;
            pathfinding.pathIndex = 0;
            pathfinding.pathExpiredTime = kPathExpiredTime;
        });
    ChangeState(StateType::WaitCollectTarget);
}

void PathfindingSystem::AddRecordedPaths(Ecs::CommandBuffer ecb) {
    if (!m_existsPathMap.IsCreated())
        return;
    if (float(m_existsPathMap.Count()) > 0.8f * float(m_existsPathMap.Capacity()))
        m_existsPathMap.SetCapacity(m_existsPathMap.Capacity() * 2);
    // Room for every recorder of this frame before any is added.
    const int recorders = m_recorderQuery.Count();
    if (m_existsPathMap.Count() + recorders > m_existsPathMap.Capacity())
        m_existsPathMap.SetCapacity(m_existsPathMap.Count() + recorders);
    const auto writer = m_existsPathMap.AsParallelWriter();
    const auto ecbWriter = ecb.AsParallelWriter();
    GetJobs().ForEach<PathCollectRecorder>("PathRecorderJob", m_recorderQuery, Ecs::EntityJobMode::Parallel,
                                           [&](Entity e, int i, const PathCollectRecorder& recorder) {
                                               auto destroy = ecbWriter;
                                               destroy.DestroyEntity(i, e);
                                               writer.TryAdd(recorder.path, recorder.collector);
                                           });
}

void PathfindingSystem::StartLink(int2 start, int2 destination, const Pathfinding::MappedJob& flood,
                                  int maxPollCount, std::vector<int2>& path) {
    path.clear();
    if (start == destination) {
        path.push_back(destination);
        return;
    }
    // The cells walked so far, as bits over the grid: on the stack for ordinary battlefields.
    TestedUnits walked(Pathfinding::s_gridSize.x * Pathfinding::s_gridSize.y);
    NeighborData neighbors[8];
    int2 p = start;
    int32_t previousCost = -1;
    int previousDir = -1;
    for (int step = 1; step < maxPollCount; ++step) {
        if (std::abs(p.x - destination.x) <= 1 && std::abs(p.y - destination.y) <= 1) {
            path.push_back(destination);
            break;
        }
        const int count = CollectNeighbors(p, flood, walked, neighbors);
        if (count == 0)
            break;
        const bool alongColumns = std::abs(p.y - destination.y) < std::abs(p.x - destination.x);
        int chosen = 0;
        for (int n = 1; n < count; ++n) {
            const int32_t cost = flood.Cost(neighbors[n].coord);
            const int32_t best = flood.Cost(neighbors[chosen].coord);
            const int2 a = neighbors[n].coord;
            const int2 b = neighbors[chosen].coord;
            const bool nearer = alongColumns ? std::abs(a.x - destination.x) < std::abs(b.x - destination.x)
                                             : std::abs(a.y - destination.y) < std::abs(b.y - destination.y);
            if (cost < best || (cost == best && nearer))
                chosen = n;
        }
        const int32_t chosenCost = flood.Cost(neighbors[chosen].coord);
        if (previousCost >= 0 && previousCost < chosenCost)
            break;
        if (neighbors[chosen].dir == previousDir && !path.empty())
            path.back() = neighbors[chosen].coord;
        else
            path.push_back(neighbors[chosen].coord);
        p = neighbors[chosen].coord;
        previousCost = chosenCost;
        previousDir = neighbors[chosen].dir;
    }
    for (size_t k = 0; k + 2 < path.size();) {
        if (!CheckObstacle(path[k], path[k + 2]))
            path.erase(path.begin() + std::ptrdiff_t(k + 1));
        else
            ++k;
    }
    if (path.size() > 1 && !CheckObstacle(start, path[1]))
        path.erase(path.begin());
}

bool PathfindingSystem::CheckObstacle(int2 a, int2 b) {
    const int32_t dx = b.x - a.x;
    const int32_t dy = b.y - a.y;
    const int sx = Sign(dx);
    const int sy = Sign(dy);
    if (dx == 0) {
        for (int32_t y = a.y + sy; y != b.y; y += sy)
            if (Pathfinding::IsObstacle(int2(a.x, y)))
                return true;
        return false;
    }
    if (dy == 0) {
        for (int32_t x = a.x + sx; x != b.x; x += sx)
            if (Pathfinding::IsObstacle(int2(x, a.y)))
                return true;
        return false;
    }
    if (std::abs(dx) == std::abs(dy)) {
        for (int2 q = a; !(q == b); q += int2(sx, sy))
            if (Pathfinding::IsObstacle(int2(q.x, q.y + sy)) || Pathfinding::IsObstacle(int2(q.x + sx, q.y)))
                return true;
        return false;
    }
    const int n = 2 * int(std::sqrt(float(dx * dx + dy * dy)));
    const float stepX = float(dx) / float(n);
    const float stepY = float(dy) / float(n);
    float ux = float(a.x);
    float uy = float(a.y);
    for (int i = 0; i <= n; ++i) {
        ux += stepX;
        uy += stepY;
        const int2 t{int32_t(ux), int32_t(uy)};
        const int2 r{int32_t(Ecs::Math::RoundHalfEven(ux)), int32_t(Ecs::Math::RoundHalfEven(uy))};
        if (t == b)
            return false;
        if (Pathfinding::IsObstacle(int2(r.x, t.y)) || Pathfinding::IsObstacle(int2(t.x, r.y)) ||
            Pathfinding::IsObstacle(t))
            return true;
    }
    return false;
}
