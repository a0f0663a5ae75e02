/*
 * Joins an owned artifact to its table row, adds up the properties it gives, and orders artifacts
 * for lists. Construction looks up the row by id and then runs the same property refresh that can
 * be called later; the refresh computes the fixed properties from level and breakout level and
 * adds the percent properties that are unlocked. The comparers build on small key functions, and
 * the AllArtifact ones put new artifacts ahead before handing over to the plain ones. Each public
 * method first gives way to its hook if one is set.
 */
#include "game/ArtifactData.h"

#include <utility>

#include "battle/combat/PropertyExtensions.h"
#include "game/Checked.h"
#include "game/CompareChain.h"
#include "game/InventoryManager.h"
#include "tables/ArtifactBreakoutConfigItem.h"
#include "tables/ConfigFinder.h"

namespace Manager {

namespace {

using Ptr = std::shared_ptr<ArtifactData>;

// Turns the whole comparison round for ascending order; a tie stays 0.
int32_t Ordered(int32_t result) {
    return ArtifactData::s_isAscendingOrder ? -result : result;
}

// Subtracting a from b puts the higher value first: quality 5 against 4 gives -1, so a leads.
// Level and Breakout work the same way.
int32_t Quality(const Ptr& a, const Ptr& b) {
    return b->configItem->quality - a->configItem->quality;
}
int32_t Level(const Ptr& a, const Ptr& b) {
    return b->rawInfo->level - a->rawInfo->level;
}
int32_t Breakout(const Ptr& a, const Ptr& b) {
    return b->rawInfo->breakoutLevel - a->rawInfo->breakoutLevel;
}
// The operands are the other way round here, so the smaller id leads until Ordered flips the
// result.
int32_t Id(const Ptr& a, const Ptr& b) {
    return a->configItem->id - b->configItem->id;
}

// -1 or 1 when only one of the two is new in this run, never turned round by the order; else 0.
int32_t NewFirst(const Ptr& a, const Ptr& b) {
    const bool aNew = InventoryManager::s_newArtifactUidSet.contains(a->rawInfo->uid);
    const bool bNew = InventoryManager::s_newArtifactUidSet.contains(b->rawInfo->uid);
    return aNew == bNew ? 0 : (aNew ? -1 : 1);
}

}  // namespace

// The row is found through info before info is moved into rawInfo; this holds because configItem
// is declared first in the class. A null info is not allowed, as it is dereferenced at once.
ArtifactData::ArtifactData(std::shared_ptr<RawArtifactInfo> info)
    : configItem(StaticConfig::ConfigFinder<Config::ArtifactConfigItem>::Find(info->id)),
      rawInfo(std::move(info)) {
    RefreshProp();
    // Unlike the other hooks, this one runs after the built-in work, so it sees the properties
    // already computed.
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, rawInfo);
    }
}

// Grows the base value linearly with level, then scales it by the breakout row's factor. Base 100,
// level factor 5 and level 10 give 150, and a factor of 1.2 makes that 180.
float ArtifactData::CalculateFixProp(EQuality quality, float baseValue, float levelFactor, int32_t level,
                                     int32_t breakoutLevel) {
    if (hotfix_CalculateFixProp) {
        return hotfix_CalculateFixProp.Invoke<float>(quality, baseValue, levelFactor, level, breakoutLevel);
    }
    const auto& breakout =
        StaticConfig::ConfigFinder<Config::ArtifactBreakoutConfigItem>::Find(breakoutLevel);
    // The factors start at quality 4, so quality 4 reads index 0 and quality 5 index 1. The signed
    // 64-bit index lets a lower quality come out negative instead of wrapping.
    return (static_cast<float>(level) * levelFactor + baseValue) *
           At(breakout->value_add_factor, static_cast<int64_t>(quality) - 4);
}

void ArtifactData::RefreshProp() {
    if (hotfix_RefreshProp) {
        return hotfix_RefreshProp.Invoke<void>(this);
    }
    // The total is rebuilt from a reset, otherwise each further refresh would add the same
    // properties again.
    PropertyExtensions::Reset(totalProperty);
    totalProperty.srcType = static_cast<uint8_t>(EPropertyAddSrcType::Artifact);
    const auto quality = static_cast<EQuality>(static_cast<uint8_t>(configItem->quality));
    for (const ArtifactFixProp& fix : rawInfo->rawFixProps) {
        // In a fixed property, x holds the base value and y the gain per level.
        const float value =
            CalculateFixProp(quality, fix.value.x, fix.value.y, rawInfo->level, rawInfo->breakoutLevel);
        PropertyExtensions::AddProperty(totalProperty,
                                        SimplePropertyAddSingle{static_cast<uint8_t>(fix.type), value});
    }
    for (std::size_t i = 0; i < rawInfo->rawPercentProps.size(); ++i) {
        const PropValue& percent = rawInfo->rawPercentProps[i];
        // Percent properties and their thresholds are matched by position. With a threshold of 2,
        // breakout level 1 skips the property and level 2 adds it.
        if (At(configItem->percent_prop_need_breakout_level, static_cast<int64_t>(i)) <=
            static_cast<float>(rawInfo->breakoutLevel)) {
            PropertyExtensions::AddProperty(
                totalProperty, SimplePropertyAddSingle{static_cast<uint8_t>(percent.type), percent.value});
        }
    }
}

int32_t ArtifactData::SortComparer_Quality(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_Quality) {
        return hotfix_SortComparer_Quality.Invoke<int32_t>(a, b);
    }
    // Keys are listed from strongest to weakest, with id last to settle equal artifacts. All four
    // are computed before the chain looks at them.
    return Ordered(CompareChain({Quality(a, b), Level(a, b), Breakout(a, b), Id(a, b)}));
}

int32_t ArtifactData::SortComparer_Level(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_Level) {
        return hotfix_SortComparer_Level.Invoke<int32_t>(a, b);
    }
    return Ordered(CompareChain({Level(a, b), Quality(a, b), Breakout(a, b), Id(a, b)}));
}

int32_t ArtifactData::SortComparer_BreakoutLevel(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_BreakoutLevel) {
        return hotfix_SortComparer_BreakoutLevel.Invoke<int32_t>(a, b);
    }
    return Ordered(CompareChain({Breakout(a, b), Quality(a, b), Level(a, b), Id(a, b)}));
}

int32_t ArtifactData::SortComparer_AllArtifact_Quality(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_AllArtifact_Quality) {
        return hotfix_SortComparer_AllArtifact_Quality.Invoke<int32_t>(a, b);
    }
    const int32_t first = NewFirst(a, b);
    // The new-first result is returned without passing through Ordered. The fallback calls the
    // public comparer, so a hook set on that one also takes effect here.
    return first != 0 ? first : SortComparer_Quality(a, b);
}

int32_t ArtifactData::SortComparer_AllArtifact_Level(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_AllArtifact_Level) {
        return hotfix_SortComparer_AllArtifact_Level.Invoke<int32_t>(a, b);
    }
    const int32_t first = NewFirst(a, b);
    return first != 0 ? first : SortComparer_Level(a, b);
}

int32_t ArtifactData::SortComparer_AllArtifact_BreakoutLevel(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_AllArtifact_BreakoutLevel) {
        return hotfix_SortComparer_AllArtifact_BreakoutLevel.Invoke<int32_t>(a, b);
    }
    const int32_t first = NewFirst(a, b);
    return first != 0 ? first : SortComparer_BreakoutLevel(a, b);
}

}  // namespace Manager
