#pragma once

#include "battle/world/Property.h"
#include "game/TeamEffectKey.h"

namespace Manager {

// One team-wide bonus and the units it reaches; its addition has source type TeamEffect.
struct TeamEffect {
    TeamEffectKey key;
    PropertyAdd propertyAdd;
};

TAVRIX_NATIVE_TYPE(TeamEffect, "Manager.TeamEffect");

}  // namespace Manager
