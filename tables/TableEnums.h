#pragma once

#include <cstdint>

// The enumerations the table records read; the battle sees them through battle/world/BattleEnums.h.
// COUNT stands for the system's __COUNT__ (one past the last kind), which C++ reserves.

enum class EElementType : uint8_t { Water = 1, Fire = 2, Storm = 3, Light = 4, Dark = 5, COUNT = 6 };

enum class ERoleVocation : uint8_t {
    All = 0,
    Tank = 1,
    Priest = 2,
    Mage = 3,
    Warrior = 4,
    Hunter = 5,
    COUNT = 6
};

namespace Manager {
enum class EQuality : uint8_t { White = 1, Green = 2, Blue = 3, Purple = 4, Orange = 5, Red = 6, COUNT = 7 };
}  // namespace Manager

namespace Config {
enum class ERoleEntityType : int32_t { Hero = 0, Monster = 1, Building = 2 };
}  // namespace Config
