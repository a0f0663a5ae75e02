/*
 * Holds a group's members, orders them and updates them in that order. SortMembers turns each
 * member's placement into a band rank and before/after edges, then replaces the list with a
 * topological order in which ties go to the member added first. Add only appends, so a new member
 * takes its constrained place at the next SortMembers call. OnUpdate passes the members to the
 * world one by one.
 */
#include "platform/ecs/SystemGroup.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/ecs/World.h"
#include "platform/engine/Log.h"

namespace Ecs {

void SystemGroup::Add(System& member) {
    assert(std::find(m_members.begin(), m_members.end(), &member) == m_members.end());
    m_members.push_back(&member);
}

void SystemGroup::Remove(System& member) {
    std::erase(m_members, &member);
}

void SystemGroup::SortMembers() {
    const size_t count = m_members.size();
    // Constraints naming a class outside this group yield -1 and are dropped without a message.
    auto indexOf = [&](SystemKey key) -> int {
        for (size_t i = 0; i < count; ++i)
            if (m_members[i]->Key() == key)
                return int(i);
        return -1;
    };
    auto rank = [&](size_t i) {
        return int(m_members[i]->GetPlacement().band == Band::First  ? 0
                   : m_members[i]->GetPlacement().band == Band::None ? 1
                                                                     : 2);
    };
    // Edges between members: from -> to means `from` updates first.
    std::vector<std::vector<size_t>> next(count);
    std::vector<int> incoming(count, 0);
    auto link = [&](size_t from, size_t to) {
        if (rank(from) > rank(to)) {
            Engine::Debug::LogWarning(std::string(Name()) + ": " + std::string(m_members[from]->Name()) +
                                      " cannot update before " + std::string(m_members[to]->Name()) +
                                      " across their bands; the bands win");
            return;
        }
        if (rank(from) < rank(to))
            return;  // the bands already order them
        // A Before B together with B After A records the edge twice; incoming reaches 2 and
        // placing A lowers it twice, so the count still balances.
        next[from].push_back(to);
        ++incoming[to];
    };
    for (size_t i = 0; i < count; ++i) {
        const Placement& placement = m_members[i]->GetPlacement();
        for (SystemKey key : placement.before)
            if (const int j = indexOf(key); j >= 0)
                link(i, size_t(j));
        for (SystemKey key : placement.after)
            if (const int j = indexOf(key); j >= 0)
                link(size_t(j), i);
    }
    // Per band, repeatedly take the earliest-added member whose predecessors are placed.
    std::vector<System*> sorted;
    std::vector<bool> placed(count, false);
    for (int band = 0; band < 3; ++band) {
        for (;;) {
            // The search restarts from the front after each placement: with A, B, C added in that
            // order and A after C, the result is B, C, A.
            size_t pick = count;
            for (size_t i = 0; i < count && pick == count; ++i)
                if (!placed[i] && rank(i) == band && incoming[i] == 0)
                    pick = i;
            if (pick == count)
                break;
            placed[pick] = true;
            sorted.push_back(m_members[pick]);
            for (size_t to : next[pick])
                --incoming[to];
        }
        // What is left sits on a cycle or waits for one. Edges join members of the same band only,
        // so the next band is unaffected.
        for (size_t i = 0; i < count; ++i) {
            if (!placed[i] && rank(i) == band) {
                Engine::Debug::LogError(std::string(Name()) + ": the update constraints of " +
                                        std::string(m_members[i]->Name()) + " form a cycle; kept in order");
                placed[i] = true;
                sorted.push_back(m_members[i]);
            }
        }
    }
    m_members = std::move(sorted);
}

void SystemGroup::OnUpdate() {
    // A member may be removed while the group runs; walk a copy. A group never updates inside itself.
    assert(m_updating.empty() && "a group updates inside itself");
    m_updating.assign(m_members.begin(), m_members.end());
    for (System* member : m_updating)
        GetWorld().UpdateSystem(*member);
    // Emptying the copy lets the assertion above pass on the next update.
    m_updating.clear();
}

}  // namespace Ecs
