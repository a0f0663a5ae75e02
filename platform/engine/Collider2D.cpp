/*
 * Tests points in the object's local space and keeps the Physics2D registration in step with
 * enabling and disabling.
 */
#include "platform/engine/Collider2D.h"

#include "platform/engine/Physics2D.h"
#include "platform/engine/Transform.h"

namespace Engine {

bool Collider2D::OverlapPoint(Vector2 point) const {
    const Vector3 local = GetTransform()->InverseTransformPoint({point.x, point.y, 0.0f});
    // The offset is in local units, so it comes off after the inverse transform.
    return ContainsLocal(Vector2{local.x, local.y} - m_offset);
}

void Collider2D::OnEnable() {
    Physics2D::Add(*this);
}

void Collider2D::OnDisable() {
    Physics2D::Remove(*this);
}

}  // namespace Engine
