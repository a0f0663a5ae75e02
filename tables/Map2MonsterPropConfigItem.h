#pragma once

#include "tables/MapMonsterPropTemplate.h"

namespace Config {

// A map's own monster property table: the template's columns, in a table of its own.
class Map2MonsterPropConfigItem : public MapMonsterPropTemplate {};

}  // namespace Config
