#pragma once

#include "game/HeroManager.h"
#include "platform/runtime/NativeType.h"

// The runtime's names of the game's collections that delegate signatures carry.
namespace Manager {

// Found through its element type's namespace.
TAVRIX_NATIVE_CLASS(HeroManager::TeamDict,
                    "System.Collections.Generic.Dictionary`2[System.Byte,Manager.HeroRelativeData]");

}  // namespace Manager
