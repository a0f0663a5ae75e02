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

}  // namespace Engine
