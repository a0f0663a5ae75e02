#pragma once

#include "platform/runtime/NativeType.h"

namespace Engine {

// The stencil test's compare functions and operations, with the rendering interface's values.
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};
enum class StencilOp {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    IncrementSaturate = 3,
    DecrementSaturate = 4,
    Invert = 5,
    IncrementWrap = 6,
    DecrementWrap = 7
};

TAVRIX_NATIVE_TYPE(CompareFunction, "Engine.Rendering.CompareFunction");
TAVRIX_NATIVE_TYPE(StencilOp, "Engine.Rendering.StencilOp");

}  // namespace Engine
