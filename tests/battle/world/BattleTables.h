/*
 * Loads the sample battle tables as JSON and keeps them editable until a test passes them on.
 * Construction parses every file, Rows gives a test the parsed rows to change, and Load fills the
 * static finders and then builds the joined role records. Edits therefore belong between
 * construction and Load.
 */
#pragma once

#include <map>
#include <string>

#include "tables/AbilityConfigItem.h"
#include "tables/BuffConfigItem.h"
#include "tables/ConfigFinder.h"
#include "tables/EquipmentConfigItem.h"
#include "tables/LinkageEffectConfigItem.h"
#include "tables/RoleConfigItem.h"
#include "tables/RoleInfoConfigItem.h"
#include "tables/RoleInfoConfigWrapper.h"
#include "tables/RolePropertyItem.h"
#include "tests/tables/SampleTables.h"

// The sample game's battle tables, each editable before they are loaded into the finders.
class BattleTables {
public:
    BattleTables() {
        for (const char* file :
             {"role.BuffConfig.json", "role.AbilityConfig.json", "equipment.EquipmentConfig.json",
              "linkage.LinkageEffectConfig.json", "role.RoleProperty.json", "role.RoleConfig.json",
              "role.RoleInfoConfig.json"}) {
            // The bare file name is the key; Rows and Load must spell it the same way.
            m_rows[file] = StaticConfig::ParseJson(ReadSampleTable(std::string("Configs/@static/") + file));
        }
    }

    // Returns a reference, so edits reach what Load reads. A name that was not loaded throws
    // instead of adding an empty table.
    StaticConfig::JsonValue& Rows(const std::string& file) { return m_rows.at(file); }

    // Into the finders, then the joined role records.
    void Load() {
        using StaticConfig::ConfigFinder;
        ConfigFinder<Config::BuffConfigItem>::Initialize(m_rows["role.BuffConfig.json"]);
        ConfigFinder<Config::AbilityConfigItem>::Initialize(m_rows["role.AbilityConfig.json"]);
        ConfigFinder<Config::EquipmentConfigItem>::Initialize(m_rows["equipment.EquipmentConfig.json"]);
        ConfigFinder<Config::LinkageEffectConfigItem>::Initialize(m_rows["linkage.LinkageEffectConfig.json"]);
        ConfigFinder<Config::RolePropertyItem>::Initialize(m_rows["role.RoleProperty.json"]);
        ConfigFinder<Config::RoleConfigItem>::Initialize(m_rows["role.RoleConfig.json"]);
        ConfigFinder<Config::RoleInfoConfigItem>::Initialize(m_rows["role.RoleInfoConfig.json"]);
        // Comes last because it joins records that the role finders must already hold.
        Config::RoleInfoConfigWrapper::Initialize();
    }

private:
    std::map<std::string, StaticConfig::JsonValue> m_rows;
};
