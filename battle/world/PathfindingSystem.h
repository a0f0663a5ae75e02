#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/Pathfinding.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/NativeHashSet.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/TypeSet.h"

class BuffUpdateSystem;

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
        int firstSource = 0;  // into the flattened start cells
        int linkSrcCount = 0;
        int eachLinkCount = 0;
        int linkedCount = 0;
    };

    void CollectTargets(float deltaTime, Ecs::CommandBuffer ecb);
    void MapTargets();
    void LinkPaths(Ecs::CommandBuffer ecb);
    void GetPaths(float deltaTime);
    void ChangeState(EPathfindingStateType next);
    void FreeCycle();

    EPathfindingStateType m_state = EPathfindingStateType::WaitCollectTarget;
    EPathfindingStateType m_lastState = EPathfindingStateType::WaitCollectTarget;
    bool m_hasChanged = false;
    Ecs::NativeHashSet<Ecs::Math::int2> m_findingMap;
    Ecs::NativeHashMap<Ecs::Math::int4, Ecs::Entity> m_existsPathMap;
    std::vector<LinkRecord> m_mappedJobCacheList;
    Area m_pathArea;
    Ecs::NativeMultiHashMap<Ecs::Math::int2, Ecs::Math::int2> m_srcMap;
    Ecs::NativeArray<Ecs::Math::int2> m_srcKeyArrCache;
    Ecs::NativeArray<Ecs::Math::int2> m_srcValueArrCache;
    Ecs::Query m_collectorQuery;
    Ecs::Query m_srcWriterQuery;
    Ecs::Query m_getPathQuery;
    Ecs::Query m_recorderQuery;
    Ecs::Archetype m_collectorArchetype;
    Ecs::Archetype m_recorderArchetype;
    SimpleEntityRecycler m_collectorRecycler;
    bool m_inBattle = false;
};
