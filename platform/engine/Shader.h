#pragma once

#include "platform/engine/BinaryAsset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of a shader (".shader").
class Shader final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

TAVRIX_NATIVE_CLASS(Shader, "Engine.Shader", BinaryAsset);

}  // namespace Engine
