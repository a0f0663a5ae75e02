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

namespace Engine {

class Transform;

// An object of the world: a transform in the tree, an active flag and components.
// Made by Application::CreateWorldObject, which owns it until it is destroyed.
class WorldObject final : public Object {
    struct PassKey {};

public:
    WorldObject(PassKey, Application& application, std::string name);

    Ptr<Transform> GetTransform() const;
    Application& GetApplication() const { return m_application; }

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
    // The first component of exactly type T, or absent.
    template <class T>
    Ptr<T> GetComponent() const {
        return Ptr<T>(static_cast<T*>(FindComponent(typeid(T))));
    }
    Component* FindComponent(const std::type_info& type) const;

protected:
    Application* OwningApplication() const override { return &m_application; }
    void DestroyNow() override;

private:
    friend class Application;
    friend class Component;
    friend class Transform;

    void Attach(std::shared_ptr<Component> component);
    // Brings every behaviour of the subtree in line with its activity.
    void SyncSubtree();
    void CollectSubtree(std::vector<std::shared_ptr<WorldObject>>& objects);

    Application& m_application;
    std::vector<std::shared_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    bool m_activeSelf = true;
    bool m_destroying = false;
};

}  // namespace Engine
