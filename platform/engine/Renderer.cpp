#include "platform/engine/Renderer.h"

namespace Engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // The renderer shows one material: a new shared one also replaces the copy of the old one.
    m_sharedMaterial = std::move(material);
    m_material = nullptr;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (!m_material && m_sharedMaterial) {
        m_material = std::make_shared<Material>(m_sharedMaterial->Name() + " (Instance)",
                                                m_sharedMaterial->ShaderName());
        m_material->CopyPropertiesFrom(*m_sharedMaterial);
    }
    return m_material;
}

}  // namespace Engine
