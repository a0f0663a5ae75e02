/*
 * Owns the systems and drives them through a frame. Adopting a system only queues it for its
 * group; the next update places and sorts what is queued, then runs the simulation group or the
 * presentation group through UpdateSystem, which hands the job dependency from one system to the
 * next. Disposal finishes the jobs first, then tears the systems down.
 */
#include "platform/ecs/World.h"

#include <exception>
#include <utility>

#include "platform/engine/Log.h"

namespace Ecs {

World::World(std::string name, std::unique_ptr<JobExecutor> executor)
    : m_name(std::move(name)),
      m_entities(EntityManager::Create()),
      m_jobs(m_entities.Store(), std::move(executor)) {
    // Creation order counts: systems are added to their groups in it, which decides between
    // members without a constraint, and they are destroyed in reverse.
    CreateSystem<SimulationGroup>();
    CreateSystem<PresentationGroup>();
    CreateSystem<BeginSimulationCommandBufferSystem>();
    CreateSystem<FixedStepGroup>();
    CreateSystem<TransformUpdateSystem>();
    CreateSystem<LateSimulationGroup>();
    CreateSystem<EndSimulationCommandBufferSystem>();
    CreateSystem<EngineRenderingSystem>();
}

World::~World() {
    Dispose();
}

// OnCreate comes last, so that it finds the world, name and placement set and the system
// registered.
void World::Adopt(std::unique_ptr<System> system, SystemKey key, std::string_view name, Placement placement) {
    system->m_world = this;
    system->m_key = key;
    system->m_name = name;
    system->m_placement = std::move(placement);
    System& adopted = *system;
    m_systems.push_back(std::move(system));
    m_order.push_back(&adopted);
    m_byKey.emplace(key, &adopted);
    m_unplaced.push_back(&adopted);
    adopted.OnCreate();
}

void World::SortSystems() {
    if (m_unplaced.empty())
        return;
    // Empties the queue, so a system whose group is missing is reported once, not every frame.
    // Waiting until now also lets a group be created after its members.
    for (System* system : std::exchange(m_unplaced, {})) {
        const SystemKey group = system->GetPlacement().group;
        // No group means nothing to join; the update methods fetch the two top groups directly.
        if (!group)
            continue;
        const auto it = m_byKey.find(group);
        auto* parent = it == m_byKey.end() ? nullptr : dynamic_cast<SystemGroup*>(it->second);
        if (!parent) {
            Engine::Debug::LogError(std::string(system->Name()) + ": its group is not in world " + m_name +
                                    "; it will not update");
            continue;
        }
        parent->Add(*system);
    }
    for (System* system : m_order)
        if (auto* group = dynamic_cast<SystemGroup*>(system))
            group->SortMembers();
}

void World::Update(float deltaTime) {
    UpdateSimulation(deltaTime);
    UpdatePresentation();
}

void World::UpdateSimulation(float deltaTime) {
    assert(!m_disposed && "update of a disposed world");
    m_frameLeaks.Restart();
    SortSystems();
    m_time.deltaTime = deltaTime;
    m_time.elapsedTime += double(deltaTime);
    UpdateSystem(*GetExistingSystem<SimulationGroup>());
}

void World::UpdatePresentation() {
    assert(!m_disposed && "update of a disposed world");
    SortSystems();
    UpdateSystem(*GetExistingSystem<PresentationGroup>());
    m_frameLeaks.Report(Allocator::Temp, "the end of the frame", m_name);
    // A driver that only presents does not report a container twice.
    m_frameLeaks.Restart();
}

void World::UpdateSystem(System& system) {
    if (!system.Enabled() || !system.ShouldUpdate())
        return;
    if (m_trace)
        m_trace(system);
    // Put back at the end, so an update nested in another leaves the outer system's name in place.
    const std::string_view outer = m_jobs.RunningSystem();
    m_jobs.SetRunningSystem(system.Name());
    system.Dependency() = m_lastDependency;
    try {
        system.OnUpdate();
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string(system.Name()) + ": " + error.what());
    }
    // Taken after a caught exception too, so jobs recorded before the throw stay in the chain.
    m_lastDependency = system.Dependency();
    m_jobs.SetRunningSystem(outer);
}

void World::Dispose() {
    if (m_disposed)
        return;
    // Set first, so the destructor does nothing after an explicit Dispose.
    m_disposed = true;
    // Jobs may still use what OnDestroy releases.
    m_jobs.CompleteAll();
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        try {
            (*it)->OnDestroy();
        } catch (const std::exception& error) {
            Engine::Debug::LogError(std::string((*it)->Name()) + ": " + error.what());
        }
    }
    // Reported last, so containers that OnDestroy frees do not count as leaks.
    m_lifeLeaks.Report(Allocator::Persistent, "the disposal", m_name);
}

}  // namespace Ecs
