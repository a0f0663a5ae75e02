#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Texture.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A material: the name of its shader, its texture and integer properties by name ("_MainTex",
// "_StencilID", ...) and its render queue, the shader's default (kGeometryQueue) until one is set.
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

    static constexpr int kGeometryQueue = 2000;
    // 0 for a property never set.
    int GetInt(std::string_view name) const;
    void SetInt(std::string name, int value) { m_ints[std::move(name)] = value; }
    int RenderQueue() const { return m_renderQueue.value_or(kGeometryQueue); }
    // -1 returns to the shader's default.
    void SetRenderQueue(int queue);
    // Textures, integers and render queue, as a copy of the material starts.
    void CopyPropertiesFrom(const Material& other);

private:
    std::string m_shaderName;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
    std::map<std::string, int, std::less<>> m_ints;
    std::optional<int> m_renderQueue;
};

TAVRIX_NATIVE_CLASS(Material, "Engine.Material", Asset);

}  // namespace Engine
