/*
 * Copies sprite renderers and registers how templates make them; a copy shares the sprite and the
 * materials with its source through shared pointers.
 */
#include "platform/engine/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFactory.h"

namespace Engine {

std::shared_ptr<Component> SpriteRenderer::CloneComponent() const {
    auto copy = std::make_shared<SpriteRenderer>();
    copy->m_sprite = m_sprite;
    copy->SetSharedMaterial(SharedMaterial());
    copy->SetSharedMaterials(SharedMaterials());
    MaterialPropertyBlock block;
    GetPropertyBlock(block);
    copy->SetPropertyBlock(block);
    return copy;
}

void SpriteRenderer::Register() {
    ComponentFactory::Register("SpriteRenderer",
                               [](const nlohmann::json& fields) -> std::shared_ptr<Component> {
                                   // TemplateReader has already required "type", so a size of 1
                                   // means no other field; an extra one makes the whole template
                                   // fail instead of being ignored.
                                   if (!fields.is_object() || fields.size() != 1) {
                                       return nullptr;
                                   }
                                   return std::make_shared<SpriteRenderer>();
                               });
}

}  // namespace Engine
