#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A 2D collision shape on its object; while enabled and active it is registered for the point
// queries of Physics2D, on its object's layer.
class Collider2D : public Behaviour {
public:
    // The shape's centre in the object's local space.
    Vector2 Offset() const { return m_offset; }
    void SetOffset(Vector2 offset) { m_offset = offset; }
    // A trigger reports overlaps but does not collide; queries take it only when asked to.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool isTrigger) { m_isTrigger = isTrigger; }

    // Whether the world point lies in the shape (its edge included), placed by the object's transform.
    bool OverlapPoint(Vector2 point) const;

protected:
    // The same test in the object's local space.
    virtual bool ContainsLocal(Vector2 local) const = 0;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 m_offset;
    bool m_isTrigger = false;
};

TAVRIX_NATIVE_CLASS(Collider2D, "Engine.Collider2D", Behaviour);

}  // namespace Engine
