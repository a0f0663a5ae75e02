#pragma once

#include <cstdint>

#include "battle/world/Property.h"

enum class ETeamEffectFilter : uint8_t { None = 0, Close = 1, Ranged = 2 };

// Which units a team bonus reaches: a vocation (ERoleVocation, 0 for any) and a filter.
struct TeamEffectKey {
    uint8_t vocation = 0;
    uint8_t filter = 0;  // ETeamEffectFilter

    TeamEffectKey() = default;
    TeamEffectKey(uint8_t vocation, uint8_t filter) : vocation(vocation), filter(filter) {}

    // 0 on either side matches anything.
    bool Equals(const TeamEffectKey& other) const {
        return (vocation == 0 || other.vocation == 0 || vocation == other.vocation) &&
               (filter == 0 || other.filter == 0 || filter == other.filter);
    }
};

// One team bonus of the player's heroes.
struct TeamEffect {
    TeamEffectKey key;
    PropertyAdd propertyAdd;
};
