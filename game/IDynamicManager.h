#pragma once

#include "game/IManager.h"
#include "game/IUpdater.h"

namespace Manager {

// Only the combination: a manager ticked in and out of battle with the unscaled frame time.
class IDynamicManager : public virtual IManager, public virtual IUpdater {};

}  // namespace Manager
