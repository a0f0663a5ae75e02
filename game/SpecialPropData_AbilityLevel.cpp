/*
 * Stores a special property's id and shares ownership of the ability row it applies to.
 */
#include "game/SpecialPropData_AbilityLevel.h"

#include <utility>

namespace Manager {

SpecialPropData_AbilityLevel::SpecialPropData_AbilityLevel(
    int32_t id, std::shared_ptr<const Config::AbilityConfigItem> configItem)
    : configItem(std::move(configItem)), m_id(id) {}

}  // namespace Manager
