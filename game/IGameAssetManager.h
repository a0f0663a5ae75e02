#pragma once

namespace Manager {

// A game mode's asset holder; each mode extends it with its own operations.
class IGameAssetManager {
public:
    virtual ~IGameAssetManager() = default;
    virtual void OnCreate() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnReset() = 0;
};

}  // namespace Manager
