#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ICanvasRaycastFilter.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/RectTransform.h"
#include "platform/runtime/NativeType.h"

// The guide overlay: it darkens its whole rectangle but a hole over the focus target, and its raycast
// filter decides which clicks the mask catches.
class GuideMask : public Engine::Graphic, public Engine::ICanvasRaycastFilter {
public:
    enum class ERaycastType : int32_t { All = 0, InOfTarget = 1, OutOfTarget = 2, NonClick = 3 };

    void SetFocusTarget(const Engine::Ptr<Engine::RectTransform>& root);
    // A rule that needs a target without one logs an error and blocks every click.
    void SetRaycastTarget(const Engine::Ptr<Engine::RectTransform>& root, ERaycastType type);
    void Refresh();
    // True when the mask catches the pointer.
    bool IsRaycastLocationValid(Engine::Vector2 sp, const Engine::Ptr<Engine::Camera>& eventCamera) override;

    Engine::Ptr<Engine::RectTransform> m_focusTarget;
    Engine::Ptr<Engine::RectTransform> m_raycastTarget;
    ERaycastType m_raycastType = ERaycastType::All;
    Engine::Ptr<Engine::Camera> m_uiCamera;

protected:
    void Awake() override;
    void OnPopulateMesh(Engine::VertexHelper& toFill) override;

private:
    TAVRIX_HOOKABLE(GuideMask, "GuideMask", Engine::Graphic);
    TAVRIX_HOTFIX(SetFocusTarget);
    TAVRIX_HOTFIX(SetRaycastTarget);
    TAVRIX_HOTFIX(Refresh);
    TAVRIX_HOTFIX(IsRaycastLocationValid);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(OnPopulateMesh);
};

TAVRIX_NATIVE_TYPE(GuideMask::ERaycastType, "GuideMask+ERaycastType");
