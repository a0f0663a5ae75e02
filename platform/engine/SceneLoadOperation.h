#pragma once

#include "platform/engine/AsyncOperation.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A background scene load. Its data is ready on the first frame after it was started (progress 0.9);
// the scene then becomes part of the world, in that frame or, while activation is held back, in the
// first frame after activation is allowed again, and only then is the operation done.
class SceneLoadOperation final : public AsyncOperation {
public:
    bool AllowSceneActivation() const { return m_allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowSceneActivation = allow; }

private:
    // The scene manager's driver, which alone advances it.
    friend struct SceneLoadDriver;

    void MarkDataReady() { SetProgress(0.9f); }
    void MarkDone() { Complete(); }

    bool m_allowSceneActivation = true;
};

TAVRIX_NATIVE_CLASS(SceneLoadOperation, "Engine.SceneLoadOperation", AsyncOperation);

}  // namespace Engine
