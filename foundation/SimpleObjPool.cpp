#include "foundation/SimpleObjPool.h"

#include <algorithm>

#include "platform/runtime/Errors.h"

using Engine::Ptr;
using Engine::Quaternion;
using Engine::Space;
using Engine::Transform;
using Engine::Vector3;
using Engine::WorldObject;

namespace {

// An absent instance (no template left to copy) is passed through untouched.
Ptr<WorldObject> Reset(Ptr<WorldObject> instance, const Ptr<Transform>& parent, bool resetScale) {
    if (instance) {
        const Ptr<Transform> transform = instance->GetTransform();
        transform->SetParent(parent);
        transform->SetLocalPosition(Vector3::Zero());
        transform->SetLocalRotation(Quaternion::Identity());
        if (resetScale) {
            transform->SetLocalScale(Vector3::One());
        }
    }
    return instance;
}

Ptr<WorldObject> Place(Ptr<WorldObject> instance, const Ptr<Transform>& parent, Vector3 position,
                       Quaternion rotation, Space space) {
    if (instance) {
        const Ptr<Transform> transform = instance->GetTransform();
        transform->SetParent(parent);
        if (space == Space::Self) {
            transform->SetLocalPosition(position);
            transform->SetLocalRotation(rotation);
        } else {
            transform->SetPosition(position);
            transform->SetRotation(rotation);
        }
    }
    return instance;
}

}  // namespace

SimpleObjPool::ObjPool::ObjPool(const Ptr<WorldObject>& prefab, int initSize, int initCap)
    : m_prefab(prefab) {
    m_objStack.reserve(static_cast<size_t>(std::max({initCap, initSize, 0})));
    for (int i = 0; i < initSize; ++i) {
        if (const Ptr<WorldObject> instance = WorldObject::Instantiate(m_prefab)) {
            instance->SetActive(false);
            m_objStack.push_back(instance);
        }
    }
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, prefab.Get(), initSize, initCap);
    }
}

Ptr<WorldObject> SimpleObjPool::ObjPool::Spawn() {
    if (hotfix_Spawn_0) {
        return hotfix_Spawn_0.Invoke<WorldObject*>(this);
    }
    // Resting instances that the engine destroyed meanwhile (with their scene, say) are dropped.
    Ptr<WorldObject> instance;
    while (!instance && !m_objStack.empty()) {
        instance = m_objStack.back();
        m_objStack.pop_back();
    }
    if (!instance) {
        instance = WorldObject::Instantiate(m_prefab);
    }
    if (instance) {
        instance->SetActive(true);
    }
    return instance;
}

Ptr<WorldObject> SimpleObjPool::ObjPool::Spawn(Vector3 position, Quaternion rotation, Space space) {
    if (hotfix_Spawn_1) {
        return hotfix_Spawn_1.Invoke<WorldObject*>(this, position, rotation, space);
    }
    return Place(Spawn(), nullptr, position, rotation, space);
}

Ptr<WorldObject> SimpleObjPool::ObjPool::Spawn(const Ptr<Transform>& parent, Vector3 position,
                                               Quaternion rotation, Space space) {
    if (hotfix_Spawn_2) {
        return hotfix_Spawn_2.Invoke<WorldObject*>(this, parent.Get(), position, rotation, space);
    }
    return Place(Spawn(), parent, position, rotation, space);
}

Ptr<WorldObject> SimpleObjPool::ObjPool::SpawnAndReset(bool resetScale) {
    if (hotfix_SpawnAndReset_0) {
        return hotfix_SpawnAndReset_0.Invoke<WorldObject*>(this, resetScale);
    }
    return Reset(Spawn(), nullptr, resetScale);
}

Ptr<WorldObject> SimpleObjPool::ObjPool::SpawnAndReset(const Ptr<Transform>& parent, bool resetScale) {
    if (hotfix_SpawnAndReset_1) {
        return hotfix_SpawnAndReset_1.Invoke<WorldObject*>(this, parent.Get(), resetScale);
    }
    return Reset(Spawn(), parent, resetScale);
}

void SimpleObjPool::ObjPool::Despawn(const Ptr<WorldObject>& instance) {
    if (hotfix_Despawn) {
        return hotfix_Despawn.Invoke<void>(this, instance.Get());
    }
    // An absent or destroyed instance has nothing left to keep.
    if (!instance) {
        return;
    }
    m_objStack.push_back(instance);
    instance->GetTransform()->SetParent(nullptr);
    instance->SetActive(false);
}

std::shared_ptr<SimpleObjPool::ObjPool> SimpleObjPool::GetPool(const Ptr<WorldObject>& prefab, int initSize,
                                                               int initCap) {
    if (hotfix_GetPool) {
        return hotfix_GetPool.Invoke<std::shared_ptr<ObjPool>>(prefab.Get(), initSize, initCap);
    }
    const WorldObject* key = prefab.Get();
    if (!key) {
        throw Runtime::ArgumentNullException("Value cannot be null.\nParameter name: prefab");
    }
    std::shared_ptr<ObjPool>& pool = m_cachePool[key->GetInstanceID()];
    if (!pool) {
        pool = std::make_shared<ObjPool>(prefab, initSize, initCap);
    }
    return pool;
}

Ptr<WorldObject> SimpleObjPool::Spawn(const Ptr<WorldObject>& prefab) {
    if (hotfix_Spawn_0) {
        return hotfix_Spawn_0.Invoke<WorldObject*>(prefab.Get());
    }
    return GetPool(prefab, 0, 8)->Spawn();
}

Ptr<WorldObject> SimpleObjPool::Spawn(const Ptr<WorldObject>& prefab, Vector3 position, Quaternion rotation,
                                      Space space) {
    if (hotfix_Spawn_1) {
        return hotfix_Spawn_1.Invoke<WorldObject*>(prefab.Get(), position, rotation, space);
    }
    return GetPool(prefab, 0, 8)->Spawn(position, rotation, space);
}

Ptr<WorldObject> SimpleObjPool::Spawn(const Ptr<WorldObject>& prefab, const Ptr<Transform>& parent,
                                      Vector3 position, Quaternion rotation, Space space) {
    if (hotfix_Spawn_2) {
        return hotfix_Spawn_2.Invoke<WorldObject*>(prefab.Get(), parent.Get(), position, rotation, space);
    }
    return GetPool(prefab, 0, 8)->Spawn(parent, position, rotation, space);
}

Ptr<WorldObject> SimpleObjPool::SpawnAndReset(const Ptr<WorldObject>& prefab, bool resetScale) {
    if (hotfix_SpawnAndReset_0) {
        return hotfix_SpawnAndReset_0.Invoke<WorldObject*>(prefab.Get(), resetScale);
    }
    return GetPool(prefab, 0, 8)->SpawnAndReset(resetScale);
}

Ptr<WorldObject> SimpleObjPool::SpawnAndReset(const Ptr<WorldObject>& prefab, const Ptr<Transform>& parent,
                                              bool resetScale) {
    if (hotfix_SpawnAndReset_1) {
        return hotfix_SpawnAndReset_1.Invoke<WorldObject*>(prefab.Get(), parent.Get(), resetScale);
    }
    return GetPool(prefab, 0, 8)->SpawnAndReset(parent, resetScale);
}

void SimpleObjPool::Despawn(const Ptr<WorldObject>& prefab, const Ptr<WorldObject>& instance) {
    if (hotfix_Despawn) {
        return hotfix_Despawn.Invoke<void>(prefab.Get(), instance.Get());
    }
    GetPool(prefab, 0, 8)->Despawn(instance);
}
