/*
 * Forwards a system's service accessors to its world, declares its queries and decides from them
 * whether it updates; the accessors dereference the world pointer, so they work only once it is
 * set.
 */
#include "platform/ecs/System.h"

#include <algorithm>

#include "platform/ecs/World.h"

namespace Ecs {

EntityManager& System::GetEntityManager() const {
    return m_world->GetEntityManager();
}

Jobs& System::GetJobs() const {
    return m_world->GetJobs();
}

const TimeData& System::GetTime() const {
    return m_world->GetTime();
}

bool System::ShouldUpdate() const {
    return m_placement.alwaysUpdate || m_queries.empty() ||
           std::any_of(m_queries.begin(), m_queries.end(),
                       [](const auto& query) { return !query->IsEmpty(); });
}

Query& System::DeclareQuery(const QueryDesc& desc) {
    // Each query has its own allocation, so references returned earlier stay valid when the vector
    // grows.
    m_queries.push_back(std::make_unique<Query>(GetEntityManager().CreateQuery(desc)));
    return *m_queries.back();
}

Query& System::DeclareQuery(std::initializer_list<QueryDesc> unionOf) {
    m_queries.push_back(std::make_unique<Query>(GetEntityManager().CreateQuery(unionOf)));
    return *m_queries.back();
}

}  // namespace Ecs
