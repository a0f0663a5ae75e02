#pragma once

#include "platform/engine/BinaryAsset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of a shader variant collection (".shadervariants").
class ShaderVariantCollection final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

TAVRIX_NATIVE_CLASS(ShaderVariantCollection, "Engine.ShaderVariantCollection", BinaryAsset);

}  // namespace Engine
