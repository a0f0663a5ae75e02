/*
 * Gives nine row classes the names by which the runtime knows them. Each name is the class name
 * behind its Config namespace.
 */
#pragma once

#include "platform/runtime/NativeType.h"
#include "tables/AbilityConfigItem.h"
#include "tables/ArtifactConfigItem.h"
#include "tables/BuffConfigItem.h"
#include "tables/EquipmentConfigItem.h"
#include "tables/MainPropConfigItem.h"
#include "tables/MapMonsterPropTemplate.h"
#include "tables/MapMonsterSpawnConfigItem.h"
#include "tables/RolePropertyItem.h"
#include "tables/SecPropConfigItem.h"

// The runtime's names of the table rows that hooked signatures carry.
namespace Config {

// The class names are unqualified, so these lines must stay inside namespace Config, below the
// includes that declare the classes.
TAVRIX_NATIVE_CLASS(AbilityConfigItem, "Config.AbilityConfigItem");
TAVRIX_NATIVE_CLASS(ArtifactConfigItem, "Config.ArtifactConfigItem");
TAVRIX_NATIVE_CLASS(BuffConfigItem, "Config.BuffConfigItem");
TAVRIX_NATIVE_CLASS(EquipmentConfigItem, "Config.EquipmentConfigItem");
TAVRIX_NATIVE_CLASS(MainPropConfigItem, "Config.MainPropConfigItem");
// Only the template is named here; Map2MonsterPropConfigItem, which derives from it, has no entry
// in this list.
TAVRIX_NATIVE_CLASS(MapMonsterPropTemplate, "Config.MapMonsterPropTemplate");
TAVRIX_NATIVE_CLASS(MapMonsterSpawnConfigItem, "Config.MapMonsterSpawnConfigItem");
TAVRIX_NATIVE_CLASS(RolePropertyItem, "Config.RolePropertyItem");
TAVRIX_NATIVE_CLASS(SecPropConfigItem, "Config.SecPropConfigItem");

}  // namespace Config
