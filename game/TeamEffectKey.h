#pragma once

#include <cstdint>

#include "battle/world/BattleEnums.h"
#include "battle/world/RuntimeNames.h"
#include "platform/runtime/NativeType.h"

namespace Manager {

enum class ETeamEffectFilter : uint8_t { None = 0, Close = 1, Ranged = 2 };

// Which units a team effect reaches; 0 in either field of either key matches anything.
struct TeamEffectKey {
    uint8_t vocation = 0;  // ERoleVocation
    uint8_t filter = 0;    // ETeamEffectFilter

    TeamEffectKey() = default;
    TeamEffectKey(ERoleVocation vocation, ETeamEffectFilter filter);

    bool Equals(const TeamEffectKey& other) const;
};

TAVRIX_NATIVE_TYPE(ETeamEffectFilter, "Manager.ETeamEffectFilter");
TAVRIX_NATIVE_TYPE(TeamEffectKey, "Manager.TeamEffectKey");

}  // namespace Manager
