/*
 * Runs delayed callbacks on a fixed set of channels: AddTask puts a task on a channel's list, and
 * OnUpdate takes the scaled frame time off each task, calls those whose time has run out and
 * erases them. Callbacks may add, remove or clear tasks, so the code that runs one finds its place
 * again by task id, not by an index or reference. A hotfix slot that is set replaces its method's
 * body, except in the constructor, where it runs afterwards.
 */
#include "foundation/TimerController.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Errors.h"

// Each channel counts its own ids, so an id means something only together with its channel. Clear
// does not restart the count. A time of zero or less fires at the next Update.
int TimerController::Timer::Add(float time, Callback callback, const void* notary) {
    const int id = m_finalId++;
    m_list.push_back({id, notary, std::move(callback), time});
    return id;
}

void TimerController::Timer::RemoveAt(std::size_t index, bool callback) {
    if (callback && m_list[index].m_callback) {
        const int id = m_list[index].m_id;
        // Copied out, because the callback may erase its own task or make the vector reallocate
        // while it runs.
        const Callback run = m_list[index].m_callback;
        run();
        // The callback may have changed the list; the task is found again by its id.
        const auto found =
            std::find_if(m_list.begin(), m_list.end(), [id](const Data& d) { return d.m_id == id; });
        if (found != m_list.end()) {
            m_list.erase(found);
        }
        return;
    }
    m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(index));
}

// An unknown id is ignored. The loop must end after RemoveAt, whose callback may have changed the
// list.
void TimerController::Timer::Remove(int id, bool callback) {
    for (std::size_t i = m_list.size(); i-- > 0;) {
        if (m_list[i].m_id == id) {
            RemoveAt(i, callback);
            return;
        }
    }
}

// Takes one task, the last one added for this owner. A null notary matches tasks added without an
// owner.
void TimerController::Timer::Remove(const void* notary, bool callback) {
    for (std::size_t i = m_list.size(); i-- > 0;) {
        if (m_list[i].m_notary == notary) {
            RemoveAt(i, callback);
            return;
        }
    }
}

void TimerController::Timer::Update(float deltaTime) {
    // Ids grow in list order, so after a callback the fired task, or the place it had, is found again
    // by id even when the callback added, removed or cleared tasks.
    for (std::size_t i = 0; i < m_list.size();) {
        Data& task = m_list[i];
        const float remaining = task.m_remaining - deltaTime;
        if (remaining > 0) {
            task.m_remaining = remaining;
            ++i;
            continue;
        }
        // The reference may dangle once the callback runs, so id and callback are copied first.
        const int id = task.m_id;
        if (task.m_callback) {
            const Callback run = task.m_callback;
            run();
        }
        // With ids 3, 4, 5, if the callback of 4 removes 3 and 4, the search lands on 5 at index 0
        // and the walk goes on there.
        const auto at = std::lower_bound(m_list.begin(), m_list.end(), id,
                                         [](const Data& d, int value) { return d.m_id < value; });
        i = static_cast<std::size_t>(at - m_list.begin());
        if (at != m_list.end() && at->m_id == id) {
            m_list.erase(at);
        }
    }
}

TimerController::TimerController() {
    m_speeds.fill(1.0f);
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

std::size_t TimerController::Index(int type) {
    if (type < 0 || type >= COUNT) {
        throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return static_cast<std::size_t>(type);
}

int TimerController::AddTask(int type, float time, Callback callback, const void* notary) {
    return m_timers[Index(type)].Add(time, std::move(callback), notary);
}

void TimerController::RemoveTask(int type, int id, bool callback) {
    m_timers[Index(type)].Remove(id, callback);
}

void TimerController::RemoveTask(int type, const void* notary, bool callback) {
    m_timers[Index(type)].Remove(notary, callback);
}

void TimerController::ClearTask() {
    if (hotfix_ClearTask_0) {
        return hotfix_ClearTask_0.Invoke<void>(this);
    }
    for (Timer& timer : m_timers) {
        timer.Clear();
    }
}

void TimerController::ClearTask(int type) {
    if (hotfix_ClearTask_1) {
        return hotfix_ClearTask_1.Invoke<void>(this, type);
    }
    m_timers[Index(type)].Clear();
}

void TimerController::SetSpeed(float speed) {
    if (hotfix_SetSpeed_0) {
        return hotfix_SetSpeed_0.Invoke<void>(this, speed);
    }
    // Negative speeds become 0, which stops the countdown.
    m_speeds.fill(std::max(0.0f, speed));
}

void TimerController::SetSpeed(int type, float speed) {
    if (hotfix_SetSpeed_1) {
        return hotfix_SetSpeed_1.Invoke<void>(this, type, speed);
    }
    m_speeds[Index(type)] = std::max(0.0f, speed);
}

void TimerController::ResetSpeed() {
    if (hotfix_ResetSpeed_0) {
        return hotfix_ResetSpeed_0.Invoke<void>(this);
    }
    m_speeds.fill(1.0f);
}

void TimerController::ResetSpeed(int type) {
    if (hotfix_ResetSpeed_1) {
        return hotfix_ResetSpeed_1.Invoke<void>(this, type);
    }
    m_speeds[Index(type)] = 1.0f;
}

void TimerController::OnUpdate(float deltaTime) {
    if (hotfix_OnUpdate) {
        return hotfix_OnUpdate.Invoke<void>(this, deltaTime);
    }
    // Each speed is read just before its channel runs, so a callback on channel 0 can still change
    // the pace of channel 1 in this frame.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        m_timers[i].Update(m_speeds[i] * deltaTime);
    }
}
