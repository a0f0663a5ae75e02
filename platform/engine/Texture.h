#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A texture: its size and the sprite frames cut from it. Nothing is drawn, so no pixels are kept.
class Texture : public Asset {
public:
    struct SpriteFrame {
        std::string name;
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    Texture(std::string name, int width, int height, std::vector<SpriteFrame> frames = {})
        : Asset(std::move(name)), m_width(width), m_height(height), m_frames(std::move(frames)) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<SpriteFrame>& Frames() const { return m_frames; }

private:
    int m_width;
    int m_height;
    std::vector<SpriteFrame> m_frames;
};

TAVRIX_NATIVE_CLASS(Texture, "Engine.Texture", Asset);

}  // namespace Engine
