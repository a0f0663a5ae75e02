/*
 * Holds the progress, priority and done flag of an operation: a subclass feeds them through
 * SetProgress and Complete, and the owner polls.
 */
#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace Engine {

// An engine operation that finishes on a later frame; its owner polls it.
class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    // Virtual, so a subclass can decide completion by a rule of its own.
    virtual bool IsDone() const { return m_isDone; }
    // 0 to 1.
    virtual float Progress() const { return m_isDone ? 1.0f : m_progress; }
    int32_t Priority() const { return m_priority; }
    void SetPriority(int32_t value) { m_priority = value; }

protected:
    void SetProgress(float value) { m_progress = value; }
    // Nothing here resets the flag; Progress then reads 1 whatever SetProgress stored.
    void Complete() { m_isDone = true; }

private:
    float m_progress = 0.0f;
    int32_t m_priority = 0;
    bool m_isDone = false;
};

TAVRIX_NATIVE_CLASS(AsyncOperation, "Engine.AsyncOperation");

}  // namespace Engine
