/*
 * Fills a script component's caches on first use: the world object and transform are fetched while
 * the held pointer tests empty, then reused. In each method a set hook replaces the whole body,
 * including the caching.
 */
#include "foundation/CachedBehaviour.h"

namespace Utils {

Engine::Ptr<Engine::WorldObject> CachedBehaviour::CachedWorldObject() {
    if (hotfix_get_CachedWorldObject) {
        return hotfix_get_CachedWorldObject.Invoke<Engine::WorldObject*>(this);
    }
    if (!m_CachedWorldObj) {
        m_CachedWorldObj = GetWorldObject();
    }
    return m_CachedWorldObj;
}

Engine::Ptr<Engine::Transform> CachedBehaviour::CachedTransform() {
    if (hotfix_get_CachedTransform) {
        return hotfix_get_CachedTransform.Invoke<Engine::Transform*>(this);
    }
    if (!m_CachedTransform) {
        m_CachedTransform = GetTransform();
    }
    return m_CachedTransform;
}

void CachedBehaviour::CheckCachedCompentMap() {
    if (hotfix_CheckCachedCompentMap) {
        return hotfix_CheckCachedCompentMap.Invoke<void>(this);
    }
    // Emplacing again would discard the components already cached, so the map is created just
    // once.
    if (!m_CachedCompentMap) {
        m_CachedCompentMap.emplace();
    }
}

}  // namespace Utils
