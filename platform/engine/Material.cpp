/*
 * Looks up and replaces a material's textures, integers and render queue. A lookup that misses
 * returns null or 0 and inserts nothing, so reading never creates a property.
 */
#include "platform/engine/Material.h"

namespace Engine {

bool Material::HasProperty(std::string_view name) const {
    return m_textures.find(name) != m_textures.end();
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const auto found = m_textures.find(name);
    return found == m_textures.end() ? nullptr : found->second;
}

void Material::SetTexture(std::string name, std::shared_ptr<Texture> texture) {
    m_textures.insert_or_assign(std::move(name), std::move(texture));
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
    std::vector<std::string> names;
    names.reserve(m_textures.size());
    for (const auto& [name, texture] : m_textures) {
        names.push_back(name);
    }
    return names;
}

int Material::GetInt(std::string_view name) const {
    const auto found = m_ints.find(name);
    return found == m_ints.end() ? 0 : found->second;
}

// Replaces both maps whole, so properties the other material lacks disappear here, while the
// shader name stays. Texture pointers are copied, so both materials share the textures.
void Material::CopyPropertiesFrom(const Material& other) {
    m_textures = other.m_textures;
    m_ints = other.m_ints;
    m_renderQueue = other.m_renderQueue;
}

void Material::SetRenderQueue(int queue) {
    // An empty optional makes RenderQueue() fall back to kGeometryQueue.
    m_renderQueue = queue == -1 ? std::nullopt : std::optional<int>(queue);
}

}  // namespace Engine
