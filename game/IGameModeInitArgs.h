#pragma once

namespace Manager {

// Marks the arguments given to GameManager::EnterGame.
class IGameModeInitArgs {
public:
    virtual ~IGameModeInitArgs() = default;
};

}  // namespace Manager
