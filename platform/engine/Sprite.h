#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Asset.h"
#include "platform/engine/Texture.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// One frame of a texture; it keeps its texture loaded.
class Sprite final : public Asset {
public:
    Sprite(std::shared_ptr<Engine::Texture> texture, Texture::SpriteFrame frame)
        : Asset(frame.name), m_texture(std::move(texture)), m_frame(std::move(frame)) {}

    const std::shared_ptr<Engine::Texture>& GetTexture() const { return m_texture; }
    const Texture::SpriteFrame& Frame() const { return m_frame; }

private:
    std::shared_ptr<Engine::Texture> m_texture;
    Texture::SpriteFrame m_frame;
};

TAVRIX_NATIVE_CLASS(Sprite, "Engine.Sprite", Asset);

}  // namespace Engine
