#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/MaterialPropertyBlock.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// What a renderer shows, kept as state. The shared material is the loaded asset; the instance
// material is this renderer's own copy, made from the shared one the first time it is asked for.
class Renderer : public Component {
public:
    const std::shared_ptr<Material>& SharedMaterial() const { return m_sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The copy, made on first ask; absent while there is no shared material and no copy.
    std::shared_ptr<Material> GetMaterial();
    // The copy if one was made or set, without making one.
    const std::shared_ptr<Material>& InstanceMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_sharedMaterials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        m_sharedMaterials = std::move(materials);
    }
    const std::vector<std::shared_ptr<Material>>& Materials() const { return m_materials; }

    // Copies the renderer's block into `block` / the block into the renderer.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_propertyBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_propertyBlock = block; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        m_materials = std::move(materials);
    }

private:
    std::shared_ptr<Material> m_sharedMaterial;
    std::shared_ptr<Material> m_material;
    std::vector<std::shared_ptr<Material>> m_sharedMaterials;
    std::vector<std::shared_ptr<Material>> m_materials;
    MaterialPropertyBlock m_propertyBlock;
};

TAVRIX_NATIVE_CLASS(Renderer, "Engine.Renderer", Component);

}  // namespace Engine
