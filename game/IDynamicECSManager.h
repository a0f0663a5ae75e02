#pragma once

#include "platform/runtime/NativeType.h"

#include "game/IECSManager.h"
#include "game/IUpdater.h"

namespace Manager {

// Only the combination: an ECS manager ticked in battle with the game-speed-scaled frame time.
class IDynamicECSManager : public virtual IECSManager, public virtual IUpdater {};
TAVRIX_NATIVE_CLASS(IDynamicECSManager, "Manager.IDynamicECSManager", IECSManager, IManager, IUpdater);

}  // namespace Manager
