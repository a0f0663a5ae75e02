/*
 * Declares an equipment item that shares its raw data and table row with other holders and keeps
 * its own property total. Sort settings are static, so one choice applies to every list being
 * sorted. The hook slots at the end let hot-update code take over the methods they name.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "battle/world/Property.h"
#include "game/RawEquipmentInfo.h"
#include "hotupdate/hook/HookSlot.h"
#include "tables/EquipmentConfigItem.h"

namespace Manager {

// Numbering starts at 1, so COUNT is one past the last part and not the number of parts, which is
// six. An array indexed directly by part needs COUNT entries and leaves slot 0 unused.
enum class EEquipmentPart : uint8_t {
    Weapon = 1,
    Helmet = 2,
    Armor = 3,
    Boot = 4,
    Ring = 5,
    Necklace = 6,
    COUNT = 7
};

// An equipment item with its table row and the sum of its properties.
class EquipmentData {
public:
    explicit EquipmentData(std::shared_ptr<RawEquipmentInfo> rawInfo);

    // Has to stay declared before rawInfo: members are initialised in this order, and the
    // constructor reads the id before it moves the pointer away.
    std::shared_ptr<const Config::EquipmentConfigItem> configItem;
    const std::shared_ptr<RawEquipmentInfo> rawInfo;
    // A derived sum, valid as of the last RefreshTotalProp; changing rawInfo directly does not
    // update it.
    PropertyAdd totalProperty;

    // Equipment ids whose rolls take the fixed factor instead of a draw.
    static inline std::unordered_set<int32_t> s_fixValueEquipIdSet;
    static inline float s_fixValueEquipFactor = 1.0f;
    // False puts the larger quality or rank first.
    static inline bool s_isAscendingOrder = false;
    // Read, with the element below, by the two Combat comparers only.
    static inline ERoleVocation s_sortTargetVocation{};
    static inline EElementType s_sortTargetElement{};

    void RefreshStrengthenLevel();
    void RefreshSpecialProp(const std::vector<int32_t>& specPropIdList,
                            const std::vector<int32_t>& specResultIdList);
    void RefreshTotalProp();

    // Negative when a goes first.
    static int32_t SortComparer_Quality(const std::shared_ptr<EquipmentData>& a,
                                        const std::shared_ptr<EquipmentData>& b);
    static int32_t SortComparer_Rank(const std::shared_ptr<EquipmentData>& a,
                                     const std::shared_ptr<EquipmentData>& b);
    static int32_t SortComparer_Combat_Quality(const std::shared_ptr<EquipmentData>& a,
                                               const std::shared_ptr<EquipmentData>& b);
    static int32_t SortComparer_Combat_Rank(const std::shared_ptr<EquipmentData>& a,
                                            const std::shared_ptr<EquipmentData>& b);

private:
    TAVRIX_HOOKABLE(EquipmentData, "Manager.EquipmentData");
    TAVRIX_HOTFIX_CTOR(std::shared_ptr<RawEquipmentInfo>);
    TAVRIX_HOTFIX(RefreshStrengthenLevel);
    TAVRIX_HOTFIX(RefreshSpecialProp);
    TAVRIX_HOTFIX(RefreshTotalProp);
    TAVRIX_HOTFIX(SortComparer_Quality);
    TAVRIX_HOTFIX(SortComparer_Rank);
    TAVRIX_HOTFIX(SortComparer_Combat_Quality);
    TAVRIX_HOTFIX(SortComparer_Combat_Rank);
};

}  // namespace Manager
