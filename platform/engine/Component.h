#pragma once

#include <typeinfo>

#include "platform/engine/Object.h"
#include "platform/engine/Ptr.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

class Transform;
class WorldObject;

// A part of a world object; owned by it and destroyed with it.
class Component : public Object {
public:
    Ptr<WorldObject> GetWorldObject() const;
    Ptr<Transform> GetTransform() const;
    Application& GetApplication() const;

    // The first component of exactly type T on the same world object, or absent.
    template <class T>
    Ptr<T> GetComponent() const {
        return Ptr<T>(static_cast<T*>(FindComponent(typeid(T))));
    }
    Component* FindComponent(const std::type_info& type) const;

protected:
    Application* OwningApplication() const override;
    void DestroyNow() override;

    WorldObject* m_worldObject = nullptr;  // the owner, which outlives its components

private:
    friend class WorldObject;
    friend class Application;
};

TAVRIX_NATIVE_CLASS(Component, "Engine.Component", Object);

}  // namespace Engine
