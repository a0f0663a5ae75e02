#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

class SpriteRenderer final : public Renderer {
public:
    const std::shared_ptr<Engine::Sprite>& Sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) { m_sprite = std::move(sprite); }

private:
    std::shared_ptr<Engine::Sprite> m_sprite;
};

TAVRIX_NATIVE_CLASS(SpriteRenderer, "Engine.SpriteRenderer", Renderer);

}  // namespace Engine
