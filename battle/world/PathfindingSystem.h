#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/Pathfinding.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/FunctionRef.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/TypeSet.h"

class BuffUpdateSystem;
namespace Ecs {
class CommandBufferSystem;
}

// The path service. Movers' (start cell, destination cell) pairs are gathered, each destination is
// flooded once, paths are walked downhill from every start cell, straightened and kept on a shared
// collector for 10 s, and movers copy them. One step of a four-state cycle runs per frame, movers or
// not.
class PathfindingSystem final : public BattleSystem, public IListenerSystem {
public:
    enum class EPathfindingStateType : uint8_t {
        WaitCollectTarget = 0,
        WaitMapped = 1,
        LinkPath = 2,
        GetPath = 3
    };

    struct NeighborData {
        Ecs::Math::int2 coord;
        int32_t dir = 0;  // 0 = (0, +1), then clockwise in (column, row) offsets
    };

    static constexpr int LINK_PATH_BATCH_COUNT = 5;
    static constexpr float kCollectorValidTime = 10.0f;
    static constexpr float kPathExpiredTime = 0.25f;

    PathfindingSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<CoreSystemGroup>().After<BuffUpdateSystem>().AlwaysUpdate();
    }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    void OnResetGame() override;

    EPathfindingStateType State() const { return m_state; }
    // Live collectors by (start x, start y, destination x, destination y); absent outside a battle.
    Ecs::NativeHashMap<Ecs::Math::int4, Ecs::Entity>& ExistsPathMap() { return m_existsPathMap; }

    // The event hub's upkeep each frame in battle: grows the map to hold this frame's recorders, then
    // adds each recorder's (path → collector) unless the key is there (the first added wins) and
    // destroys the recorder through `ecb`.
    void AddRecordedPaths(Ecs::CommandBuffer ecb);
    // AddRecordedPaths in two steps: the recorders' job on the calling thread, giving how many there
    // are, then the adds in order, in stints that may run on any one thread at a time beside other work
    // that leaves the map alone; a stint ends when `enough` says so, and tells whether all are added.
    int CollectRecordedPaths(Ecs::CommandBuffer ecb);
    bool AddCollectedPaths(Ecs::FunctionRef<bool()> enough);

    // The path of `start` down the flood of `destination`, without the start cell (exposed for tests).
    static void StartLink(Ecs::Math::int2 start, Ecs::Math::int2 destination,
                          const Pathfinding::MappedJob& flood, int maxPollCount,
                          std::vector<Ecs::Math::int2>& path);
    // True when the line between cells crosses an obstacle cell.
    static bool CheckObstacle(Ecs::Math::int2 a, Ecs::Math::int2 b);

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    // One destination of the cycle: its flood and its start cells, linked in batches.
    struct LinkRecord {
        Pathfinding::MappedJob flood;
        Ecs::Math::int2 target;
        int firstSource = 0;  // into m_sources
        int linkSrcCount = 0;
        int eachLinkCount = 0;
        int linkedCount = 0;
        int walkCount = 0;      // its walks, from m_walks[firstSource] on
        bool retarget = false;  // its pooled flood is pointed at the target by the flood job
    };
    // The links of one destination in one frame: items [firstItem, firstItem + size) of the frame's
    // link job, reusing the pooled collectors [firstPooled, firstPooled + pooledCount); the walks they
    // need first are m_walks from firstWalk on, items from firstWalkItem on of the walk job.
    struct LinkBatch {
        int record = 0;
        int startIndex = 0;
        int size = 0;
        int firstItem = 0;
        int firstPooled = 0;
        int pooledCount = 0;
        int firstWalk = 0;
        int firstWalkItem = 0;
    };
    // What one mover (by query position) asked for in this cycle.
    struct Request {
        Ecs::Math::int2 begin;
        Ecs::Math::int2 end;
        bool asked = false;
    };
    // One distinct (start cell, destination) of the cycle: walked once, copied to each of its links.
    struct Walk {
        Ecs::Math::int2 start;
        int record = 0;
        int firstSource = 0;  // its first link, into m_sources
    };
    // How many requests of one block asked for one destination.
    struct TargetTally {
        Ecs::Math::int2 target;
        int count = 0;
    };
    static constexpr int kFewLinks = 32;

    void CollectTargets(float deltaTime, Ecs::CommandBufferSystem& commands);
    void MapTargets();
    // The cycle's destinations in the order first asked, with their start-cell counts.
    void GroupTargets();
    // One destination's start cells and the distinct walks among them, in its ranges of m_sources and
    // m_walks; runs in its flood's job item.
    void GroupSources(int record);
    void LinkPaths(Ecs::CommandBufferSystem& commands);
    void GetPaths(float deltaTime);
    void ChangeState(EPathfindingStateType next);
    void FreeCycle();

    EPathfindingStateType m_state = EPathfindingStateType::WaitCollectTarget;
    EPathfindingStateType m_lastState = EPathfindingStateType::WaitCollectTarget;
    bool m_hasChanged = false;
    Ecs::NativeHashMap<Ecs::Math::int4, Ecs::Entity> m_existsPathMap;
    std::vector<LinkRecord> m_mappedJobCacheList;
    // Floods of earlier cycles, kept with their memory for the next ones.
    std::vector<Pathfinding::MappedJob> m_floodPool;
    Area m_pathArea;
    // The cycle's working sets keep their memory from cycle to cycle.
    std::vector<Request> m_requests;  // by mover, rewritten whole by every collect: never cleared
    // By source, each cycle from 0 on: start cells grouped by destination, first asked first.
    std::vector<Ecs::Math::int2> m_sources;
    std::vector<int32_t> m_sourceWalks;  // by source: its walk
    std::vector<Walk> m_walks;           // by destination as m_sources, each in the order of first sources
    std::vector<std::vector<PathCollectorPointBuffer>> m_walkPaths;  // by walk; the lists keep memory
    std::vector<std::vector<TargetTally>> m_blockTargets;  // by block of requests, first asked first
    std::vector<LinkBatch> m_batches;
    std::vector<Ecs::Entity> m_pooled;
    std::vector<Ecs::Entity> m_linkCollectors;         // by item of this frame's links
    std::vector<PathCollectRecorder> m_recordedPaths;  // by query position, this frame's
    size_t m_addedPaths = 0;                           // how many of them are in the map
    Ecs::Query m_collectorQuery;
    Ecs::Query m_srcWriterQuery;
    Ecs::Query m_getPathQuery;
    Ecs::Query m_recorderQuery;
    Ecs::Archetype m_collectorArchetype;
    Ecs::Archetype m_recorderArchetype;
    SimpleEntityRecycler m_collectorRecycler;
    bool m_inBattle = false;
};
