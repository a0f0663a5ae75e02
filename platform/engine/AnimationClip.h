#pragma once

#include "platform/engine/BinaryAsset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of an animation clip (".anim").
class AnimationClip final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

TAVRIX_NATIVE_CLASS(AnimationClip, "Engine.AnimationClip", BinaryAsset);

}  // namespace Engine
