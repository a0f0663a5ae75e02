#pragma once

#include "platform/engine/BinaryAsset.h"

namespace Engine {

// The bytes of a sprite atlas (".spriteatlas").
class SpriteAtlas final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

}  // namespace Engine
