/*
 * Stores each pose relative to the parent and works out world values by walking up the parents on
 * every call, with nothing cached. Setters of world values convert back through the inverse of the
 * parent's pose. SetParent relinks the tree but leaves the local pose alone, so the world pose may
 * change with the new parent.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Errors.h"

namespace Engine {
namespace {

// A scale of 0 flattens its axis and has no inverse; 0 is returned there instead of an infinity or
// NaN.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

}  // namespace

Vector3 Transform::Position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 position) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    m_localRotation = m_parent ? Quaternion::Inverse(m_parent->Rotation()) * rotation : rotation;
}

Vector3 Transform::LossyScale() const {
    return m_parent ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

void Transform::Translate(Vector3 offset, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
}

void Transform::Rotate(Quaternion rotation, Space space) {
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes, on the left about the
        // world's.
        m_localRotation = m_localRotation * rotation;
    } else {
        SetRotation(rotation * Rotation());
    }
}

Vector3 Transform::TransformPoint(Vector3 point) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), point);
}

// Undoes TransformPoint in reverse order: offset, rotation, scale. With position (1, 0, 0), no
// rotation and scale (2, 2, 2), the point (5, 0, 0) gives (2, 0, 0).
Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    const Vector3 turned = Quaternion::Inverse(Rotation()) * (point - Position());
    const Vector3 scale = LossyScale();
    return {SafeDivide(turned.x, scale.x), SafeDivide(turned.y, scale.y), SafeDivide(turned.z, scale.z)};
}

void Transform::SetParent(const Ptr<Transform>& parent) {
    Transform* const newParent = parent.Get();
    if (newParent == m_parent) {
        return;
    }
    // Meeting this transform on the way up would mean a cycle, and the walks up the parents would
    // never end. Both checks come before any change, so a throw leaves the tree as it was.
    for (const Transform* t = newParent; t; t = t->m_parent) {
        if (t == this) {
            throw Runtime::ArgumentException(
                "A transform cannot become a child of itself or of its descendant.");
        }
    }
    WorldObject& object = *m_worldObject;
    if (newParent && &newParent->m_worldObject->GetApplication() != &object.GetApplication()) {
        throw Runtime::ArgumentException("A transform cannot join the tree of another application.");
    }
    // Taken before relinking, to compare with the state under the new parent; the subtree is
    // synced only when the two differ.
    const bool wasActive = object.ActiveInHierarchy();
    if (m_parent) {
        std::erase(m_parent->m_children, this);
    }
    m_parent = newParent;
    if (m_parent) {
        m_parent->m_children.push_back(this);
    }
    if (object.ActiveInHierarchy() != wasActive) {
        object.SyncSubtree();
    }
}

Ptr<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw Runtime::IndexOutOfRangeException("Transform child index out of range.");
    }
    return Ptr<Transform>(m_children[static_cast<size_t>(index)]);
}

Ptr<Transform> Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto it =
            std::find_if(current->m_children.begin(), current->m_children.end(),
                         [name](const Transform* child) { return child->m_worldObject->Name() == name; });
        if (it == current->m_children.end()) {
            return {};
        }
        current = *it;
        // For "a/b" the first round finds "a" and leaves "b" to search below it. A trailing slash
        // leaves an empty path and ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path finds nothing rather than this transform itself.
    return current == this ? Ptr<Transform>() : Ptr<Transform>(const_cast<Transform*>(current));
}

// Only logs; the transform stays with its object.
void Transform::DestroyNow() {
    Debug::LogError("A transform cannot be destroyed on its own; destroy its world object instead.");
}

}  // namespace Engine
