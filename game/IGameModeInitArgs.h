#pragma once

#include "platform/runtime/NativeType.h"

namespace Manager {

// Marks the arguments given to GameManager::EnterGame.
class IGameModeInitArgs {
public:
    virtual ~IGameModeInitArgs() = default;
};
TAVRIX_NATIVE_CLASS(IGameModeInitArgs, "Manager.IGameModeInitArgs");

}  // namespace Manager
