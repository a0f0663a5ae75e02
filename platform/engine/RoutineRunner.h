#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Routine.h"

namespace Engine {

class Time;

// The runner's record of one started routine; it owns the coroutine frame.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    enum class Wait { None, NextFrame, EndOfFrame, Seconds, Routine };

    RoutineRunner* runner = nullptr;
    const void* owner = nullptr;
    Routine::Handle handle;
    Wait wait = Wait::None;
    int waitFrame = 0;
    uint64_t waitSequence = 0;
    double resumeAt = 0.0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    std::vector<std::weak_ptr<RoutineState>> waiters;
};

// Runs the started routines of one application, in start order, at the two points of the frame
// where they may resume.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine up to its first wait; `owner` identifies the component it belongs to.
    RoutineHandle Start(Routine routine, const void* owner);
    // Stops a routine of `owner`; handles of other owners and ended routines are ignored.
    void Stop(const RoutineHandle& handle, const void* owner);
    void StopAll(const void* owner);

    // The frame's routine pass: next-frame and timed waits that are due.
    void RunFramePass();
    void RunEndOfFramePass();
    size_t Count() const { return m_routines.size(); }

private:
    friend struct WaitForNextFrame;
    friend struct WaitForEndOfFrame;
    friend struct WaitForSeconds;
    friend class RoutineHandle;

    int CurrentFrame() const;
    double CurrentTime() const;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);

    const Time& m_time;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    uint64_t m_endOfFrameSequence = 0;
};

}  // namespace Engine
