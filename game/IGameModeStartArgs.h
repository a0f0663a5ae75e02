#pragma once

namespace Manager {

// Marks the arguments given to GameStateManager::Start.
class IGameModeStartArgs {
public:
    virtual ~IGameModeStartArgs() = default;
};

}  // namespace Manager
