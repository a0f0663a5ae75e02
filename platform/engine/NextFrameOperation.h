#pragma once

#include "platform/engine/AsyncOperation.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// An operation whose work is done when it is made and that reports done from the next frame on, as
// the engine's own do (at once without a running application).
class NextFrameOperation : public AsyncOperation {
public:
    NextFrameOperation();

    bool IsDone() const override;
    float Progress() const override { return IsDone() ? 1.0f : 0.0f; }

private:
    int m_startFrame = 0;
};

TAVRIX_NATIVE_CLASS(NextFrameOperation, "Engine.NextFrameOperation", AsyncOperation);

}  // namespace Engine
