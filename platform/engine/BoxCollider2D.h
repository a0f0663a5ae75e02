#pragma once

#include <memory>

#include "platform/engine/Collider2D.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// An axis-aligned rectangle in its object's local space, turned and scaled with the object.
class BoxCollider2D final : public Collider2D, public ICloneableComponent {
public:
    Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size) { m_size = size; }

    std::shared_ptr<Component> CloneComponent() const override;
    // Makes "BoxCollider2D" known to templates: {"type": "BoxCollider2D", "size": [1, 1],
    // "offset": [0, 0], "isTrigger": false}, each key optional.
    static void Register();

protected:
    bool ContainsLocal(Vector2 local) const override;

private:
    Vector2 m_size{1.0f, 1.0f};
};

TAVRIX_NATIVE_CLASS(BoxCollider2D, "Engine.BoxCollider2D", Collider2D);

}  // namespace Engine
