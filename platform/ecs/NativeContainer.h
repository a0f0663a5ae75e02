#pragma once

#include <cassert>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/engine/Log.h"

namespace Ecs {

// Lifetime tag of a container: Temp lives for the frame, TempJob until the job using it completes,
// Persistent until its owner disposes of it.
enum class Allocator : uint8_t { None, Temp, TempJob, Persistent };

// The shared state behind a container handle. Copies of a handle share one state; disposing through any
// copy disposes it for all, and disposing twice, or a never-created handle, does nothing.
template <class Data>
class NativeStorage {
public:
    NativeStorage() = default;
    template <class... Args>
    explicit NativeStorage(Allocator allocator, Args&&... args)
        : m_state(std::make_shared<State>(allocator)) {
        m_state->data.emplace(std::forward<Args>(args)...);
    }

    bool IsCreated() const { return m_state && m_state->data.has_value(); }
    void Dispose() {
        if (m_state)
            m_state->data.reset();
    }
    Allocator GetAllocator() const { return m_state ? m_state->allocator : Allocator::None; }

    Data& Get() const {
        assert(IsCreated() && "native container used before creation or after dispose");
        return *m_state->data;
    }
    // Parallel writers serialise on this; the owning thread's own calls do not take it.
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(m_state->mutex); }

    // A write past capacity through a parallel writer is a programming error. Release builds keep the
    // element and warn once per container, so memory stays sound.
    void OverCapacity(std::string_view container) const {
        assert(false && "parallel write past the container's capacity");
        if (!m_state->warned) {
            m_state->warned = true;
            Engine::Debug::LogWarning(std::string(container) + ": write past capacity; the container grew");
        }
    }

private:
    struct State {
        explicit State(Allocator a) : allocator(a) {}
        Allocator allocator;
        std::optional<Data> data;
        std::mutex mutex;
        bool warned = false;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace Ecs
