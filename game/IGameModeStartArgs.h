#pragma once

#include "platform/runtime/NativeType.h"

namespace Manager {

// Marks the arguments given to GameStateManager::Start.
class IGameModeStartArgs {
public:
    virtual ~IGameModeStartArgs() = default;
};
TAVRIX_NATIVE_CLASS(IGameModeStartArgs, "Manager.IGameModeStartArgs");

}  // namespace Manager
