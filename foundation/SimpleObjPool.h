#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/WorldObject.h"

// Pools of deactivated instances of object templates, one pool per template. Instances are handed
// out active again; attaching and detaching keep an instance's local placement. Main thread only.
class SimpleObjPool {
    using PrefabPtr = const Engine::Ptr<Engine::WorldObject>&;
    using TransformPtr = const Engine::Ptr<Engine::Transform>&;

public:
    class ObjPool {
    public:
        // Pre-makes `initSize` deactivated instances of `prefab`.
        ObjPool(const Engine::Ptr<Engine::WorldObject>& prefab, int initSize, int initCap);

        // A resting instance, or a new one when none rests; active, its parent and placement as they
        // were. Absent only when none rests and no copy can be made (template gone, no application).
        Engine::Ptr<Engine::WorldObject> Spawn();
        // Detached (Space::Self: local values, else world values).
        Engine::Ptr<Engine::WorldObject> Spawn(Engine::Vector3 position, Engine::Quaternion rotation,
                                               Engine::Space space);
        Engine::Ptr<Engine::WorldObject> Spawn(const Engine::Ptr<Engine::Transform>& parent,
                                               Engine::Vector3 position, Engine::Quaternion rotation,
                                               Engine::Space space);
        // Detached, at the origin unrotated, and at scale one when `resetScale`.
        Engine::Ptr<Engine::WorldObject> SpawnAndReset(bool resetScale);
        Engine::Ptr<Engine::WorldObject> SpawnAndReset(const Engine::Ptr<Engine::Transform>& parent,
                                                       bool resetScale);
        // Detaches and deactivates the instance and keeps it for the next spawn; nothing checks that
        // it came from this template.
        void Despawn(const Engine::Ptr<Engine::WorldObject>& instance);

    private:
        TAVRIX_HOOKABLE(ObjPool, "SimpleObjPool+ObjPool");
        TAVRIX_HOTFIX_CTOR(PrefabPtr, int, int);
        TAVRIX_HOTFIX_OVERLOAD(Spawn, 0, Engine::Ptr<Engine::WorldObject>());
        TAVRIX_HOTFIX_OVERLOAD(Spawn, 1,
                               Engine::Ptr<Engine::WorldObject>(Engine::Vector3, Engine::Quaternion,
                                                                Engine::Space));
        TAVRIX_HOTFIX_OVERLOAD(Spawn, 2,
                               Engine::Ptr<Engine::WorldObject>(TransformPtr, Engine::Vector3,
                                                                Engine::Quaternion, Engine::Space));
        TAVRIX_HOTFIX_OVERLOAD(SpawnAndReset, 0, Engine::Ptr<Engine::WorldObject>(bool));
        TAVRIX_HOTFIX_OVERLOAD(SpawnAndReset, 1, Engine::Ptr<Engine::WorldObject>(TransformPtr, bool));
        TAVRIX_HOTFIX(Despawn);

        // Resting instances, the next one to spawn last.
        std::vector<Engine::Ptr<Engine::WorldObject>> m_objStack;
        Engine::Ptr<Engine::WorldObject> m_prefab;
    };

    SimpleObjPool() = delete;

    // The template's pool, made with these sizes when the template has none yet; an absent template
    // is the argument-null error.
    static std::shared_ptr<ObjPool> GetPool(const Engine::Ptr<Engine::WorldObject>& prefab, int initSize,
                                            int initCap);

    // The forms of ObjPool on the template's pool (made with no instance and room for 8).
    static Engine::Ptr<Engine::WorldObject> Spawn(const Engine::Ptr<Engine::WorldObject>& prefab);
    static Engine::Ptr<Engine::WorldObject> Spawn(const Engine::Ptr<Engine::WorldObject>& prefab,
                                                  Engine::Vector3 position, Engine::Quaternion rotation,
                                                  Engine::Space space);
    static Engine::Ptr<Engine::WorldObject> Spawn(const Engine::Ptr<Engine::WorldObject>& prefab,
                                                  const Engine::Ptr<Engine::Transform>& parent,
                                                  Engine::Vector3 position, Engine::Quaternion rotation,
                                                  Engine::Space space);
    static Engine::Ptr<Engine::WorldObject> SpawnAndReset(const Engine::Ptr<Engine::WorldObject>& prefab,
                                                          bool resetScale);
    static Engine::Ptr<Engine::WorldObject> SpawnAndReset(const Engine::Ptr<Engine::WorldObject>& prefab,
                                                          const Engine::Ptr<Engine::Transform>& parent,
                                                          bool resetScale);
    static void Despawn(const Engine::Ptr<Engine::WorldObject>& prefab,
                        const Engine::Ptr<Engine::WorldObject>& instance);

private:
    TAVRIX_HOOKABLE(SimpleObjPool, "SimpleObjPool");
    TAVRIX_HOTFIX(GetPool);
    TAVRIX_HOTFIX_OVERLOAD(Spawn, 0, Engine::Ptr<Engine::WorldObject>(PrefabPtr));
    TAVRIX_HOTFIX_OVERLOAD(Spawn, 1,
                           Engine::Ptr<Engine::WorldObject>(PrefabPtr, Engine::Vector3, Engine::Quaternion,
                                                            Engine::Space));
    TAVRIX_HOTFIX_OVERLOAD(Spawn, 2,
                           Engine::Ptr<Engine::WorldObject>(PrefabPtr, TransformPtr, Engine::Vector3,
                                                            Engine::Quaternion, Engine::Space));
    TAVRIX_HOTFIX_OVERLOAD(SpawnAndReset, 0, Engine::Ptr<Engine::WorldObject>(PrefabPtr, bool));
    TAVRIX_HOTFIX_OVERLOAD(SpawnAndReset, 1, Engine::Ptr<Engine::WorldObject>(PrefabPtr, TransformPtr, bool));
    TAVRIX_HOTFIX(Despawn);

    // By template identity; instance ids are never reused, so a freed template's entry cannot be
    // taken for a new one.
    static inline std::unordered_map<std::int32_t, std::shared_ptr<ObjPool>> m_cachePool;
};
