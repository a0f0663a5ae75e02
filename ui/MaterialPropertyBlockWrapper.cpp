/*
 * Holds a property block that is filled from the object's renderer and handed back to it on
 * request. PropertyBlock() calls Initialize when there is no block yet, and RefreshProperty passes
 * the edited block to the renderer found then.
 */
#include "ui/MaterialPropertyBlockWrapper.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/WorldObject.h"

std::shared_ptr<Engine::MaterialPropertyBlock> MaterialPropertyBlockWrapper::PropertyBlock() {
    if (hotfix_get_PropertyBlock) {
        return hotfix_get_PropertyBlock.Invoke<std::shared_ptr<Engine::MaterialPropertyBlock>>(this);
    }
    if (!m_propertyBlock) {
        Initialize();
    }
    return m_propertyBlock;
}

// Calling this again replaces the block: a pointer that a caller kept from before then refers to a
// block that RefreshProperty no longer pushes.
void MaterialPropertyBlockWrapper::Initialize() {
    if (hotfix_Initialize) {
        return hotfix_Initialize.Invoke<void>(this);
    }
    // Any kind of renderer: the object's first.
    m_renderer = nullptr;
    for (const auto& component : GetWorldObject()->Components()) {
        if (auto* renderer = dynamic_cast<Engine::Renderer*>(component.get()); renderer && !m_renderer) {
            m_renderer = renderer;
        }
    }
    // Made even without a renderer, so that PropertyBlock() still has a block to give;
    // RefreshProperty then does nothing.
    m_propertyBlock = std::make_shared<Engine::MaterialPropertyBlock>();
    if (m_renderer) {
        m_renderer->GetPropertyBlock(*m_propertyBlock);
    }
}

void MaterialPropertyBlockWrapper::RefreshProperty() {
    if (hotfix_RefreshProperty) {
        return hotfix_RefreshProperty.Invoke<void>(this);
    }
    if (m_renderer && m_propertyBlock) {
        m_renderer->SetPropertyBlock(*m_propertyBlock);
    }
}

std::shared_ptr<Engine::Component> MaterialPropertyBlockWrapper::CloneComponent() const {
    return std::make_shared<MaterialPropertyBlockWrapper>();
}

void MaterialPropertyBlockWrapper::Register() {
    Engine::ComponentFactory::Register(
        "MaterialPropertyBlockWrapper",
        [](const nlohmann::json& fields) -> std::shared_ptr<Engine::Component> {
            // Accepts an object with exactly one entry; other input gives null instead of a
            // component.
            if (!fields.is_object() || fields.size() != 1) {
                return nullptr;
            }
            return std::make_shared<MaterialPropertyBlockWrapper>();
        });
}
