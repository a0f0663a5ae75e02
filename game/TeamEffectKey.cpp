/*
 * Narrows the enum values to bytes and compares keys field by field; both fields have to match.
 */
#include "game/TeamEffectKey.h"

namespace Manager {

TeamEffectKey::TeamEffectKey(ERoleVocation v, ETeamEffectFilter f)
    : vocation(static_cast<uint8_t>(v)), filter(static_cast<uint8_t>(f)) {}

// Matching is not transitive: filter 0 matches 1 and 2, which do not match each other.
bool TeamEffectKey::Equals(const TeamEffectKey& other) const {
    const bool vocations = other.vocation == 0 || vocation == 0 || vocation == other.vocation;
    const bool filters = other.filter == 0 || filter == 0 || filter == other.filter;
    return vocations && filters;
}

}  // namespace Manager
