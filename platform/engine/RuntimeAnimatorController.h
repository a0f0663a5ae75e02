#pragma once

#include "platform/engine/BinaryAsset.h"

namespace Engine {

// The bytes of an animator controller (".controller").
class RuntimeAnimatorController final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

}  // namespace Engine
