#pragma once

namespace Manager {

// A game mode's unit spawner; each mode extends it with its own operations.
class IRoleSpawner {
public:
    virtual ~IRoleSpawner() = default;
    virtual void OnCreate() = 0;
    virtual void OnDestroy() = 0;
    virtual void OnReset() = 0;
};

}  // namespace Manager
