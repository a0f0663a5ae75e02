/*
 * Ties an equipment item to its table row, sums its properties and orders items for lists.
 * Construction finds the row and runs RefreshStrengthenLevel, which ends by rebuilding the total.
 * The comparers read static sort settings shared by all items, so those must be set before a sort
 * and stay unchanged during it.
 */
#include "game/EquipmentData.h"

#include <utility>

#include "battle/combat/PropertyExtensions.h"
#include "game/CompareChain.h"
#include "tables/ConfigFinder.h"

namespace Manager {

namespace {

// Flips the finished result, so ascending order reverses the part and id tie-breakers too. For
// qualities a = 3 and b = 5 the key is 2 and b goes first; ascending makes it -2 and a goes first.
int32_t Ordered(int32_t result) {
    return EquipmentData::s_isAscendingOrder ? -result : result;
}

int32_t Quality(const EquipmentData& e) {
    return static_cast<int32_t>(e.rawInfo->quality);
}

// The rank depends on the element and vocation chosen in the static sort targets, not on the item
// alone.
int32_t Combat(const EquipmentData& e) {
    return e.rawInfo->GetCombatRank(EquipmentData::s_sortTargetElement, EquipmentData::s_sortTargetVocation);
}

void Add(PropertyAdd& total, const PropValue& prop) {
    PropertyExtensions::AddProperty(total,
                                    SimplePropertyAddSingle{static_cast<uint8_t>(prop.type), prop.value});
}

}  // namespace

// The row is looked up through info before info is moved from; this relies on configItem being
// declared ahead of rawInfo in the class.
EquipmentData::EquipmentData(std::shared_ptr<RawEquipmentInfo> info)
    : configItem(StaticConfig::ConfigFinder<Config::EquipmentConfigItem>::Find(info->id)),
      rawInfo(std::move(info)) {
    RefreshStrengthenLevel();
    // Runs after the native construction instead of replacing it, so the hook sees a filled item.
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, rawInfo);
    }
}

void EquipmentData::RefreshStrengthenLevel() {
    if (hotfix_RefreshStrengthenLevel) {
        return hotfix_RefreshStrengthenLevel.Invoke<void>(this);
    }
    // The raw item is refreshed first because the total is summed from its properties.
    rawInfo->RefreshStrengthenLevel();
    RefreshTotalProp();
}

void EquipmentData::RefreshSpecialProp(const std::vector<int32_t>& specPropIdList,
                                       const std::vector<int32_t>& specResultIdList) {
    if (hotfix_RefreshSpecialProp) {
        return hotfix_RefreshSpecialProp.Invoke<void>(this, specPropIdList, specResultIdList);
    }
    rawInfo->RefreshSpecialProp(configItem, specPropIdList, specResultIdList);
}

void EquipmentData::RefreshTotalProp() {
    if (hotfix_RefreshTotalProp) {
        return hotfix_RefreshTotalProp.Invoke<void>(this);
    }
    // Cleared first, since the additions below accumulate and a second refresh would otherwise
    // count everything twice.
    PropertyExtensions::Reset(totalProperty);
    Add(totalProperty, rawInfo->mainProp);
    // The test comes before the decrement: three entries are visited as 2, 1, 0, and an empty list
    // is skipped without the unsigned index wrapping.
    for (std::size_t i = rawInfo->secProps.size(); i-- > 0;) {
        Add(totalProperty, rawInfo->secProps[i]);
    }
    for (std::size_t i = rawInfo->litProps.size(); i-- > 0;) {
        Add(totalProperty, rawInfo->litProps[i]);
    }
}

int32_t EquipmentData::SortComparer_Quality(const std::shared_ptr<EquipmentData>& a,
                                            const std::shared_ptr<EquipmentData>& b) {
    if (hotfix_SortComparer_Quality) {
        return hotfix_SortComparer_Quality.Invoke<int32_t>(a, b);
    }
    // Higher quality first, then higher rank, then smaller part and smaller id. A hook's answer
    // above is returned as it is, without the ascending flip.
    return Ordered(CompareChain({Quality(*b) - Quality(*a), b->rawInfo->rank - a->rawInfo->rank,
                                 a->configItem->item_part - b->configItem->item_part,
                                 a->configItem->id - b->configItem->id}));
}

int32_t EquipmentData::SortComparer_Rank(const std::shared_ptr<EquipmentData>& a,
                                         const std::shared_ptr<EquipmentData>& b) {
    if (hotfix_SortComparer_Rank) {
        return hotfix_SortComparer_Rank.Invoke<int32_t>(a, b);
    }
    return Ordered(CompareChain({b->rawInfo->rank - a->rawInfo->rank, Quality(*b) - Quality(*a),
                                 a->configItem->item_part - b->configItem->item_part,
                                 a->configItem->id - b->configItem->id}));
}

int32_t EquipmentData::SortComparer_Combat_Quality(const std::shared_ptr<EquipmentData>& a,
                                                   const std::shared_ptr<EquipmentData>& b) {
    if (hotfix_SortComparer_Combat_Quality) {
        return hotfix_SortComparer_Combat_Quality.Invoke<int32_t>(a, b);
    }
    // Combat rank only decides between items equal in quality and rank, yet it is computed for
    // both items on each native comparison, because the key list is built in full before
    // CompareChain looks at it.
    return Ordered(CompareChain({Quality(*b) - Quality(*a), b->rawInfo->rank - a->rawInfo->rank,
                                 Combat(*b) - Combat(*a), a->configItem->item_part - b->configItem->item_part,
                                 a->configItem->id - b->configItem->id}));
}

int32_t EquipmentData::SortComparer_Combat_Rank(const std::shared_ptr<EquipmentData>& a,
                                                const std::shared_ptr<EquipmentData>& b) {
    if (hotfix_SortComparer_Combat_Rank) {
        return hotfix_SortComparer_Combat_Rank.Invoke<int32_t>(a, b);
    }
    return Ordered(CompareChain({b->rawInfo->rank - a->rawInfo->rank, Quality(*b) - Quality(*a),
                                 Combat(*b) - Combat(*a), a->configItem->item_part - b->configItem->item_part,
                                 a->configItem->id - b->configItem->id}));
}

}  // namespace Manager
