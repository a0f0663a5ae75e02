#pragma once

#include <optional>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"

namespace Utils {

// A script component that caches its world object, its transform and the components it looks up.
class CachedBehaviour : public Engine::Behaviour {
public:
    Engine::Ptr<Engine::WorldObject> CachedWorldObject();
    Engine::Ptr<Engine::Transform> CachedTransform();

    // A type is asked of the world object once: a component found then is returned from the cache
    // ever after (absent once destroyed), and a type missing then stays missing.
    template <class T>
    Engine::Ptr<T> GetCachedComponent() {
        const std::type_index type(typeid(T));
        if (m_CachedCompentMap) {
            if (const auto found = m_CachedCompentMap->find(type); found != m_CachedCompentMap->end()) {
                return Engine::Ptr<T>(static_cast<T*>(found->second.Get()));
            }
        }
        const Engine::Ptr<Engine::WorldObject> worldObject = CachedWorldObject();
        if (!worldObject) {
            return nullptr;
        }
        if (m_CahcedCompentInitMap && m_CahcedCompentInitMap->contains(type)) {
            return nullptr;
        }
        if (!m_CahcedCompentInitMap) {
            m_CahcedCompentInitMap.emplace();
        }
        m_CahcedCompentInitMap->insert(type);
        const Engine::Ptr<T> component = worldObject->GetComponent<T>();
        if (!component) {
            return nullptr;
        }
        CheckCachedCompentMap();
        m_CachedCompentMap->emplace(type, Engine::Ptr<Engine::Component>(component));
        return component;
    }

    void CheckCachedCompentMap();

private:
    // A script component's constructor has no slot, nor has the generic lookup.
    TAVRIX_HOOKABLE(CachedBehaviour, "Utils.CachedBehaviour", Engine::Behaviour);
    TAVRIX_HOTFIX_GET(CachedWorldObject);
    TAVRIX_HOTFIX_GET(CachedTransform);
    TAVRIX_HOTFIX(CheckCachedCompentMap);

    std::optional<std::unordered_map<std::type_index, Engine::Ptr<Engine::Component>>> m_CachedCompentMap;
    std::optional<std::unordered_set<std::type_index>> m_CahcedCompentInitMap;
    Engine::Ptr<Engine::WorldObject> m_CachedWorldObj;
    Engine::Ptr<Engine::Transform> m_CachedTransform;
};

}  // namespace Utils
