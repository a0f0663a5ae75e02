#include "platform/engine/WorldObject.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

namespace Engine {

WorldObject::WorldObject(PassKey, Application& application, std::string name)
    : Object(std::move(name)), m_application(application) {}

Ptr<Transform> WorldObject::GetTransform() const {
    return Ptr<Transform>(m_transform);
}

bool WorldObject::ActiveInHierarchy() const {
    for (const Transform* t = m_transform; t; t = t->m_parent) {
        if (!t->m_worldObject->m_activeSelf) {
            return false;
        }
    }
    return true;
}

void WorldObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    const bool wasActive = ActiveInHierarchy();
    m_activeSelf = active;
    if (ActiveInHierarchy() != wasActive) {
        SyncSubtree();
    }
}

Component* WorldObject::FindComponent(const std::type_info& type) const {
    for (const auto& component : m_components) {
        if (!component->IsDestroyed() && typeid(*component) == type) {
            return component.get();
        }
    }
    return nullptr;
}

void WorldObject::Attach(std::shared_ptr<Component> component) {
    component->m_worldObject = this;
    Component& attached = *component;
    m_components.push_back(std::move(component));
    if (auto* transform = dynamic_cast<Transform*>(&attached)) {
        m_transform = transform;
    } else if (auto* behaviour = dynamic_cast<Behaviour*>(&attached)) {
        m_application.Register(*behaviour);
        if (!m_destroying) {
            behaviour->Sync();
        }
    }
}

void WorldObject::SyncSubtree() {
    // Copies, because callbacks may add components or move children.
    const auto components = m_components;
    for (const auto& component : components) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            behaviour->Sync();
        }
    }
    if (!m_transform) {
        return;
    }
    const auto children = m_transform->m_children;
    for (Transform* child : children) {
        if (std::find(m_transform->m_children.begin(), m_transform->m_children.end(), child) !=
            m_transform->m_children.end()) {
            child->m_worldObject->SyncSubtree();
        }
    }
}

void WorldObject::CollectSubtree(std::vector<std::shared_ptr<WorldObject>>& objects) {
    objects.push_back(std::static_pointer_cast<WorldObject>(shared_from_this()));
    for (Transform* child : m_transform->m_children) {
        child->m_worldObject->CollectSubtree(objects);
    }
}

void WorldObject::DestroyNow() {
    m_application.DestroyWorldObjectNow(*this);
}

}  // namespace Engine
