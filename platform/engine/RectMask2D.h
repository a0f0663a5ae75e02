#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The UI toolkit's rectangular clipping mask; it clips nothing here, and its wake step is empty.
class RectMask2D : public Behaviour {
protected:
    void Awake() override {}
};

TAVRIX_NATIVE_CLASS(RectMask2D, "Engine.RectMask2D", Behaviour);

}  // namespace Engine
