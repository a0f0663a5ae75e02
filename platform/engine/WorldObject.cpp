/*
 * Builds, copies, activates and destroys world objects, both those of an application and
 * templates, which have a null m_application. An object owns its components, while the tree is
 * made of plain pointers between transforms, so walks up and down go through m_transform.
 * Components join through Attach, which also registers behaviours with the application.
 * Instantiate builds an inactive copy with CopyContent and then calls SetActive, whose SyncSubtree
 * brings the behaviours in line.
 */
#include "platform/engine/WorldObject.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/ISerializationCallbackReceiver.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Errors.h"

namespace Engine {

WorldObject::WorldObject(PassKey, Application& application, std::string name)
    : Object(std::move(name)), m_application(&application) {}

WorldObject::WorldObject(PassKey, std::string name) : Object(std::move(name)), m_application(nullptr) {}

std::shared_ptr<WorldObject> WorldObject::CreateTemplate(std::string name) {
    auto object = std::make_shared<WorldObject>(PassKey{}, std::move(name));
    // Attached right away, because the tree methods follow m_transform and most do so without a
    // null check.
    object->Attach(std::make_shared<Transform>());
    return object;
}

Ptr<WorldObject> WorldObject::AddTemplateChild(std::string name) {
    if (!IsTemplate()) {
        throw Runtime::InvalidOperationException("Only a template takes template children.");
    }
    auto child = CreateTemplate(std::move(name));
    child->m_transform->m_parent = m_transform;
    m_transform->m_children.push_back(child->m_transform);
    // The transforms are linked by plain pointers only; this list is what keeps the child alive.
    m_templateChildren.push_back(child);
    return Ptr<WorldObject>(child);
}

Application& WorldObject::GetApplication() const {
    if (!m_application) {
        throw Runtime::InvalidOperationException("A template is not part of an application.");
    }
    return *m_application;
}

Ptr<WorldObject> WorldObject::Instantiate(const Ptr<WorldObject>& original) {
    const WorldObject* source = original.Get();
    if (!source) {
        return {};
    }
    // A template belongs to no application, so its copy goes to the current one.
    Application* application = source->IsTemplate() ? Application::Current() : source->m_application;
    return application ? Instantiate(*source, *application) : Ptr<WorldObject>();
}

Ptr<WorldObject> WorldObject::Instantiate(const Ptr<WorldObject>& original, Vector3 position,
                                          Quaternion rotation) {
    Ptr<WorldObject> copy = Instantiate(original);
    // The copy is a root, so its local values are also its world values. They are set after the
    // inner call has finished, activation included.
    if (WorldObject* object = copy.Get()) {
        object->m_transform->m_localPosition = position;
        object->m_transform->m_localRotation = rotation;
    }
    return copy;
}

Ptr<WorldObject> WorldObject::Instantiate(const WorldObject& original, Application& application) {
    if (original.IsDestroyed()) {
        return {};
    }
    Ptr<WorldObject> root = application.CreateWorldObject(original.Name());
    WorldObject& copy = *root;
    // Built inactive, so that no behaviour wakes before the whole copy exists.
    copy.m_activeSelf = false;
    std::vector<Ptr<Component>> restored;
    copy.CopyContent(original, application, restored);
    const Transform& from = *original.m_transform;
    Transform& to = *copy.m_transform;
    // World values, because the copy has no parent to supply the rest. Scale stays the local one
    // set by CopyContent: an original of local scale 1 under a parent of scale 2 yields a copy of
    // scale 1.
    to.m_localPosition = from.Position();
    to.m_localRotation = from.Rotation();
    // Once the whole copy exists, so that restored data can find the copy's other objects.
    for (const Ptr<Component>& component : restored) {
        if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(component.Get())) {
            receiver->OnAfterDeserialize();
        }
    }
    // Does nothing for an inactive original; for an active one it flips the flag and syncs the
    // whole copy.
    copy.SetActive(original.m_activeSelf);
    return root;
}

