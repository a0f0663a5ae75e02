#pragma once

#include <memory>
#include <utility>

#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

class SpriteRenderer final : public Renderer, public ICloneableComponent {
public:
    const std::shared_ptr<Engine::Sprite>& Sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) { m_sprite = std::move(sprite); }

    // Sprite, shared materials and property block; the instance material is made again on demand.
    std::shared_ptr<Component> CloneComponent() const override;
    // Makes "SpriteRenderer" known to templates: {"type": "SpriteRenderer"}, its sprite set by code.
    static void Register();

private:
    std::shared_ptr<Engine::Sprite> m_sprite;
};

TAVRIX_NATIVE_CLASS(SpriteRenderer, "Engine.SpriteRenderer", Renderer);

}  // namespace Engine
