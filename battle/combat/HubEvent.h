#pragma once

#include <mutex>
#include <utility>

#include "platform/runtime/Multicast.h"

// One of the event hub's static callbacks. Subscribing and unsubscribing are safe from any thread;
// raising runs the handlers present when it began, in subscription order, and does nothing without
// handlers.
template <class Arg>
class HubEvent {
public:
    using Handler = Runtime::Delegate<void(Arg)>;

    void Add(Handler handler) {
        const std::lock_guard lock(m_mutex);
        m_handlers.Add(std::move(handler));
    }
    // Removes the most recently added equal handler.
    bool Remove(const Handler& handler) {
        const std::lock_guard lock(m_mutex);
        return m_handlers.Remove(handler);
    }
    bool IsEmpty() const {
        const std::lock_guard lock(m_mutex);
        return m_handlers.IsEmpty();
    }
    void Clear() {
        const std::lock_guard lock(m_mutex);
        m_handlers.Clear();
    }
    void Invoke(const Arg& arg) const {
        Runtime::Multicast<void(Arg)> snapshot;
        {
            const std::lock_guard lock(m_mutex);
            snapshot = m_handlers;
        }
        snapshot.Invoke(arg);
    }

private:
    mutable std::mutex m_mutex;
    Runtime::Multicast<void(Arg)> m_handlers;
};
