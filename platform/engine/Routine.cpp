/*
 * Implements the suspending half of a routine: each awaiter records in the RoutineState what its
 * routine waits for, and the runner's passes read that record later to decide when to resume. The
 * awaiters reach the record through the promise, so its state pointer must be set before the
 * coroutine first runs.
 */
#include "platform/engine/Routine.h"

#include <exception>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/RoutineRunner.h"

namespace Engine {

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // The coroutine calls this inside its own catch handler, so a bare throw brings back the
        // current exception for sorting by type. Afterwards the coroutine goes to its final
        // suspend point and the runner finishes it like any ended routine.
        throw;
    } catch (const std::exception& error) {
        Debug::LogException(error);
    } catch (...) {
        Debug::LogError("A routine ended with an unknown failure.");
    }
}

// The source is left empty, so a coroutine frame has one owner and is destroyed once.
Routine::Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) {
        m_handle.destroy();
    }
}

void WaitForNextFrame::await_suspend(Routine::Handle handle) const {
    RoutineState& state = *handle.promise().state;
    state.wait = RoutineState::Wait::NextFrame;
    // The frame pass skips a wait stamped with the current frame: one begun in frame 10 resumes in
    // frame 11 at the earliest.
    state.waitFrame = state.runner->CurrentFrame();
}

void WaitForEndOfFrame::await_suspend(Routine::Handle handle) const {
    RoutineState& state = *handle.promise().state;
    state.wait = RoutineState::Wait::EndOfFrame;
    // The number tells waits made before an end-of-frame pass from those made during it.
    state.waitSequence = ++state.runner->m_endOfFrameSequence;
}

void WaitForSeconds::await_suspend(Routine::Handle handle) const {
    RoutineState& state = *handle.promise().state;
    state.wait = RoutineState::Wait::Seconds;
    state.waitFrame = state.runner->CurrentFrame();
    // At time 12.0 a wait of 0.5 is due from 12.5 on. The frame stamp still applies, so a wait of
    // 0 seconds also lasts until a later frame.
    state.resumeAt = state.runner->CurrentTime() + static_cast<double>(seconds);
}

bool RoutineHandle::IsRunning() const {
    const auto state = m_state.lock();
    return state && !state->finished;
}

bool RoutineHandle::await_suspend(Routine::Handle handle) const {
    const auto awaited = m_state.lock();
    if (!awaited || awaited->finished) {
        // Returning false continues the coroutine at once, without suspending it.
        return false;
    }
    RoutineState& state = *handle.promise().state;
    state.wait = RoutineState::Wait::Routine;
    // The weak reference lets a waiter be stopped and freed while it is still listed here.
    awaited->waiters.push_back(state.weak_from_this());
    return true;
}

}  // namespace Engine
