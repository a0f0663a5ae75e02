#pragma once

#include <vector>

#include "platform/ecs/System.h"

namespace Ecs {

// A system that updates its members once each, in its sorted order. An exception escaping a
// member's update is logged with the member's name and the next member runs.
class SystemGroup : public System {
public:
    void Add(System& member);
    void Remove(System& member);
    // Run-first members, then unbanded, then run-last; update-before and update-after constraints
    // order members within a band, and members without one keep the order they were added in.
    void SortMembers();
    const std::vector<System*>& Members() const { return m_members; }

protected:
    void OnUpdate() override;

private:
    std::vector<System*> m_members;
    // The members of the running update, kept so that a frame allocates nothing for them.
    std::vector<System*> m_updating;
};

}  // namespace Ecs
