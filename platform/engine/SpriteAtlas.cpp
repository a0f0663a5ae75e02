/*
 * Finds a sprite by scanning in packing order, so the earliest of duplicate names wins; once the
 * data is unloaded, lookups give null.
 */
#include "platform/engine/SpriteAtlas.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    const auto found = std::find_if(m_sprites.begin(), m_sprites.end(),
                                    [name](const auto& sprite) { return sprite->Name() == name; });
    return found == m_sprites.end() ? nullptr : *found;
}

}  // namespace Engine
