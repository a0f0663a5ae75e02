#pragma once

#include "platform/engine/BinaryAsset.h"

namespace Engine {

// The bytes of a shader variant collection (".shadervariants").
class ShaderVariantCollection final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

}  // namespace Engine
