#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The rectangle of a UI element, centred on its object's transform (pivot in the middle); its local
// position is the transform's.
class RectTransform final : public Component, public ICloneableComponent {
public:
    std::shared_ptr<Component> CloneComponent() const override;

    Vector2 SizeDelta() const { return m_size; }
    void SetSizeDelta(Vector2 size) { m_size = size; }
    Vector2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 anchor) { m_anchorMin = anchor; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 anchor) { m_anchorMax = anchor; }
    // In the element's own space.
    Engine::Rect GetRect() const { return {-m_size.x / 2, -m_size.y / 2, m_size.x, m_size.y}; }

private:
    Vector2 m_size;
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
};

TAVRIX_NATIVE_CLASS(RectTransform, "Engine.RectTransform", Component);

}  // namespace Engine
