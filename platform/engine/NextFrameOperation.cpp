/*
 * Compares the frame count at construction with the current one: an operation made in frame 10
 * reports done from frame 11.
 */
#include "platform/engine/NextFrameOperation.h"

#include "platform/engine/Application.h"

namespace Engine {

NextFrameOperation::NextFrameOperation() {
    if (const Application* application = Application::Current()) {
        m_startFrame = application->GetTime().FrameCount();
    } else {
        Complete();
    }
}

bool NextFrameOperation::IsDone() const {
    if (AsyncOperation::IsDone()) {
        return true;
    }
    // With the application gone no frame will follow, so the operation counts as done rather than
    // pending for ever.
    const Application* application = Application::Current();
    return !application || application->GetTime().FrameCount() > m_startFrame;
}

}  // namespace Engine
