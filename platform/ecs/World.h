#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineSystems.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/NativeContainer.h"
#include "platform/ecs/System.h"
#include "platform/ecs/TransformUpdateSystem.h"

namespace Ecs {

// One entity world: its entities, its jobs and its systems. It is made with the engine's phases and
// anchors (SimulationGroup with BeginSimulationCommandBufferSystem, FixedStepGroup,
// TransformUpdateSystem, LateSimulationGroup and EndSimulationCommandBufferSystem; PresentationGroup
// with EngineRenderingSystem); game systems are added with CreateSystem and placed in their groups
// the next time the world sorts. Main thread only.
class World {
public:
    explicit World(std::string name,
                   std::unique_ptr<JobExecutor> executor = std::make_unique<InlineExecutor>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::string& Name() const { return m_name; }
    EntityManager& GetEntityManager() { return m_entities; }
    Jobs& GetJobs() { return m_jobs; }
    const TimeData& GetTime() const { return m_time; }

    // Creates the system and runs its OnCreate; one system per class.
    template <class S>
    S& CreateSystem();
    template <class S>
    S* GetExistingSystem() const;
    // Every system in creation order, groups and anchors included.
    std::span<System* const> Systems() const { return m_order; }

    // Puts the systems created since the last sort into their groups and sorts every group; Update
    // does it when needed.
    void SortSystems();
    // One frame: the simulation phase, then the presentation phase. Debug builds then warn of each Temp
    // container made since the simulation phase began and still alive.
    void Update(float deltaTime);
    // The two phases on their own, for a frame driver that runs them apart; time is set by the first.
    void UpdateSimulation(float deltaTime);
    void UpdatePresentation();
    // Called with each system about to update, in frame order.
    void SetUpdateTrace(std::function<void(const System&)> trace) { m_trace = std::move(trace); }

    void CompleteAllJobs() const { m_jobs.CompleteAll(); }
    // OnDestroy of every system, in reverse creation order, once; the destructor runs it if needed.
    // Debug builds then warn of each Persistent container made in the world's life and still alive.
    void Dispose();

private:
    friend class SystemGroup;

    void Adopt(std::unique_ptr<System> system, SystemKey key, std::string_view name, Placement placement);
    void UpdateSystem(System& system);

    // Containers are not tied to a world: each one is checked against the frame or the life it was
    // made in.
    NativeLeakCheck m_lifeLeaks;
    NativeLeakCheck m_frameLeaks;
    std::string m_name;
    EntityManager m_entities;
    Jobs m_jobs;
    TimeData m_time;
    std::vector<std::unique_ptr<System>> m_systems;
    std::vector<System*> m_order;
    std::unordered_map<SystemKey, System*> m_byKey;
    std::vector<System*> m_unplaced;
    std::function<void(const System&)> m_trace;
    JobHandle m_lastDependency;
    bool m_disposed = false;
};

template <class S>
S& World::CreateSystem() {
    static_assert(std::is_base_of_v<System, S>);
    assert(!m_disposed && "CreateSystem on a disposed world");
    assert(!m_byKey.contains(KeyOf<S>()) && "a world holds one system per class");
    auto system = std::make_unique<S>();
    S& created = *system;
    Adopt(std::move(system), KeyOf<S>(), ShortTypeName<S>(), S::Place());
    return created;
}

template <class S>
S* World::GetExistingSystem() const {
    const auto it = m_byKey.find(KeyOf<S>());
    return it == m_byKey.end() ? nullptr : static_cast<S*>(it->second);
}

}  // namespace Ecs
