#pragma once

#include <cassert>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Log.h"

namespace Ecs {

// Lifetime tag of a container: Temp lives for the frame, TempJob until the job using it completes,
// Persistent until its owner disposes of it.
enum class Allocator : uint8_t { None, Temp, TempJob, Persistent };

#ifndef NDEBUG
// Debug builds keep every live Temp and Persistent container, numbered in creation order from any
// thread, so that a world can name the ones its frame or its life left behind.
class NativeContainerRegistry {
public:
    static NativeContainerRegistry& Instance();

    // The number the next kept container gets.
    uint64_t Next() const;
    // The container's number, or 0 when its allocator is not kept.
    uint64_t Add(Allocator allocator, std::string_view kind);
    void Remove(uint64_t number);
    // One warning per live container of this allocator numbered `from` or later: "... still alive at
    // <moment> of world <world>".
    void Report(Allocator allocator, uint64_t from, std::string_view moment, std::string_view world) const;

private:
    struct Entry {
        Allocator allocator;
        std::string_view kind;
    };
    mutable std::mutex m_mutex;
    uint64_t m_next = 1;
    std::map<uint64_t, Entry> m_live;
};
#endif

// Reports the containers of one allocator made since it (re)started and still alive. Release builds
// keep nothing and report nothing.
class NativeLeakCheck {
public:
#ifndef NDEBUG
    NativeLeakCheck() : m_from(NativeContainerRegistry::Instance().Next()) {}
    void Restart() {
        m_from = NativeContainerRegistry::Instance().Next();
    }
    void Report(Allocator allocator, std::string_view moment, std::string_view world) const {
        NativeContainerRegistry::Instance().Report(allocator, m_from, moment, world);
    }

private:
    uint64_t m_from;
#else
    void Restart() {}
    void Report(Allocator, std::string_view, std::string_view) const {}
#endif
};

// The shared state behind a container handle. Copies of a handle share one state; disposing through any
// copy disposes it for all, and disposing twice, or a never-created handle, does nothing.
template <class Data>
class NativeStorage {
public:
    NativeStorage() = default;
    // `kind` names the container in warnings; it must outlive every container (a literal).
    template <class... Args>
    NativeStorage(std::string_view kind, Allocator allocator, Args&&... args)
        : m_state(std::make_shared<State>(kind, allocator)) {
        m_state->data.emplace(std::forward<Args>(args)...);
    }

    bool IsCreated() const { return m_state && m_state->data.has_value(); }
    void Dispose() {
        if (m_state)
            m_state->Release();
    }
    Allocator GetAllocator() const { return m_state ? m_state->allocator : Allocator::None; }

    Data& Get() const {
        assert(IsCreated() && "native container used before creation or after dispose");
        return *m_state->data;
    }
    // Parallel writers serialise on this; the owning thread's own calls do not take it.
    std::unique_lock<std::mutex> Lock() const { return std::unique_lock(m_state->mutex); }

private:
    struct State;

public:
    // The shared state as a parallel writer holds it: a raw pointer, which writes kept until the end
    // of a job carry (the job's caller keeps the container alive meanwhile).
    class Target {
    public:
        explicit Target(void* raw) : m_state(static_cast<State*>(raw)) {}
        void* Raw() const { return m_state; }
        Data& Get() const {
            assert(m_state->data.has_value() && "native container used after dispose");
            return *m_state->data;
        }
        // A write past capacity through a parallel writer is a programming error. Release builds keep
        // the element and warn once per container, so memory stays sound.
        void OverCapacity() const {
            assert(false && "parallel write past the container's capacity");
            if (!m_state->warned) {
                m_state->warned = true;
                Engine::Debug::LogWarning(std::string(m_state->kind) +
                                          ": write past capacity; the container grew");
            }
        }

    private:
        State* m_state;
    };
    Target AsTarget() const {
        assert(IsCreated() && "native container used before creation or after dispose");
        return Target(m_state.get());
    }

private:
    struct State {
        State(std::string_view k, Allocator a) : kind(k), allocator(a) {}
        ~State() { Release(); }

        void Release() {
            data.reset();
#ifndef NDEBUG
            if (number != 0)
                NativeContainerRegistry::Instance().Remove(std::exchange(number, 0));
#endif
        }

        std::string_view kind;
        Allocator allocator;
        std::optional<Data> data;
        std::mutex mutex;
        bool warned = false;
#ifndef NDEBUG
        uint64_t number = NativeContainerRegistry::Instance().Add(allocator, kind);
#endif
    };
    std::shared_ptr<State> m_state;
};

}  // namespace Ecs
