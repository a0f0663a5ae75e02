#pragma once

#include "battle/world/BattleEnums.h"
#include "battle/world/EventComponents.h"
#include "battle/world/Property.h"
#include "platform/runtime/NativeType.h"

// The runtime's names of the battle types that hooked and delegate signatures carry.
TAVRIX_NATIVE_TYPE(EElementType, "EElementType");
TAVRIX_NATIVE_TYPE(ERoleVocation, "ERoleVocation");
TAVRIX_NATIVE_TYPE(EAbilityType, "EAbilityType");
TAVRIX_NATIVE_TYPE(EDifficulty, "EDifficulty");
TAVRIX_NATIVE_TYPE(PropertyAdd, "PropertyAdd");
TAVRIX_NATIVE_TYPE(DamageEvent, "DamageEvent");
TAVRIX_NATIVE_TYPE(SpellEvent, "SpellEvent");

namespace Manager {

TAVRIX_NATIVE_TYPE(EQuality, "Manager.EQuality");

}  // namespace Manager
