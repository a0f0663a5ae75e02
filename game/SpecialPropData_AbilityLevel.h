#pragma once

#include <cstdint>
#include <memory>

#include "game/ISpecialPropData.h"
#include "tables/AbilityConfigItem.h"
#include "tables/RuntimeNames.h"

namespace Manager {

// Raises the level of one ability of the hero wearing the item.
class SpecialPropData_AbilityLevel : public ISpecialPropData {
public:
    SpecialPropData_AbilityLevel(int32_t id, std::shared_ptr<const Config::AbilityConfigItem> configItem);

    int32_t id() const override { return m_id; }

    const std::shared_ptr<const Config::AbilityConfigItem> configItem;

private:
    int32_t m_id;

    TAVRIX_HOOKABLE(SpecialPropData_AbilityLevel, "Manager.SpecialPropData_AbilityLevel", ISpecialPropData);
};

}  // namespace Manager
