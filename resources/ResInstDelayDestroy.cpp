#include "resources/ResInstDelayDestroy.h"

namespace NsLib::ResMgr {

void ResInstDelayDestroy::Start() {
    Engine::Object::Destroy(GetWorldObject(), DelayDestroyTime);
}

}  // namespace NsLib::ResMgr
