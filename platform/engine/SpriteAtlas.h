#pragma once

#include "platform/engine/BinaryAsset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of a sprite atlas (".spriteatlas").
class SpriteAtlas final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

TAVRIX_NATIVE_CLASS(SpriteAtlas, "Engine.SpriteAtlas", BinaryAsset);

}  // namespace Engine