// Fills this object from the original, then creates and fills each child in turn. The caller sets
// this object's own position and rotation, since a root takes world values and a child local ones.
// One list of restored components is shared by the whole recursion.
void WorldObject::CopyContent(const WorldObject& original, Application& application,
                              std::vector<Ptr<Component>>& restored) {
    m_transform->m_localScale = original.m_transform->m_localScale;
    m_layer = original.m_layer;
    for (const auto& component : original.m_components) {
        if (component->IsDestroyed()) {
            continue;
        }
        if (const auto* cloneable = dynamic_cast<const ICloneableComponent*>(component.get())) {
            if (auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(component.get())) {
                receiver->OnBeforeSerialize();
            }
            if (auto clone = cloneable->CloneComponent()) {
                // Tested before the move below, which leaves the clone pointer empty.
                if (dynamic_cast<ISerializationCallbackReceiver*>(clone.get())) {
                    restored.emplace_back(clone.get());
                }
                Attach(std::move(clone));
            }
        }
    }
    for (const Transform* childTransform : original.m_transform->m_children) {
        const WorldObject& source = *childTransform->m_worldObject;
        if (source.IsDestroyed()) {
            continue;
        }
        WorldObject& child = *application.CreateWorldObject(source.Name());
        child.m_activeSelf = source.m_activeSelf;
        // Linked before the child's components are copied: Attach syncs each behaviour, and
        // without the inactive root above it an active child would already count as active in the
        // hierarchy.
        child.m_transform->m_parent = m_transform;
        m_transform->m_children.push_back(child.m_transform);
        child.m_transform->m_localPosition = childTransform->m_localPosition;
        child.m_transform->m_localRotation = childTransform->m_localRotation;
        child.CopyContent(source, application, restored);
    }
}

Ptr<Transform> WorldObject::GetTransform() const {
    return Ptr<Transform>(m_transform);
}

// Walks from this object up to the root, and one inactive object on the way is enough for false.
bool WorldObject::ActiveInHierarchy() const {
    if (!m_application) {
        return false;
    }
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
    // Compared before and after, because under an inactive ancestor the flag changes but the
    // effective state does not, and then no behaviour needs syncing.
    const bool wasActive = ActiveInHierarchy();
    m_activeSelf = active;
    if (ActiveInHierarchy() != wasActive) {
        SyncSubtree();
    }
}

// Matches the exact dynamic type, so asking for a base class does not find a component of a
// derived one. Destroyed components still in the list are passed over.
Component* WorldObject::FindComponent(const std::type_info& type) const {
    for (const auto& component : m_components) {
        const Component& object = *component;
        if (!object.IsDestroyed() && typeid(object) == type) {
            return component.get();
        }
    }
    return nullptr;
}

void WorldObject::AttachComponent(std::shared_ptr<Component> component) {
    // A transform is refused because Attach would make it replace m_transform and cut the object
    // off from its place in the tree.
    if (!component || component->m_worldObject || dynamic_cast<Transform*>(component.get())) {
        throw Runtime::ArgumentException("Only a new component other than a transform can be attached.");
    }
    Attach(std::move(component));
}

void WorldObject::Attach(std::shared_ptr<Component> component) {
    component->m_worldObject = this;
    // The reference stays good after the pointer is moved into the list, since the component
    // itself does not move.
    Component& attached = *component;
    m_components.push_back(std::move(component));
    if (auto* transform = dynamic_cast<Transform*>(&attached)) {
        m_transform = transform;
    } else if (auto* behaviour = dynamic_cast<Behaviour*>(&attached); behaviour && m_application) {
        m_application->Register(*behaviour);
        // During destruction a behaviour is still registered but not synced.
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
        // The copy holds plain pointers, and an earlier callback may have removed a child. Looking
        // it up in the current list first avoids following a pointer that may no longer be valid.
        if (std::find(m_transform->m_children.begin(), m_transform->m_children.end(), child) !=
            m_transform->m_children.end()) {
            child->m_worldObject->SyncSubtree();
        }
    }
}

// Lists each parent before its descendants. The shared pointers keep the objects alive while the
// caller works through them.
void WorldObject::CollectSubtree(std::vector<std::shared_ptr<WorldObject>>& objects) {
    objects.push_back(std::static_pointer_cast<WorldObject>(shared_from_this()));
    for (Transform* child : m_transform->m_children) {
        child->m_worldObject->CollectSubtree(objects);
    }
}

void WorldObject::DestroyNow() {
    if (m_application) {
        m_application->DestroyWorldObjectNow(*this);
    } else {
        DestroyTemplateNow();
    }
}

void WorldObject::DestroyTemplateNow() {
    if (IsDestroyed()) {
        return;
    }
    // Nothing of a template ever woke, so nothing is told.
    if (Transform* parent = m_transform->m_parent) {
        std::erase(parent->m_children, m_transform);
        m_transform->m_parent = nullptr;
    }
    std::vector<std::shared_ptr<WorldObject>> subtree;
    CollectSubtree(subtree);
    for (const auto& member : subtree) {
        // Components are marked before the object that owns them.
        for (const auto& component : member->m_components) {
            component->MarkDestroyed();
        }
        member->MarkDestroyed();
    }
}

}  // namespace Engine
