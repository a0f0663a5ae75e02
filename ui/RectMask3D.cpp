/*
 * Lays a quad over the component's rectangle and sets up its material for the stencil. Awake runs
 * the base class and then Refresh, which gets the quad from Check, fits it with RefreshSize and
 * writes the material. Changed fields take effect at the next Refresh, except m_Material, m_parent
 * and m_addIgnoreLayout, which are read only when Check makes the quad.
 */
#include "ui/RectMask3D.h"

#include "platform/engine/LayerMask.h"
#include "platform/engine/LayoutElement.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Primitive.h"
#include "platform/engine/RectTransform.h"

void RectMask3D::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    Engine::RectMask2D::Awake();
    Refresh();
}

void RectMask3D::Refresh() {
    if (hotfix_Refresh) {
        return hotfix_Refresh.Invoke<void>(this);
    }
    Check();
    RefreshSize();
    const Engine::Ptr<Engine::MeshRenderer> renderer = m_Mask3D->GetComponent<Engine::MeshRenderer>();
    const std::shared_ptr<Engine::Material> material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) {
        return;
    }
    material->SetInt("_StencilID", m_ID);
    material->SetInt("_StencilComp", int(m_Comp));
    material->SetInt("_StencilOperation", int(m_Operation));
    material->SetInt("_StencilWriteMask", m_WriteMask);
    material->SetInt("_StencilReadMask", m_ReadMask);
    // From the shared material's queue each time, so that a second refresh does not shift it again.
    const auto& shared = renderer->SharedMaterial();
    // A shared queue of 2000 with m_RenderQueue at its default of -1 gives 1999 at each refresh.
    material->SetRenderQueue((shared ? shared->RenderQueue() : material->RenderQueue()) + m_RenderQueue);
}

void RectMask3D::Check() {
    if (hotfix_Check) {
        return hotfix_Check.Invoke<void>(this);
    }
    // A quad that is already there, even one assigned from outside, is kept with its parent and
    // material.
    if (m_Mask3D) {
        return;
    }
    m_Mask3D = Engine::CreatePrimitive(Engine::PrimitiveType::Quad);
    Engine::Object::DestroyImmediate(m_Mask3D->GetComponent<Engine::MeshCollider>());
    m_Mask3D->SetLayer(Engine::LayerMask::NameToLayer("UI"));
    m_Mask3D->SetName("Mask3D");
    m_Mask3D->GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_Material);
    const Engine::Ptr<Engine::Transform> quad = m_Mask3D->GetTransform();
    // World position and rotation are put back after the change of parent. RefreshSize then
    // overwrites the local position and scale, so the rotation is what lasts.
    const Engine::Vector3 position = quad->Position();
    const Engine::Quaternion rotation = quad->Rotation();
    quad->SetParent(m_parent ? m_parent : GetTransform());
    quad->SetPosition(position);
    quad->SetRotation(rotation);
    // Keeps a layout group on the parent from arranging the quad among its children.
    if (m_addIgnoreLayout) {
        m_Mask3D->AddComponent<Engine::LayoutElement>()->SetIgnoreLayout(true);
    }
}

void RectMask3D::RefreshSize() {
    if (hotfix_RefreshSize) {
        return hotfix_RefreshSize.Invoke<void>(this);
    }
    // Lets this method be called on its own; after Refresh's own call it returns at once.
    Check();
    const Engine::Ptr<Engine::RectTransform> rect = GetWorldObject()->GetComponent<Engine::RectTransform>();
    const Engine::Vector3 local = GetTransform()->LocalPosition();
    const Engine::Vector2 size = rect ? rect->SizeDelta() : Engine::Vector2{};
    const Engine::Ptr<Engine::Transform> quad = m_Mask3D->GetTransform();
    quad->SetLocalPosition({-local.x, -local.y, 0});
    // The quad primitive has sides of 1, so the rectangle's size serves directly as the scale.
    quad->SetLocalScale({size.x, size.y, 0});
}
