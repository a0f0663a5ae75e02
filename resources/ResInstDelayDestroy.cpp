/*
 * Schedules the instance's destruction on start, so DelayDestroyTime must be set before then.
 */
#include "resources/ResInstDelayDestroy.h"

namespace NsLib::ResMgr {

void ResInstDelayDestroy::Start() {
    if (hotfix_Start) {
        hotfix_Start.Invoke<void>(this);
        return;
    }
    Engine::Object::Destroy(GetWorldObject(), DelayDestroyTime);
}

}  // namespace NsLib::ResMgr
