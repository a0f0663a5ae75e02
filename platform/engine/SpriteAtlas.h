#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// Sprites packed together for drawing, found by name; it keeps their textures loaded.
class SpriteAtlas final : public Asset {
public:
    SpriteAtlas(std::string name, std::vector<std::shared_ptr<Engine::Sprite>> sprites)
        : Asset(std::move(name)), m_sprites(std::move(sprites)) {}

    // The first packed sprite of that name; absent when the atlas packs none.
    std::shared_ptr<Engine::Sprite> GetSprite(std::string_view name) const;

protected:
    void OnUnloadData() override { m_sprites.clear(); }

private:
    std::vector<std::shared_ptr<Engine::Sprite>> m_sprites;
};

TAVRIX_NATIVE_CLASS(SpriteAtlas, "Engine.SpriteAtlas", Asset);

}  // namespace Engine
