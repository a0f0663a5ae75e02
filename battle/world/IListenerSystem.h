#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

enum class EGameMode : uint8_t { NormalMode = 0, DefenseMode = 1 };
TAVRIX_NATIVE_TYPE(EGameMode, "EGameMode");

// A battle system told of battle entry, exit and reset by the game manager, which walks the world's
// systems in creation order. An exception from OnEnterGame aborts the entry.
class IListenerSystem {
public:
    virtual ~IListenerSystem() = default;
    virtual void OnEnterGame(EGameMode mode) = 0;
    virtual void OnExitGame() = 0;
    virtual void OnResetGame() = 0;
};
