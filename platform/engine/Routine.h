#pragma once

#include <coroutine>
#include <memory>

namespace Engine {

class RoutineRunner;
struct RoutineState;

// A routine that continues across frames: a coroutine that returns Routine and suspends with
// `co_await WaitForNextFrame{}`, `WaitForEndOfFrame{}`, `WaitForSeconds{s}` or a RoutineHandle.
// It does nothing until started on a component (Behaviour::StartRoutine), which runs it at once up to
// its first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // set when the routine starts

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // A failure ends the routine and goes to the engine log.
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // False for a default-made routine and after it was handed to a runner.
    explicit operator bool() const noexcept { return static_cast<bool>(m_handle); }

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) : m_handle(handle) {}

    Handle m_handle;
};

// Resumes in the routine pass of the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes after the frame's last phase, before objects are destroyed; inside that pass, at the next frame's.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine pass of the first later frame by which `seconds` of scaled time have passed.
struct WaitForSeconds {
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// A started routine. Awaiting it waits until it ends, by finishing or by being stopped; an ended
// routine is passed at once.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;

    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}

    std::weak_ptr<RoutineState> m_state;
};

}  // namespace Engine
