/*
 * Derives an item's strengthened values, property grades and combat ranks from the data it holds.
 * Strengthening reads the raw rolls and writes the current properties, so repeating it does not
 * compound; grading reads the current properties. The methods here do not call one another, so
 * whoever changes an input must rerun the steps that depend on it.
 */
#include "game/RawEquipmentInfo.h"

#include <cmath>

#include "game/Checked.h"
#include "game/StaticExtensions.h"
#include "game/StaticUtility.h"
#include "tables/ConfigFinder.h"
#include "tables/EquipmentLevelFactorConfigItem.h"
#include "tables/EquipmentUpgradeConfigItem.h"

namespace Manager {

namespace {

// A value of 0 or less gets -1, which keeps an empty property apart from grade 0.
int32_t Grade(const PropValue& prop, const Ecs::Math::float2& bound) {
    return prop.value <= 0.0f ? -1 : RawEquipmentInfo::CalculateGrade(bound.x, bound.y, prop.value);
}

}  // namespace

RawEquipmentInfo::RawEquipmentInfo() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void RawEquipmentInfo::RefreshStrengthenLevel() {
    if (hotfix_RefreshStrengthenLevel) {
        return hotfix_RefreshStrengthenLevel.Invoke<void>(this);
    }
    // Level 0 writes nothing: the current properties stay as they are.
    if (strengthenLevel == 0) {
        return;
    }
    using StaticConfig::ConfigFinder;
    // Qualities count from 1, so quality 1 reads the first entry of the rank's row.
    const float up = At(ConfigFinder<Config::EquipmentUpgradeConfigItem>::Find(rank)->up_value,
                        static_cast<int64_t>(quality) - 1);
    const float factor = ConfigFinder<Config::EquipmentLevelFactorConfigItem>::Find(strengthenLevel)->factor;
    const float u = up * static_cast<float>(strengthenLevel);
    // The result replaces the raw value, it is not added to it. With up 0.1, level 5 and factor
    // 1.2, a raw 100 gives 50 + 120 = 170.
    const auto strengthened = [u, factor](float raw) { return u * raw + raw * factor; };
    if (StaticExtensions::IsMainPropType(rawMainProp.type)) {
        mainProp = {rawMainProp.type, strengthened(rawMainProp.value)};
    }
    for (std::size_t i = rawSecProps.size(); i-- > 0;) {
        if (StaticExtensions::IsMainPropType(rawSecProps[i].type)) {
            // Raw and current lists are matched by index, so secProps must already hold an entry
            // for this one.
            At(secProps, static_cast<int64_t>(i)) = {rawSecProps[i].type, strengthened(rawSecProps[i].value)};
        }
    }
}

void RawEquipmentInfo::RefreshSpecialProp(
    const std::shared_ptr<const Config::EquipmentConfigItem>& configItem,
    const std::vector<int32_t>& specPropIdList, const std::vector<int32_t>& specResultIdList) {
    if (hotfix_RefreshSpecialProp) {
        return hotfix_RefreshSpecialProp.Invoke<void>(this, configItem, specPropIdList, specResultIdList);
    }
    StaticExtensions::RefreshSpecialProp(*configItem, *this, specPropIdList, specResultIdList);
}

int32_t RawEquipmentInfo::CalculateGrade(float min, float max, float value) {
    if (hotfix_CalculateGrade) {
        return hotfix_CalculateGrade.Invoke<int32_t>(min, max, value);
    }
    float v = value;
    if (v > max || std::isnan(v)) {
        v = max;
    }
    if (v < min) {
        v = min;
    }
    const float step = (max - min) / 10.0f;
    // Tries the highest grade first. For 10 to 20 the step is 1: 13.5 gives 3, and both 19 and 20
    // give 9. When min equals max the step is 0 and the result is 9.
    for (int32_t n = 9; n >= 1; --n) {
        if (v >= step * static_cast<float>(n) + min) {
            return n;
        }
    }
    return 0;
}

void RawEquipmentInfo::RefreshAllGrade() {
    if (hotfix_RefreshAllGrade) {
        return hotfix_RefreshAllGrade.Invoke<void>(this);
    }
    mainPropGrade = Grade(mainProp, mainPropGradeBound);
    // Values, grades and bounds are parallel lists; the grade list is written in place and must be
    // sized beforehand.
    for (std::size_t i = secProps.size(); i-- > 0;) {
        At(secPropGrades, static_cast<int64_t>(i)) =
            Grade(secProps[i], At(secPropGradeBounds, static_cast<int64_t>(i)));
    }
    for (std::size_t i = litProps.size(); i-- > 0;) {
        At(litPropGrades, static_cast<int64_t>(i)) =
            Grade(litProps[i], At(litPropGradeBounds, static_cast<int64_t>(i)));
    }
}

void RawEquipmentInfo::InitCombatRank() {
    if (hotfix_InitCombatRank) {
        return hotfix_InitCombatRank.Invoke<void>(this);
    }
    // Computes all 25 pairs ahead. The cache is a snapshot, so it needs another run after the
    // item's properties change.
    for (int32_t element = 1; element <= 5; ++element) {
        for (int32_t vocation = 1; vocation <= 5; ++vocation) {
            m_combatRankCacheDict[{element, vocation}] = StaticUtility::GetCombatRank(
                *this, static_cast<ERoleVocation>(vocation), static_cast<EElementType>(element));
        }
    }
}

int32_t RawEquipmentInfo::GetCombatRank(EElementType elementType, ERoleVocation vocation) {
    if (hotfix_GetCombatRank) {
        return hotfix_GetCombatRank.Invoke<int32_t>(this, elementType, vocation);
    }
    // Uses find, so asking for an unknown pair does not add it to the cache.
    const auto it =
        m_combatRankCacheDict.find({static_cast<int32_t>(elementType), static_cast<int32_t>(vocation)});
    return it == m_combatRankCacheDict.end() ? 0 : it->second;
}

}  // namespace Manager
