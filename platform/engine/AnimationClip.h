#pragma once

#include "platform/engine/BinaryAsset.h"

namespace Engine {

// The bytes of an animation clip (".anim").
class AnimationClip final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

}  // namespace Engine
