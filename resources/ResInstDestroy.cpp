/*
 * Wakes inactive instances once and reports a destroyed instance to ResourceMgr by its ID.
 */
#include "resources/ResInstDestroy.h"

#include "resources/ResourceMgr.h"

namespace NsLib::ResMgr {

void ResInstDestroy::CheckVisible() {
    if (hotfix_CheckVisible) {
        hotfix_CheckVisible.Invoke<void>(this);
        return;
    }
    if (m_IsCheckedVisible) {
        return;
    }
    // Set before the switching, so a call made from inside SetActive returns at once.
    m_IsCheckedVisible = true;
    const Engine::Ptr<Engine::WorldObject> worldObject = GetWorldObject();
    // An active instance needs no switching.
    if (worldObject && !worldObject->ActiveSelf()) {
        worldObject->SetActive(true);
        worldObject->SetActive(false);
    }
}

void ResInstDestroy::OnDestroy() {
    if (hotfix_OnDestroy) {
        hotfix_OnDestroy.Invoke<void>(this);
        return;
    }
    if (m_worldObject) {
        ResourceMgr::Instance().OnDestroyInstObject(m_worldObject->GetInstanceID());
    }
}

}  // namespace NsLib::ResMgr
