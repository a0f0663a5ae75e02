#pragma once

#include "platform/runtime/NativeType.h"

namespace Manager {

// A manager ticked by GameManager::OnUpdate; an ECS manager only in a battle, with scaled time.
class IUpdater {
public:
    virtual ~IUpdater() = default;
    virtual void OnUpdate(float deltaTime) = 0;
};
TAVRIX_NATIVE_CLASS(IUpdater, "Manager.IUpdater");

}  // namespace Manager
