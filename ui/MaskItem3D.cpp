/*
 * Writes the stencil values held in its fields onto the materials of the renderers on its own
 * object and below, or onto the material of one image. Both SetMask overloads store their values
 * and then refresh; code that changes the public fields directly has to call Refresh itself. A
 * renderer added later gets the values at the next refresh.
 */
#include "ui/MaskItem3D.h"

#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"

namespace {

// Goes depth first, an object before its children, and visits each live renderer on an object, not
// just the first.
template <class Visit>
void ForEachRenderer(const Engine::Transform& transform, const Visit& visit) {
    for (const auto& component : transform.GetWorldObject()->Components()) {
        if (auto* renderer = dynamic_cast<Engine::Renderer*>(component.get());
            renderer && !renderer->IsDestroyed()) {
            visit(*renderer);
        }
    }
    for (int i = 0; i < transform.ChildCount(); ++i) {
        ForEachRenderer(*transform.GetChild(i), visit);
    }
}

}  // namespace

void MaskItem3D::SetMask(uint8_t id) {
    if (hotfix_SetMask_0) {
        return hotfix_SetMask_0.Invoke<void>(this, id);
    }
    // The operation and both masks keep their earlier values.
    m_ID = id;
    Refresh();
}

void MaskItem3D::SetMask(uint8_t id, Engine::StencilOp op, uint8_t writeMask, uint8_t readMask) {
    if (hotfix_SetMask_1) {
        return hotfix_SetMask_1.Invoke<void>(this, id, op, writeMask, readMask);
    }
    m_ID = id;
    m_Operation = op;
    m_WriteMask = writeMask;
    m_ReadMask = readMask;
    Refresh();
}

void MaskItem3D::Apply(Engine::Material& material) const {
    material.SetInt("_StencilID", m_ID);
    material.SetInt("_StencilOperation", int(m_Operation));
    material.SetInt("_StencilWriteMask", m_WriteMask);
    material.SetInt("_StencilReadMask", m_ReadMask);
}

void MaskItem3D::Refresh() {
    if (hotfix_Refresh_0) {
        return hotfix_Refresh_0.Invoke<void>(this);
    }
    ForEachRenderer(*GetTransform(), [this](Engine::Renderer& renderer) {
        if (const auto material = renderer.GetMaterial()) {
            Apply(*material);
        }
    });
}

void MaskItem3D::Refresh(const Engine::Ptr<Engine::Image>& img) {
    if (hotfix_Refresh_1) {
        return hotfix_Refresh_1.Invoke<void>(this, img.Get());
    }
    // `img` must not be null; an image without a material is left alone.
    if (const auto& material = img->Material()) {
        Apply(*material);
    }
}
