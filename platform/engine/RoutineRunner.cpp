/*
 * Owns the coroutine frames of started routines and drives each from one wait to the next.
 * Resuming runs arbitrary routine code, which may start or stop routines, so the passes walk a
 * copy of the list and recheck each record's flags before touching it. A routine leaves by one
 * path, Finish, which destroys its frame and then resumes the routines that awaited it.
 */
#include "platform/engine/RoutineRunner.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Time.h"

namespace Engine {

RoutineRunner::RoutineRunner(const Time& time) : m_time(time) {}

RoutineRunner::~RoutineRunner() {
    // Frames are destroyed without resuming anyone: the owners are going away too.
    for (const auto& state : std::exchange(m_routines, {})) {
        state->finished = true;
        if (state->handle) {
            state->handle.destroy();
        }
    }
}

int RoutineRunner::CurrentFrame() const {
    return m_time.FrameCount();
}
double RoutineRunner::CurrentTime() const {
    return m_time.TimeSinceStart();
}

RoutineHandle RoutineRunner::Start(Routine routine, const void* owner) {
    if (!routine.m_handle) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->runner = this;
    state->owner = owner;
    // Ownership of the frame moves to the record; otherwise the Routine parameter would destroy it
    // on return.
    state->handle = std::exchange(routine.m_handle, {});
    state->handle.promise().state = state.get();
    m_routines.push_back(state);
    // The handle is made before the first run because a routine without waits ends inside Resume.
    // The caller then gets a handle that reports not running.
    RoutineHandle handle(state);
    Resume(state);
    return handle;
}

void RoutineRunner::Stop(const RoutineHandle& handle, const void* owner) {
    const auto state = handle.m_state.lock();
    if (state && state->runner == this && state->owner == owner) {
        Stop(state);
    }
}

void RoutineRunner::StopAll(const void* owner) {
    // Stopping a routine resumes its waiters, which may change the list. Routines they start
    // meanwhile are not in the copy and keep running.
    const auto snapshot = m_routines;
    for (const auto& state : snapshot) {
        if (state->owner == owner) {
            Stop(state);
        }
    }
}

void RoutineRunner::RunFramePass() {
    const int frame = CurrentFrame();
    const double now = CurrentTime();
    const auto snapshot = m_routines;
    for (const auto& state : snapshot) {
        // Resuming a coroutine that is already running is undefined behaviour, hence the running
        // test. The frame test leaves waits begun in this frame for a later one.
        if (state->finished || state->running || state->waitFrame >= frame) {
            continue;
        }
        if (state->wait == RoutineState::Wait::NextFrame ||
            (state->wait == RoutineState::Wait::Seconds && now >= state->resumeAt)) {
            Resume(state);
        }
    }
}

void RoutineRunner::RunEndOfFramePass() {
    // Fixed before anything resumes: if it is 5, a routine that waits again during this pass gets
    // 6 and stays for the next pass. Without it, a routine looping on this wait could be resumed
    // again by a nested pass.
    const uint64_t last = m_endOfFrameSequence;
    const auto snapshot = m_routines;
    for (const auto& state : snapshot) {
        if (!state->finished && !state->running && state->wait == RoutineState::Wait::EndOfFrame &&
            state->waitSequence <= last) {
            Resume(state);
        }
    }
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& state) {
    // Cleared before resuming, because the awaiter that suspends the routine next writes the new
    // wait.
    state->wait = RoutineState::Wait::None;
    state->running = true;
    state->handle.resume();
    state->running = false;
    // The coroutine is suspended again here, so its frame may be destroyed, which also carries out
    // a stop requested while it ran.
    if (state->handle.done() || state->stopRequested) {
        Finish(state);
    }
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) {
        return;
    }
    if (state->running) {
        // Its frame is on the stack: it ends at its next wait.
        state->stopRequested = true;
        return;
    }
    Finish(state);
}

// The argument must not refer to an element of m_routines, since the erase would change it
// underfoot; callers pass their own copy.
void RoutineRunner::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) {
        return;
    }
    state->finished = true;
    std::erase(m_routines, state);
    std::exchange(state->handle, {}).destroy();
    // Waiters run at once, nested in this call and in the order they began to wait. Those that
    // have ended or wait for something else are passed over.
    for (const auto& weak : std::exchange(state->waiters, {})) {
        const auto waiter = weak.lock();
        if (waiter && !waiter->finished && waiter->wait == RoutineState::Wait::Routine) {
            Resume(waiter);
        }
    }
}

}  // namespace Engine
