#pragma once

#include <memory>
#include <unordered_map>

#include "foundation/IState.h"

namespace Utils {

// State machine over state ids U for an owner V. The states are registered once per (U, V) and
// shared by every machine of that pair; the machine only keeps its owner and its current state.
template <class U, class V>
class StateMgr {
public:
    using State = IState<U, V>;

    explicit StateMgr(V* target) : m_Target(target) {}
    virtual ~StateMgr() = default;

    static void Register(U id, std::shared_ptr<State> state) { m_StateMap[id] = std::move(state); }

    static bool FindState(U id, std::shared_ptr<State>& state) {
        const auto found = m_StateMap.find(id);
        if (found == m_StateMap.end()) {
            return false;
        }
        state = found->second;
        return true;
    }

    virtual void Process(V& target) {
        if (m_CurrStatus) {
            m_CurrStatus->Process(target);
        }
    }

    // Re-entering the current state is allowed: it exits and enters again.
    virtual bool ChangeState(U id) {
        if (!m_Target) {
            return false;
        }
        if (m_CurrStatus && !m_CurrStatus->CanExit(*m_Target)) {
            return false;
        }
        std::shared_ptr<State> next;
        if (!FindState(id, next) || !next || !next->CanEnter(*m_Target)) {
            return false;
        }
        if (m_CurrStatus) {
            m_CurrStatus->Exit(*m_Target);
        }
        m_CurrKey = id;
        m_CurrStatus = std::move(next);
        m_CurrStatus->Enter(*m_Target);
        return true;
    }

    U CurrStateKey() const { return m_CurrKey; }
    const std::shared_ptr<State>& CurrState() const { return m_CurrStatus; }

private:
    static inline std::unordered_map<U, std::shared_ptr<State>> m_StateMap;

    V* m_Target;
    U m_CurrKey{};
    std::shared_ptr<State> m_CurrStatus;
};

}  // namespace Utils
