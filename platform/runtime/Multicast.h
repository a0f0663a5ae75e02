#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/runtime/Delegate.h"

// An event's ordered invocation list. The list is immutable and replaced on every change, so Invoke
// runs the handlers present when it began: handlers added during a call wait for the next one, and
// handlers removed during a call still run in it. Used from one thread at a time.
namespace Runtime {

template <class Signature>
class Multicast;

template <class R, class... Args>
class Multicast<R(Args...)> {
public:
    using Handler = Delegate<R(Args...)>;

    // Appends the handler; an empty handler changes nothing. The same handler may be added twice.
    void Add(Handler handler) {
        if (!handler) {
            return;
        }
        auto handlers = m_handlers ? std::make_shared<List>(*m_handlers) : std::make_shared<List>();
        handlers->push_back(std::move(handler));
        m_handlers = std::move(handlers);
    }

    // Removes the most recently added equal handler; false when there is none.
    bool Remove(const Handler& handler) {
        if (!m_handlers) {
            return false;
        }
        for (auto it = m_handlers->rbegin(); it != m_handlers->rend(); ++it) {
            if (*it == handler) {
                auto handlers = std::make_shared<List>(*m_handlers);
                handlers->erase(handlers->begin() + (m_handlers->rend() - it - 1));
                m_handlers = handlers->empty() ? nullptr : std::move(handlers);
                return true;
            }
        }
        return false;
    }

    // Whether an equal handler is in the list.
    bool Contains(const Handler& handler) const {
        return m_handlers && std::find(m_handlers->begin(), m_handlers->end(), handler) != m_handlers->end();
    }

    // Calls every handler in order and returns the last one's result; with no handlers it does
    // nothing and returns R's default. A handler's exception ends the call.
    R Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = m_handlers;
        if (!snapshot) {
            return R();
        }
        for (std::size_t i = 0; i + 1 < snapshot->size(); ++i) {
            (*snapshot)[i].Invoke(args...);
        }
        return snapshot->back().Invoke(args...);
    }

    bool IsEmpty() const noexcept { return m_handlers == nullptr; }
    std::size_t Count() const noexcept { return m_handlers ? m_handlers->size() : 0; }
    void Clear() noexcept { m_handlers = nullptr; }

    Multicast& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Multicast& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

private:
    using List = std::vector<Handler>;

    std::shared_ptr<const List> m_handlers;  // null when empty
};

}  // namespace Runtime
