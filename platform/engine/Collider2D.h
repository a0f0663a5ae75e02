#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ptr.h"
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

// A 2D joint, reported when it breaks.
class Joint2D : public Component {};

// What a 2D collision message reports: the other collider and the relative speed.
struct Collision2D {
    Ptr<Collider2D> collider;
    Vector2 relativeVelocity;
};

TAVRIX_NATIVE_CLASS(Collider2D, "Engine.Collider2D", Behaviour);
TAVRIX_NATIVE_CLASS(Joint2D, "Engine.Joint2D", Component);
TAVRIX_NATIVE_TYPE(Collision2D, "Engine.Collision2D");

}  // namespace Engine
