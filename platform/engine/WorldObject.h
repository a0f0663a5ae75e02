#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

class Transform;

// An object of the world: a transform in the tree, an active flag and components.
// Made by Application::CreateWorldObject, which owns it until it is destroyed.
// A template is a world object outside every application: instances are made from it, its components
// never wake, and whoever made it owns it (the resource store for loaded templates).
class WorldObject final : public Object {
    struct PassKey {};

public:
    WorldObject(PassKey, Application& application, std::string name);
    WorldObject(PassKey, std::string name);

    static std::shared_ptr<WorldObject> CreateTemplate(std::string name);
    // A new last child of this template, owned by it. Only templates take template children.
    Ptr<WorldObject> AddTemplateChild(std::string name);
    bool IsTemplate() const { return m_application == nullptr; }

    // A copy of `original` and its subtree as a new root of `application`: names, active flags, local
    // placements (the root at the original's world placement) and every component that can copy
    // itself (ICloneableComponent); others are left out. Components that take the notifications around
    // their stored fields (ISerializationCallbackReceiver) are told before their copy is made and, the
    // copy, once the whole copy is built. Behaviours of the copy wake once the whole
    // copy is built. Absent for a destroyed original.
    static Ptr<WorldObject> Instantiate(const WorldObject& original, Application& application);
    // Into the original's application, or the current one for a template; absent when there is none.
    static Ptr<WorldObject> Instantiate(const Ptr<WorldObject>& original);
    static Ptr<WorldObject> Instantiate(const Ptr<WorldObject>& original, Vector3 position,
                                        Quaternion rotation);

    Ptr<Transform> GetTransform() const;
    // A template has none: the invalid-operation error.
    Application& GetApplication() const;

    // The rendering layer, 0 ("Default") until set.
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool ActiveSelf() const { return m_activeSelf; }
    // Active itself and all its ancestors: only then do its behaviours wake, get enabled and update.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Adds a component made from `args`; a behaviour wakes and is enabled at once when the object is
    // active in the hierarchy.
    template <class T, class... Args>
    Ptr<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        static_assert(!std::is_same_v<T, Transform>, "every world object has its one transform");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        Ptr<T> result(component.get());
        Attach(std::move(component));
        return result;
    }
    // Attaches a component made elsewhere (by a factory or a copy); one already attached, a transform
    // or null is an argument error.
    void AttachComponent(std::shared_ptr<Component> component);
    // The first component of exactly type T, or absent.
    template <class T>
    Ptr<T> GetComponent() const {
        return Ptr<T>(static_cast<T*>(FindComponent(typeid(T))));
    }
    Component* FindComponent(const std::type_info& type) const;
    // Every component in the order attached, the transform first.
    const std::vector<std::shared_ptr<Component>>& Components() const { return m_components; }

protected:
    Application* OwningApplication() const override { return m_application; }
    void DestroyNow() override;

private:
    friend class Application;
    friend class Component;
    friend class Transform;

    void Attach(std::shared_ptr<Component> component);
    // Brings every behaviour of the subtree in line with its activity.
    void SyncSubtree();
    void CollectSubtree(std::vector<std::shared_ptr<WorldObject>>& objects);
    // Collects the copied components that restore stored fields, to be told once the copy is whole.
    void CopyContent(const WorldObject& original, Application& application,
                     std::vector<Ptr<Component>>& restored);
    void DestroyTemplateNow();

    Application* m_application;  // null for a template
    std::vector<std::shared_ptr<Component>> m_components;
    std::vector<std::shared_ptr<WorldObject>> m_templateChildren;
    Transform* m_transform = nullptr;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroying = false;
};

TAVRIX_NATIVE_CLASS(WorldObject, "Engine.WorldObject", Object);

}  // namespace Engine
