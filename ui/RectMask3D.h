#pragma once

#include <cstdint>
#include <memory>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/RectMask2D.h"
#include "platform/engine/Stencil.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"

// Clips 3D content by its UI rectangle: a quad the size of the rectangle writes the stencil
// reference that the content under a MaskItem3D tests against.
class RectMask3D : public Engine::RectMask2D {
public:
    // Makes the quad if needed, sizes it and writes the stencil settings and render queue onto its
    // own material; the queue is the material's default plus m_RenderQueue however often it runs.
    void Refresh();
    // Makes the quad once.
    void Check();
    void RefreshSize();

    Engine::Ptr<Engine::WorldObject> m_Mask3D;
    std::shared_ptr<Engine::Material> m_Material;
    uint8_t m_ID = 1;
    Engine::CompareFunction m_Comp = Engine::CompareFunction::Always;
    Engine::StencilOp m_Operation = Engine::StencilOp::Replace;
    uint8_t m_WriteMask = 255;
    uint8_t m_ReadMask = 255;
    int32_t m_RenderQueue = -1;
    bool m_addIgnoreLayout = false;
    Engine::Ptr<Engine::Transform> m_parent;

protected:
    void Awake() override;

private:
    TAVRIX_HOOKABLE(RectMask3D, "RectMask3D", Engine::RectMask2D);
    TAVRIX_HOTFIX(Refresh);
    TAVRIX_HOTFIX(Check);
    TAVRIX_HOTFIX(RefreshSize);
    TAVRIX_HOTFIX(Awake);
};
