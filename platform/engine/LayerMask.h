#pragma once

#include <string_view>

#include "platform/runtime/NativeType.h"

namespace Engine {

// The engine's built-in layers by name.
class LayerMask final {
public:
    // -1 for a name that is no layer.
    static int NameToLayer(std::string_view name);
};

TAVRIX_NATIVE_CLASS(LayerMask, "Engine.LayerMask");

}  // namespace Engine
