#include "battle/world/PathfindingSystem.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <span>

#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "battle/world/TestedUnits.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/EngineTypes.h"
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

int Sign(int32_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// A flood's costs as the walk reads them: one flat array, kNoCost outside the grid.
struct FloodCosts {
    const int32_t* costs;
    int2 size;

    bool InGrid(int2 cell) const {
        return uint32_t(cell.x) < uint32_t(size.x) && uint32_t(cell.y) < uint32_t(size.y);
    }
    int Index(int2 cell) const { return cell.x * size.y + cell.y; }
    int32_t Cost(int2 cell) const { return InGrid(cell) ? costs[Index(cell)] : Pathfinding::kNoCost; }
};

// The eight neighbours in collection order, with their costs; a diagonal needs both of its orthogonal
// cells flooded.
int CollectNeighbors(int2 p, const FloodCosts& flood, TestedUnits& walked,
                     PathfindingSystem::NeighborData (&out)[8], int32_t (&costs)[8]) {
    static constexpr int2 kSteps[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    int32_t around[8];
    for (int dir = 0; dir < 8; ++dir)
        around[dir] = flood.Cost(p + kSteps[dir]);
    int count = 0;
    for (int dir = 0; dir < 8; ++dir) {
        // A flooded cell lies in the grid.
        if (around[dir] == Pathfinding::kNoCost)
            continue;
        const int2 cell = p + kSteps[dir];
        if (walked.IsMarked(flood.Index(cell)))
            continue;
        if (dir % 2 == 1 &&
            (around[dir - 1] == Pathfinding::kNoCost || around[(dir + 1) % 8] == Pathfinding::kNoCost))
            continue;
        costs[count] = around[dir];
        out[count++] = {cell, dir};
        walked.Mark(flood.Index(cell));
    }
    return count;
}

// A slot per path cell for this thread, all -1: whoever sets slots sets them back to -1 when done.
std::vector<int32_t>& CellSlots() {
    static thread_local std::vector<int32_t> slots;
    const size_t cells = size_t(Pathfinding::s_gridSize.x) * size_t(Pathfinding::s_gridSize.y);
    if (slots.size() != cells)
        slots.assign(cells, -1);
    return slots;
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
    for (Pathfinding::MappedJob& flood : m_floodPool) {
        flood.DisposeCostMap();
        flood.DisposeQueue();
    }
    m_floodPool.clear();
    m_existsPathMap.Dispose();
    m_inBattle = false;
}

void PathfindingSystem::FreeCycle() {
    for (LinkRecord& record : m_mappedJobCacheList)
        m_floodPool.push_back(std::move(record.flood));
    m_mappedJobCacheList.clear();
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
    const StateType current = m_state;
    m_hasChanged = false;
    // Only the collect's expiries and the links record commands, and take a buffer when they do.
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    switch (current) {
        case StateType::WaitCollectTarget:
            CollectTargets(deltaTime, *ecbSystem);
            break;
        case StateType::WaitMapped:
            MapTargets();
            break;
        case StateType::LinkPath:
            LinkPaths(*ecbSystem);
            break;
        case StateType::GetPath:
            GetPaths(deltaTime);
            break;
    }
    if (!m_hasChanged)
        m_lastState = current;
}

void PathfindingSystem::CollectTargets(float deltaTime, Ecs::CommandBufferSystem& commands) {
    Ecs::Jobs& jobs = GetJobs();
    // A timer's step per collector, almost never more.
    std::atomic<bool> anyExpired{false};
    jobs.ForEachInRanges<PathCollector>("CollectorExpireJob", m_collectorQuery,
                                        jobs.RangePerWorker(m_collectorQuery.Count()),
                                        [&](PathCollector& collector) {
                                            collector.validTimer -= deltaTime;
                                            if (!(collector.validTimer > 0.0f))
                                                anyExpired.store(true, std::memory_order_relaxed);
                                        });
    // Until playback the query holds the same collectors, so those past their time are the ones that
    // just expired. Found again, in query order, in the rare cycle that has any, they leave the map and
    // go to the pool, and the other cycles keep no record per collector and take no command buffer.
    if (anyExpired.load(std::memory_order_relaxed)) {
        Ecs::CommandBuffer ecb = commands.CreateCommandBuffer();
        Dependency() = jobs.ForEach<PathCollector>(
            "RemoveExpiredPathJob", m_collectorQuery, Ecs::EntityJobMode::MainThread,
            [&](Entity e, int, const PathCollector& collector) {
                if (collector.validTimer > 0.0f)
                    return;
                ecb.AddComponent<Ecs::Disabled>(e);
                m_collectorRecycler.m_queue.Enqueue(e);
                m_existsPathMap.Remove(PathKey(collector.begin, collector.end));
            });
        commands.AddProducer(Dependency());
    }

    m_requests.resize(size_t(m_srcWriterQuery.Count()));
    const Area area = m_pathArea;
    const auto& exists = m_existsPathMap;
    jobs.ForEach<Ecs::Translation, PathInterpretState, PathfindingComp>(
        "CollectTargetJob", m_srcWriterQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity, int i, const Ecs::Translation& pos, const PathInterpretState& state,
            PathfindingComp& pathfinding) {
            m_requests[size_t(i)].asked = false;
            if (state.isDirection)
                return;
            area.GetCoordByPoint(pos.Value.xy(), pathfinding.begin);
            pathfinding.end = state.destCoord;
            if (exists.ContainsKey(PathKey(pathfinding.begin, pathfinding.end)))
                return;
            m_requests[size_t(i)] = {pathfinding.begin, pathfinding.end, true};
            pathfinding.pathExpiredTime = 0.0f;
        });
    ChangeState(StateType::WaitMapped);
}

void PathfindingSystem::GroupTargets() {
    // Blocks of requests tally their destinations in the order first asked, side by side; merged in
    // block order, the tallies give the same records, in the same order, as one pass would. One block
    // per worker: a block's tally costs little beside the claim of a range.
    const int block = GetJobs().RangePerWorker(int(m_requests.size()));
    const int blocks = (int(m_requests.size()) + block - 1) / block;
    if (int(m_blockTargets.size()) < blocks)
        m_blockTargets.resize(size_t(blocks));
    GetJobs().ParallelFor("CountTargetJob", blocks, 1, [&](int b) {
        std::vector<int32_t>& slots = CellSlots();  // by destination cell: its tally
        std::vector<TargetTally>& tallies = m_blockTargets[size_t(b)];
        tallies.clear();
        const size_t end = std::min(m_requests.size(), size_t(b + 1) * size_t(block));
        for (size_t i = size_t(b) * size_t(block); i < end; ++i) {
            const Request& request = m_requests[i];
            if (!request.asked)
                continue;
            assert(Pathfinding::InGrid(request.end) && "a destination lies in the path grid");
            int32_t& slot = slots[size_t(Pathfinding::CellIndex(request.end))];
            if (slot < 0) {
                slot = int32_t(tallies.size());
                tallies.push_back({request.end, 0});
            }
            ++tallies[size_t(slot)].count;
        }
        for (const TargetTally& tally : tallies)
            slots[size_t(Pathfinding::CellIndex(tally.target))] = -1;
    });
    std::vector<int32_t>& records = CellSlots();  // by destination cell: its record
    for (int b = 0; b < blocks; ++b)
        for (const TargetTally& tally : m_blockTargets[size_t(b)]) {
            int32_t& slot = records[size_t(Pathfinding::CellIndex(tally.target))];
            if (slot < 0) {
                slot = int32_t(m_mappedJobCacheList.size());
                LinkRecord& record = m_mappedJobCacheList.emplace_back();
                record.target = tally.target;
            }
            m_mappedJobCacheList[size_t(slot)].linkSrcCount += tally.count;
        }
    int first = 0;
    for (LinkRecord& record : m_mappedJobCacheList) {
        record.firstSource = first;
        first += record.linkSrcCount;
        records[size_t(Pathfinding::CellIndex(record.target))] = -1;
    }
    // Only grown: every slot of this cycle's range is written before it is read, and filling a range
    // again with defaults would be a serial pass over memory the workers wrote.
    if (m_sources.size() < size_t(first)) {
        m_sources.resize(size_t(first));
        m_sourceWalks.resize(size_t(first));
        m_walks.resize(size_t(first));
        m_walkPaths.resize(size_t(first));
    }
}

void PathfindingSystem::GroupSources(int r) {
    LinkRecord& record = m_mappedJobCacheList[size_t(r)];
    // The destination's start cells in the order asked, into its own range of m_sources.
    int filled = record.firstSource;
    for (const Request& request : m_requests)
        if (request.asked && request.end == record.target)
            m_sources[size_t(filled++)] = request.begin;
    assert(filled == record.firstSource + record.linkSrcCount && "the counts of GroupTargets hold");
    // A walk depends only on its start cell and its destination's flood, so the links of one pair
    // share one walk. The record's walks, never more than its sources, take the same range of m_walks.
    std::vector<int32_t>& startSlot = CellSlots();  // by start cell: its walk
    int walks = record.firstSource;
    for (int k = record.firstSource; k < filled; ++k) {
        const int2 start = m_sources[size_t(k)];
        // A start cell outside the grid is walked on its own.
        int32_t unshared = -1;
        int32_t& walk =
            Pathfinding::InGrid(start) ? startSlot[size_t(Pathfinding::CellIndex(start))] : unshared;
        if (walk < 0) {
            walk = walks;
            m_walks[size_t(walks++)] = {start, r, k};
        }
        m_sourceWalks[size_t(k)] = walk;
    }
    record.walkCount = walks - record.firstSource;
    for (int w = record.firstSource; w < walks; ++w)
        if (Pathfinding::InGrid(m_walks[size_t(w)].start))
            startSlot[size_t(Pathfinding::CellIndex(m_walks[size_t(w)].start))] = -1;
}

void PathfindingSystem::MapTargets() {
    GroupTargets();
    if (m_mappedJobCacheList.empty()) {
        ChangeState(StateType::GetPath);
        return;
    }
    for (LinkRecord& record : m_mappedJobCacheList) {
        // A flood made here may come from a hook, which runs on this thread only.
        if (m_floodPool.empty()) {
            record.flood = Pathfinding::MappedWithValidMap(record.target, Ecs::Allocator::Persistent);
        } else {
            record.flood = std::move(m_floodPool.back());
            m_floodPool.pop_back();
            record.retarget = Pathfinding::CanRemapInPlace(record.flood);
            if (record.retarget)
                record.flood.UseValidMap();
            else
                Pathfinding::Remap(record.flood, record.target);
        }
        const int count = record.linkSrcCount;
        // ⌈n / 5⌉ in floats, at least 1000, at most n.
        const int fifth = int(std::ceil(float(count) / float(LINK_PATH_BATCH_COUNT)) + 0.001f);
        record.eachLinkCount = std::min(std::max(fifth, 1000), count);
    }
    // Two items per destination, side by side: its flood, then the grouping of its start cells, which
    // does not need the flood. A worker with no flood of its own takes the groupings of the others.
    Dependency() = GetJobs().ParallelFor("MappedJob", 2 * int(m_mappedJobCacheList.size()), 1, [&](int item) {
        const int r = item / 2;
        if (item % 2 == 1) {
            GroupSources(r);
            return;
        }
        LinkRecord& record = m_mappedJobCacheList[size_t(r)];
        if (record.retarget)
            record.flood.Retarget(record.target);
        record.flood.Execute();
    });
    ChangeState(StateType::LinkPath);
}

void PathfindingSystem::LinkPaths(Ecs::CommandBufferSystem& commands) {
    // One job links this frame's batch of every destination; each item writes only its own records.
    m_batches.clear();
    m_pooled.clear();
    int items = 0;
    for (size_t r = 0; r < m_mappedJobCacheList.size(); ++r) {
        LinkRecord& record = m_mappedJobCacheList[r];
        const int left = record.linkSrcCount - record.linkedCount;
        if (left <= 0)
            continue;
        LinkBatch batch;
        batch.record = int(r);
        batch.size = std::min(record.eachLinkCount, left);
        batch.startIndex = record.firstSource + record.linkedCount;
        batch.firstItem = items;
        batch.firstPooled = int(m_pooled.size());
        batch.pooledCount = m_collectorRecycler.AllocateBySize(batch.size, m_pooled);
        m_batches.push_back(batch);
        record.linkedCount += batch.size;
        items += batch.size;
    }
    if (items == 0) {
        ChangeState(StateType::GetPath);
        return;
    }
    Ecs::CommandBuffer ecb = commands.CreateCommandBuffer();
    // The walks first needed now, then the links, each item writing only its own path or records. A
    // destination's walks are in the order of their first sources, so a batch's new walks are one run.
    int walkItems = 0;
    for (LinkBatch& batch : m_batches) {
        const LinkRecord& record = m_mappedJobCacheList[size_t(batch.record)];
        const auto walks = m_walks.begin() + record.firstSource;
        const auto firstWalkFrom = [&](int source) {
            return int(std::lower_bound(walks, walks + record.walkCount, source,
                                        [](const Walk& w, int k) { return w.firstSource < k; }) -
                       m_walks.begin());
        };
        batch.firstWalk = firstWalkFrom(batch.startIndex);
        batch.firstWalkItem = walkItems;
        walkItems += firstWalkFrom(batch.startIndex + batch.size) - batch.firstWalk;
    }
    const int maxPollCount = m_pathArea.gridCount / 2;
    Dependency() = GetJobs().ParallelFor("LinkWalkJob", walkItems, 4, [&](int item) {
        static thread_local std::vector<int2> path;
        const LinkBatch& batch =
            *std::prev(std::upper_bound(m_batches.begin(), m_batches.end(), item,
                                        [](int at, const LinkBatch& b) { return at < b.firstWalkItem; }));
        const int w = batch.firstWalk + item - batch.firstWalkItem;
        const Walk& walk = m_walks[size_t(w)];
        const LinkRecord& record = m_mappedJobCacheList[size_t(walk.record)];
        StartLink(walk.start, record.target, record.flood, maxPollCount, path);
        std::vector<PathCollectorPointBuffer>& points = m_walkPaths[size_t(w)];
        points.resize(path.size());
        for (size_t k = 0; k < path.size(); ++k)
            points[k].point = path[k];
    });
    // Collectors first, then recorders: creations of one archetype in a row share the buffer's
    // archetype entry. The recorders' keys follow every collector's, so playback makes all collectors
    // before any recorder and the collectors' rows stay side by side once the recorders are gone, which
    // keeps the collector query one long run.
    const int recorderKeys =
        m_mappedJobCacheList.back().firstSource + m_mappedJobCacheList.back().linkSrcCount;
    auto ecbWriter = ecb.AsParallelWriter();
    auto batchOf = [&](int item) -> const LinkBatch& {
        return *std::prev(std::upper_bound(m_batches.begin(), m_batches.end(), item,
                                           [](int at, const LinkBatch& b) { return at < b.firstItem; }));
    };
    std::vector<Entity>& collectors = m_linkCollectors;
    if (collectors.size() < size_t(items))
        collectors.resize(size_t(items));
    // A few links run on the calling thread: their job would cost more to start and end than they do.
    const int linkBatch = items < kFewLinks ? items : 8;
    Dependency() = GetJobs().ParallelFor("LinkPathJob", items, linkBatch, [&](int item) {
        const LinkBatch& batch = batchOf(item);
        const LinkRecord& record = m_mappedJobCacheList[size_t(batch.record)];
        const int i = item - batch.firstItem;
        const int key = batch.startIndex + i;
        auto& writer = ecbWriter;
        Entity collector;
        if (i < batch.pooledCount) {
            collector = m_pooled[size_t(batch.firstPooled + i)];
            writer.RemoveComponent<Ecs::Disabled>(key, collector);
        } else {
            collector = writer.CreateEntity(key, m_collectorArchetype);
        }
        writer.SetComponent(key, collector,
                            PathCollector{kCollectorValidTime, m_sources[size_t(key)], record.target});
        writer.SetBuffer(
            key, collector,
            std::span<const PathCollectorPointBuffer>(m_walkPaths[size_t(m_sourceWalks[size_t(key)])]));
        collectors[size_t(item)] = collector;
    });
    Dependency() = GetJobs().ParallelFor("LinkRecordJob", items, linkBatch, [&](int item) {
        const LinkBatch& batch = batchOf(item);
        const LinkRecord& record = m_mappedJobCacheList[size_t(batch.record)];
        const int source = batch.startIndex + item - batch.firstItem;
        const int key = recorderKeys + source;
        auto& writer = ecbWriter;
        const Entity recorder = writer.CreateEntity(key, m_recorderArchetype);
        writer.SetComponent(
            key, recorder,
            PathCollectRecorder{PathKey(m_sources[size_t(source)], record.target), collectors[size_t(item)]});
    });
    commands.AddProducer(Dependency());
    if (m_lastState != StateType::LinkPath)
        ChangeState(StateType::LinkPath);
}

void PathfindingSystem::GetPaths(float deltaTime) {
    for (LinkRecord& record : m_mappedJobCacheList)
        m_floodPool.push_back(std::move(record.flood));
    m_mappedJobCacheList.clear();
    const auto& exists = m_existsPathMap;
    const auto collectorPoints = GetEntityManager().GetBufferLookup<PathCollectorPointBuffer>(true);
    const auto moverPoints = GetEntityManager().GetBufferLookup<PathPointBuffer>();
    // The map was last written on the calling thread, so each search on a worker misses. A mover that
    // asked in this cycle copies its path: kAhead places on, the home slot of the key its request
    // holds is fetched now. The collect's query holds a battle's movers in this order; where it does
    // not, a fetch is merely of no use.
    constexpr size_t kAhead = 16;
    GetJobs().ForEach<PathfindingComp, PathInterpretState>(
        "GetPathJob", m_getPathQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity e, int i, PathfindingComp& pathfinding, PathInterpretState& state) {
            if (size_t(i) + kAhead < m_requests.size()) {
                const Request& ahead = m_requests[size_t(i) + kAhead];
                if (ahead.asked)
                    exists.Prefetch(PathKey(ahead.begin, ahead.end));
            }
            if (state.isDirection)
                return;
            pathfinding.pathExpiredTime -= deltaTime;
            Entity collector;
            Ecs::DynamicBuffer<PathCollectorPointBuffer> points;
            if (pathfinding.pathExpiredTime > 0.0f ||
                !exists.TryGetValue(PathKey(pathfinding.begin, pathfinding.end), collector) ||
                !collectorPoints.TryGetBuffer(collector, points))
                return;
            moverPoints[e].Reinterpret<PathCollectorPointBuffer>().CopyFrom(points.AsSpan());
            state.hasPath = true;
            pathfinding.pathIndex = 0;
            pathfinding.pathExpiredTime = kPathExpiredTime;
        });
    ChangeState(StateType::WaitCollectTarget);
}

