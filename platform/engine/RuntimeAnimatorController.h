#pragma once

#include "platform/engine/BinaryAsset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of an animator controller (".controller").
class RuntimeAnimatorController final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

TAVRIX_NATIVE_CLASS(RuntimeAnimatorController, "Engine.RuntimeAnimatorController", BinaryAsset);

}  // namespace Engine
