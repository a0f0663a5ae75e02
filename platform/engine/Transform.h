#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The space an offset or rotation is given in.
enum class Space { World = 0, Self = 1 };

// Placement of a world object in the tree: local values relative to the parent, world values derived.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position) { m_localPosition = position; }
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion rotation) { m_localRotation = rotation; }
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale) { m_localScale = scale; }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    // Product of the local scales up the tree.
    Vector3 LossyScale() const;

    // Moves by `offset`, given along this transform's axes (Self) or the world's.
    void Translate(Vector3 offset, Space space = Space::Self);
    // Turns by `rotation` about this transform's axes (Self) or the world's.
    void Rotate(Quaternion rotation, Space space = Space::Self);
    Vector3 TransformPoint(Vector3 point) const;
    Vector3 InverseTransformPoint(Vector3 point) const;

    Ptr<Transform> Parent() const { return Ptr<Transform>(m_parent); }
    // Attaches as the last child of `parent` (absent: a root). The local values are kept, so the world
    // placement follows the new parent. A parent inside this transform's own subtree is an argument error.
    void SetParent(const Ptr<Transform>& parent);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    // The index-out-of-range error for an index outside [0, ChildCount()).
    Ptr<Transform> GetChild(int index) const;
    // A descendant by "/"-separated child names, each the first child of that name; absent when none.
    Ptr<Transform> Find(std::string_view path) const;

protected:
    void DestroyNow() override;

private:
    friend class WorldObject;
    friend class Application;

    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

TAVRIX_NATIVE_TYPE(Space, "Engine.Space");
TAVRIX_NATIVE_CLASS(Transform, "Engine.Transform", Component);

}  // namespace Engine
