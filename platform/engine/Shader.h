#pragma once

#include "platform/engine/BinaryAsset.h"

namespace Engine {

// The bytes of a shader (".shader").
class Shader final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

}  // namespace Engine
