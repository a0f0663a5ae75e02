/*
 * Reaches the owner, its transform, its other components and the application through
 * m_worldObject, which is null while the component is unattached.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"

namespace Engine {

Ptr<WorldObject> Component::GetWorldObject() const {
    return Ptr<WorldObject>(m_worldObject);
}

Ptr<Transform> Component::GetTransform() const {
    return m_worldObject ? m_worldObject->GetTransform() : Ptr<Transform>();
}

// Callable only on an attached component, as a reference has no absent value to return.
Application& Component::GetApplication() const {
    return m_worldObject->GetApplication();
}

Component* Component::FindComponent(const std::type_info& type) const {
    return m_worldObject ? m_worldObject->FindComponent(type) : nullptr;
}

Application* Component::OwningApplication() const {
    return m_worldObject ? &m_worldObject->GetApplication() : Object::OwningApplication();
}

// An attached component is destroyed through its application; an unattached one falls back to
// Object's own way.
void Component::DestroyNow() {
    if (m_worldObject) {
        m_worldObject->GetApplication().DestroyComponentNow(*this);
    } else {
        Object::DestroyNow();
    }
}

}  // namespace Engine