void PathfindingSystem::AddRecordedPaths(Ecs::CommandBuffer ecb) {
    CollectRecordedPaths(ecb);
    AddCollectedPaths([] { return false; });
}

int PathfindingSystem::CollectRecordedPaths(Ecs::CommandBuffer ecb) {
    m_addedPaths = 0;
    if (!m_existsPathMap.IsCreated()) {
        m_recordedPaths.clear();
        return 0;
    }
    if (float(m_existsPathMap.Count()) > 0.8f * float(m_existsPathMap.Capacity()))
        m_existsPathMap.SetCapacity(m_existsPathMap.Capacity() * 2);
    // Room for every recorder of this frame before any is added.
    const int recorders = m_recorderQuery.Count();
    if (m_existsPathMap.Count() + recorders > m_existsPathMap.Capacity())
        m_existsPathMap.SetCapacity(m_existsPathMap.Count() + recorders);
    // Beside the destruction, each recorder's record into a flat array; then the adds on this thread in
    // query order (the first recorder of a key wins), with the array and each add's slot of the cold map
    // fetched well ahead.
    m_recordedPaths.resize(size_t(recorders));
    auto ecbWriter = ecb.AsParallelWriter();
    GetJobs().ForEach<PathCollectRecorder>("PathRecorderJob", m_recorderQuery, Ecs::EntityJobMode::Parallel,
                                           [&](Entity e, int i, const PathCollectRecorder& recorder) {
                                               m_recordedPaths[size_t(i)] = recorder;
                                               ecbWriter.DestroyEntity(i, e);
                                           });
    return recorders;
}

