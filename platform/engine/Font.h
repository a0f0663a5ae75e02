#pragma once

#include "platform/engine/BinaryAsset.h"

namespace Engine {

// The bytes of a font (".ttf", ".otf").
class Font final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

}  // namespace Engine
