#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Texture.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A material: the name of its shader and its texture properties by name ("_MainTex", ...).
class Material final : public Asset {
public:
    Material(std::string name, std::string shaderName)
        : Asset(std::move(name)), m_shaderName(std::move(shaderName)) {}

    const std::string& ShaderName() const { return m_shaderName; }
    bool HasProperty(std::string_view name) const;
    // Absent for an unknown property or one without a texture.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // A null texture keeps the property, empty.
    void SetTexture(std::string name, std::shared_ptr<Texture> texture);
    std::vector<std::string> GetTexturePropertyNames() const;

private:
    std::string m_shaderName;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
};

TAVRIX_NATIVE_CLASS(Material, "Engine.Material", Asset);

}  // namespace Engine
