#pragma once

#include "platform/engine/BinaryAsset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of a font (".ttf", ".otf").
class Font final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;
};

TAVRIX_NATIVE_CLASS(Font, "Engine.Font", BinaryAsset);

}  // namespace Engine
