#pragma once

#include "platform/runtime/NativeType.h"

#include "game/IManager.h"
#include "game/IUpdater.h"

namespace Manager {

// Only the combination: a manager ticked in and out of battle with the unscaled frame time.
class IDynamicManager : public virtual IManager, public virtual IUpdater {};
TAVRIX_NATIVE_CLASS(IDynamicManager, "Manager.IDynamicManager", IManager, IUpdater);

}  // namespace Manager
