#pragma once

#include <string>
#include <utility>

#include "platform/engine/Texture.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A texture rendered into; nothing is drawn, so it is its size alone.
class RenderTexture : public Texture {
public:
    RenderTexture(std::string name, int width, int height) : Texture(std::move(name), width, height) {}
};

TAVRIX_NATIVE_CLASS(RenderTexture, "Engine.RenderTexture", Texture);

}  // namespace Engine
