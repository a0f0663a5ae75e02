#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tables/EquipmentValueLimitConfigItem.h"

namespace Manager {

// What the item records and rolls read of the inventory: its class-wide state. The inventory's
// operations fill them.
class InventoryManager {
public:
    using ValueLimitRows = std::vector<std::shared_ptr<const Config::EquipmentValueLimitConfigItem>>;

    // Map id to that map's value-limit rows in file order; empty until the inventory is created.
    static inline std::unordered_map<int32_t, ValueLimitRows> s_mapToValueLimitConfigDict;
    // Uids of artifacts that joined during this run.
    static inline std::unordered_set<uint64_t> s_newArtifactUidSet;
};

}  // namespace Manager
