#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Asset.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// One frame of a texture; it keeps its texture loaded.
class Sprite final : public Asset {
public:
    Sprite(std::shared_ptr<Engine::Texture> texture, Texture::SpriteFrame frame)
        : Asset(frame.name), m_texture(std::move(texture)), m_frame(std::move(frame)) {}

    const std::shared_ptr<Engine::Texture>& GetTexture() const { return m_texture; }
    const Texture::SpriteFrame& Frame() const { return m_frame; }

    // The nine-slice border in pixels (left, bottom, right, top), the transparent insets kept out of
    // the mesh (the same order), and the texture coordinates of the whole frame and of its inside
    // the border (min x, min y, max x, max y).
    Vector4 Border() const { return m_border; }
    void SetBorder(Vector4 border) { m_border = border; }
    Vector4 Padding() const { return m_padding; }
    void SetPadding(Vector4 padding) { m_padding = padding; }
    Vector4 OuterUV() const { return m_outerUV; }
    void SetOuterUV(Vector4 uv) { m_outerUV = uv; }
    Vector4 InnerUV() const { return m_innerUV; }
    void SetInnerUV(Vector4 uv) { m_innerUV = uv; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    void SetPixelsPerUnit(float pixels) { m_pixelsPerUnit = pixels; }

private:
    std::shared_ptr<Engine::Texture> m_texture;
    Texture::SpriteFrame m_frame;
    Vector4 m_border;
    Vector4 m_padding;
    Vector4 m_outerUV{0, 0, 1, 1};
    Vector4 m_innerUV{0, 0, 1, 1};
    float m_pixelsPerUnit = 100.0f;
};

TAVRIX_NATIVE_CLASS(Sprite, "Engine.Sprite", Asset);

}  // namespace Engine
