#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/Placement.h"
#include "platform/ecs/Query.h"

namespace Ecs {

class Jobs;
class World;

struct TimeData {
    float deltaTime = 0.0f;
    double elapsedTime = 0.0;
};

// A unit of per-frame work in a world. Created once by World::CreateSystem (OnCreate runs then),
// updated by its group each frame while the update rule allows, destroyed with the world (OnDestroy,
// in reverse creation order). Placement comes from the class's static Place().
class System {
public:
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    static Placement Place() { return Placement::Root(); }

    std::string_view Name() const { return m_name; }
    SystemKey Key() const { return m_key; }
    const Placement& GetPlacement() const { return m_placement; }
    World& GetWorld() const { return *m_world; }
    EntityManager& GetEntityManager() const;
    Jobs& GetJobs() const;
    const TimeData& GetTime() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // The jobs of the systems before this one; what this system schedules is chained after it.
    JobHandle& Dependency() { return m_dependency; }

    // The update rule: always-update systems and systems without queries update every frame, the
    // others only while one of their declared queries matches an entity.
    bool ShouldUpdate() const;

protected:
    System() = default;

    virtual void OnCreate() {}
    virtual void OnUpdate() {}
    virtual void OnDestroy() {}

    // Queries the update rule counts; every query this system's jobs iterate must be declared.
    Query& DeclareQuery(const QueryDesc& desc);
    Query& DeclareQuery(std::initializer_list<QueryDesc> unionOf);

private:
    friend class World;

    World* m_world = nullptr;
    std::string_view m_name;
    SystemKey m_key = nullptr;
    Placement m_placement;
    bool m_enabled = true;
    JobHandle m_dependency;
    std::vector<std::unique_ptr<Query>> m_queries;
};

}  // namespace Ecs