bool PathfindingSystem::AddCollectedPaths(Ecs::FunctionRef<bool()> enough) {
    constexpr size_t kAhead = 32;
    // How many adds between two looks at `enough`.
    constexpr size_t kStint = 32;
    const size_t count = m_recordedPaths.size();
    size_t i = m_addedPaths;
    for (; i < count; ++i) {
        if ((i - m_addedPaths) % kStint == kStint - 1 && enough())
            break;
        if (i + 2 * kAhead < count)
            __builtin_prefetch(&m_recordedPaths[i + 2 * kAhead]);
        if (i + kAhead < count)
            m_existsPathMap.Prefetch(m_recordedPaths[i + kAhead].path);
        m_existsPathMap.TryAdd(m_recordedPaths[i].path, m_recordedPaths[i].collector);
    }
    m_addedPaths = i;
    return i == count;
}

void PathfindingSystem::StartLink(int2 start, int2 destination, const Pathfinding::MappedJob& flood,
                                  int maxPollCount, std::vector<int2>& path) {
    path.clear();
    if (start == destination) {
        path.push_back(destination);
        return;
    }
    const FloodCosts costs{flood.m_costMap.begin(), Pathfinding::s_gridSize};
    // The cells walked so far, as bits over the grid: on the stack for ordinary battlefields.
    TestedUnits walked(costs.size.x * costs.size.y);
    NeighborData neighbors[8];
    int32_t neighborCosts[8];
    int2 p = start;
    int32_t previousCost = -1;
    int previousDir = -1;
    for (int step = 1; step < maxPollCount; ++step) {
        if (std::abs(p.x - destination.x) <= 1 && std::abs(p.y - destination.y) <= 1) {
            path.push_back(destination);
            break;
        }
        const int count = CollectNeighbors(p, costs, walked, neighbors, neighborCosts);
        if (count == 0)
            break;
        const bool alongColumns = std::abs(p.y - destination.y) < std::abs(p.x - destination.x);
        int chosen = 0;
        for (int n = 1; n < count; ++n) {
            const int32_t cost = neighborCosts[n];
            const int32_t best = neighborCosts[chosen];
            const int2 a = neighbors[n].coord;
            const int2 b = neighbors[chosen].coord;
            const bool nearer = alongColumns ? std::abs(a.x - destination.x) < std::abs(b.x - destination.x)
                                             : std::abs(a.y - destination.y) < std::abs(b.y - destination.y);
            if (cost < best || (cost == best && nearer))
                chosen = n;
        }
        const int32_t chosenCost = neighborCosts[chosen];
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
    // Straightening in place: path[0, kept] is final, path[candidate] is dropped when the line from
    // the last kept cell to the next one is clear.
    if (path.size() > 2) {
        size_t kept = 0;
        size_t candidate = 1;
        for (size_t next = 2; next < path.size(); ++next) {
            if (CheckObstacle(path[kept], path[next]))
                path[++kept] = path[candidate];
            candidate = next;
        }
        path[++kept] = path[candidate];
        path.resize(kept + 1);
    }
    if (path.size() > 1 && !CheckObstacle(start, path[1]))
        path.erase(path.begin());
}

bool PathfindingSystem::CheckObstacle(int2 a, int2 b) {
    const int32_t dx = b.x - a.x;
    const int32_t dy = b.y - a.y;
    const int sx = Sign(dx);
    const int sy = Sign(dy);
    // Every cell tested below lies within one cell of the two cells' block (the last step may overshoot
    // b by half a cell), so a block without obstacles answers at once.
    if (!Pathfinding::AnyObstacleIn(int2(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1),
                                    int2(std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1)))
        return false;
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
