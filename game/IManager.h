#pragma once

#include "platform/runtime/NativeType.h"

namespace Manager {

class GameManager;

// A manager the game manager creates at Initialize and destroys at Release.
class IManager {
public:
    virtual ~IManager() = default;
    virtual void OnCreate(GameManager& manager) = 0;
    virtual void OnDestroy() = 0;
};
TAVRIX_NATIVE_CLASS(IManager, "Manager.IManager");

}  // namespace Manager
