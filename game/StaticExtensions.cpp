/*
 * Rebuilds complete equipment and artifact records from packed 64-bit words and the config tables,
 * and answers small questions about properties and rows. Rolled values are not in the words: the
 * uid yields a seed and the generator replays the rolls, so the number and order of draws must
 * stay fixed or existing items change. ToEquipmentInfo unpacks the fields and hands them to Roll,
 * which draws the main, secondary and lit properties in that order through RandomValue, then
 * refreshes the special properties and grades. GetEquipmentInfo takes the same path with a
 * constant seed, while artifacts draw a property pool instead.
 */
#include "game/StaticExtensions.h"

#include <cmath>
#include <string>

#include "battle/world/Property.h"
#include "game/Checked.h"
#include "game/HeroRelativeData.h"
#include "game/InventoryManager.h"
#include "game/SpecialPropData_AbilityLevel.h"
#include "game/TableRandom.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Rounding.h"
#include "tables/ArtifactPropPoolConfigItem.h"
#include "tables/ArtifactValueConfigItem.h"
#include "tables/ConfigFinder.h"
#include "tables/EquipmentLevelFactorConfigItem.h"
#include "tables/SpecialPropConfigItem.h"

using Manager::At;
using Manager::PropValue;
using Manager::RawArtifactInfo;
using Manager::RawEquipmentInfo;
using StaticConfig::ConfigFinder;

namespace {

// The item seed: the uid moved by a fixed addend, bits 0-15 and 32-47 of the sum.
uint32_t ItemSeed(uint64_t uid) {
    // The unsigned sum wraps around harmlessly. A sum of 0x1111222233334444 gives the seed
    // 0x22224444: the lowest 16 bits stay and bits 32-47 move down to the upper half. The other
    // bits are dropped, so different uids can share a seed.
    const uint64_t s = uid + 0x5B8FCE2B176CFC40ull;
    return static_cast<uint32_t>((s & 0xFFFFu) | ((s >> 16) & 0xFFFF0000u));
}

// Every decode starts two draws after the generator's creation.
Ecs::Math::Random RollGenerator(uint32_t seed) {
    // The two discarded draws are part of the decoding; one more or fewer would shift every roll
    // that follows.
    Ecs::Math::Random random(seed);
    random.NextUInt();
    random.NextUInt();
    return random;
}

// A value without a name is shown as its number, so error messages still identify it.
std::string TypeText(EPropertyAddType type) {
    const std::string_view name = EnumName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

// A random element kind turns into one element's kind, drawn where the type is read.
EPropertyAddType RandomElementType(int32_t type, Ecs::Math::Random& random) {
    // A random kind costs one draw and any other type costs none, so the moment of this call
    // affects the later rolls. NextInt(5) yields 0 to 4, an index into the five elements.
    if (type == static_cast<int32_t>(EPropertyAddType::RandomElementDamage)) {
        return StaticExtensions::s_randomElementTypeArr[random.NextInt(5)];
    }
    if (type == static_cast<int32_t>(EPropertyAddType::RandomElementDamagePercent)) {
        return StaticExtensions::s_randomPercentElementTypeArr[random.NextInt(5)];
    }
    // Cast without a check; a type that no table knows is caught later, when RandomValue throws.
    return static_cast<EPropertyAddType>(type);
}

// The tables hold factors and percentages as whole hundredths: 150 becomes 1.5.
float Hundredths(int32_t value) {
    return static_cast<float>(value) / 100.0f;
}

// One candidate property, with a random element already resolved and its factor already converted
// from hundredths.
struct PoolEntry {
    EPropertyAddType type;
    float factor;
};

// The working state of decoding one item. The generator is a member so that all draws advance the
// same sequence. The row is held by reference and must outlive the roll.
struct Roll {
    std::shared_ptr<RawEquipmentInfo> info;
    const Config::EquipmentConfigItem& row;
    Ecs::Math::Random random;
    // When set, the value is drawn inside bound, given as two fractions of the value span; isFix
    // counts only when this is false.
    bool limit;
    Ecs::Math::float2 bound;
    bool isFix;
    float fixFactor;

    // Supplies what is constant for the item, so callers pass just the type and receive the value
    // with its grade bounds.
    float Value(EPropertyAddType type, float& gradeMin, float& gradeMax) {
        return StaticExtensions::RandomValue(type, row.quality_type, static_cast<uint8_t>(info->quality),
                                             info->rank, random, limit, bound, isFix, fixFactor, gradeMin,
                                             gradeMax);
    }

    // Fills the last position first: each pick leaves the pool, so no property comes twice.
    void Properties(const std::vector<int32_t>& pairs, const std::vector<int32_t>& limits,
                    std::vector<PropValue>& props, std::vector<int32_t>& grades,
                    std::vector<Ecs::Math::float2>& bounds, std::vector<PropValue>* raw) {
        // The limits are indexed by quality starting from 1, so quality 3 reads entry 2. The entry
        // is the number of properties the item gets; a negative one counts as none.
        const int32_t n = At(limits, static_cast<int64_t>(info->quality) - 1);
        const auto size = static_cast<std::size_t>(std::max(n, 0));
        // Sized in advance because the positions are filled from the back. The grades stay 0 until
        // Run calls RefreshAllGrade.
        props.assign(size, {});
        grades.assign(size, 0);
        bounds.assign(size, {});
        if (raw) {
            raw->assign(size, {});
        }
        std::vector<PoolEntry> pool;
        // The list alternates type and factor, and an odd last entry is ignored. The whole pool is
        // resolved before the first pick, so a random kind costs its draw even if it is not
        // picked.
        for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
            const EPropertyAddType type = RandomElementType(pairs[k], random);
            pool.push_back({type, Hundredths(pairs[k + 1])});
        }
        // Counts from size - 1 down to 0 without letting the unsigned index wrap. With five
        // candidates and three positions the picks are NextInt(5), NextInt(4) and NextInt(3), each
        // followed by the draw of its value.
        for (std::size_t i = size; i-- > 0;) {
            const int32_t k = random.NextInt(static_cast<int32_t>(pool.size()));
            const PoolEntry entry = At(pool, k);
            // Erasing keeps the order of the remaining candidates, on which the next index
            // depends; swapping in the last one would pick other properties.
            pool.erase(pool.begin() + k);
            float gradeMin = 0.0f;
            float gradeMax = 0.0f;
            const float v = Value(entry.type, gradeMin, gradeMax);
            // The factor scales the value and its bounds alike: with 0.5, a value of 8 within 4 to
            // 12 is stored as 4 within 2 to 6.
            props[i] = {entry.type, entry.factor * v};
            if (raw) {
                (*raw)[i] = props[i];
            }
            bounds[i] = {entry.factor * gradeMin, entry.factor * gradeMax};
        }
    }

    // The steps share one generator, so main, secondary and lit properties must be drawn in this
    // order. The caller has to set quality, rank and strengthenLevel beforehand.
    std::shared_ptr<RawEquipmentInfo> Run(const std::vector<int32_t>& specPropIdList,
                                          const std::vector<int32_t>& specResultIdList) {
        RawEquipmentInfo& e = *info;
        const EPropertyAddType mainType = RandomElementType(At(row.main_prop, 0), random);
        const float m = Hundredths(At(row.main_prop, 1));
        float gradeMin = 0.0f;
        float gradeMax = 0.0f;
        const float v = Value(mainType, gradeMin, gradeMax);
        // The raw copies are taken here, before RefreshStrengthenLevel runs, so they hold the
        // value as rolled.
        e.mainProp = e.rawMainProp = {mainType, m * v};
        e.mainPropGradeBound = {m * gradeMin, m * gradeMax};
        Properties(row.sec_prop, row.sec_prop_limit, e.secProps, e.secPropGrades, e.secPropGradeBounds,
                   &e.rawSecProps);
        // Lit properties keep no raw copy, hence the null.
        Properties(row.lit_prop, row.lit_prop_limit, e.litProps, e.litPropGrades, e.litPropGradeBounds,
                   nullptr);
        // Takes no generator, so the special properties do not influence the rolls.
        StaticExtensions::RefreshSpecialProp(row, e, specPropIdList, specResultIdList);
        // Comes after the properties and their bounds are in place. Strengthening is skipped at
        // level 0, and the combat rank is set up last, once the other steps are done.
        e.RefreshAllGrade();
        if (e.strengthenLevel > 0) {
            e.RefreshStrengthenLevel();
        }
        e.InitCombatRank();
        return info;
    }
};

// The quality_value and quality_factor columns of quality type t, or none for another t.
std::pair<const std::vector<float>*, const std::vector<float>*> QualityColumns(
    const Config::MainPropConfigItem& row, int32_t t) {
    // The pointers refer into the row itself and are valid only as long as it lives.
    switch (t) {
        case 1:
            return {&row.quality_value1, &row.quality_factor1};
        case 2:
            return {&row.quality_value2, &row.quality_factor2};
        case 3:
            return {&row.quality_value3, &row.quality_factor3};
        case 4:
            return {&row.quality_value4, &row.quality_factor4};
        default:
            return {nullptr, nullptr};
    }
}

// The column value at that rank: the start value plus the factor for every rank above the first.
float AtRank(const std::pair<const std::vector<float>*, const std::vector<float>*>& columns, int64_t index,
             int32_t rank) {
    // An unknown quality type has no columns and counts as 0.
    if (!columns.first) {
        return 0.0f;
    }
    // Rank starts at 1: a start value of 10 with a factor of 2 gives 10 at rank 1 and 16 at rank
    // 4.
    return At(*columns.first, index) + At(*columns.second, index) * static_cast<float>(rank - 1);
}

int32_t CeilToInt(float value) {
    return static_cast<int32_t>(std::ceil(value));
}

}  // namespace

std::shared_ptr<Manager::EquipmentData> StaticExtensions::ToEquipmentData(
    std::shared_ptr<RawEquipmentInfo> info) {
    if (hotfix_ToEquipmentData) {
        return hotfix_ToEquipmentData.Invoke<std::shared_ptr<Manager::EquipmentData>>(info);
    }
    return std::make_shared<Manager::EquipmentData>(std::move(info));
}

std::shared_ptr<Manager::ArtifactData> StaticExtensions::ToArtifactData(
    std::shared_ptr<RawArtifactInfo> info) {
    if (hotfix_ToArtifactData) {
        return hotfix_ToArtifactData.Invoke<std::shared_ptr<Manager::ArtifactData>>(info);
    }
    return std::make_shared<Manager::ArtifactData>(std::move(info));
}

// Expects three words: the uid, then two words of packed fields. Ids must exist in the tables for
// the item to be decoded.
std::shared_ptr<RawEquipmentInfo> StaticExtensions::ToEquipmentInfo(const std::vector<uint64_t>& words) {
    if (hotfix_ToEquipmentInfo) {
        return hotfix_ToEquipmentInfo.Invoke<std::shared_ptr<RawEquipmentInfo>>(words);
    }
    const uint64_t w1 = At(words, 1);
    const uint64_t w2 = At(words, 2);
    auto info = std::make_shared<RawEquipmentInfo>();
    info->uid = At(words, 0);
    info->seed = ItemSeed(info->uid);
    // The second word holds, from the lowest bit: special result id (15 bits), special property id
    // (7), strengthen level (6), quality (4) and rank (16). For example 0x1440C00000 reads as
    // strengthen level 3, quality 4 and rank 20, with no special property.
    const auto specialResultId = static_cast<int32_t>(w1 & 0x7FFF);
    const auto specialPropId = static_cast<int32_t>((w1 >> 15) & 0x7F);
    info->strengthenLevel = static_cast<int32_t>((w1 >> 22) & 0x3F);
    info->quality = static_cast<Manager::EQuality>((w1 >> 28) & 0xF);
    info->rank = static_cast<int32_t>((w1 >> 32) & 0xFFFF);
    // The third word holds the drop map in bits 0-4, the drop stage in bits 5-18 and the item id
    // in bits 19-38.
    info->dropMap = static_cast<int32_t>(w2 & 0x1F);
    info->dropStage = static_cast<int32_t>((w2 >> 5) & 0x3FFF);
    info->id = static_cast<int32_t>((w2 >> 19) & 0xFFFFF);
    const auto& row = ConfigFinder<Config::EquipmentConfigItem>::Find(info->id);
    const bool isFix = Manager::EquipmentData::s_fixValueEquipIdSet.contains(info->id);
    bool limit = false;
    Ecs::Math::float2 bound;
    const auto& limits = Manager::InventoryManager::s_mapToValueLimitConfigDict;
    const auto rows = limits.find(info->dropMap);
    // Items with fixed values are exempt from the map's limits, so the two modes do not meet here.
    if (!isFix && rows != limits.end()) {
        // Searches from the last row to the first and stops at the first that fits, so a later row
        // takes precedence over an earlier one.
        for (std::size_t r = rows->second.size(); r-- > 0 && !limit;) {
            const Config::EquipmentValueLimitConfigItem& l = *rows->second[r];
            for (std::size_t e = l.equip_level.size(); e-- > 0;) {
                if (l.equip_level[e] != info->rank) {
                    continue;
                }
                // A matching level outside the stage range leaves the decision to an earlier row.
                if (At(l.stage_bound, 0) <= info->dropStage && info->dropStage <= At(l.stage_bound, 1)) {
                    // Percentages become fractions of the span: 20 and 60 turn into 0.2 and 0.6.
                    bound = {Hundredths(At(l.value_percent_bound, 0)),
                             Hundredths(At(l.value_percent_bound, 1))};
                    limit = true;
                }
                break;
            }
        }
    }
    std::vector<int32_t> specPropIdList;
    std::vector<int32_t> specResultIdList;
    // Id 0 means the item has no special property. Otherwise the two lists get one entry each,
    // paired by index as GetSpecialProp expects.
    if (specialPropId != 0) {
        specPropIdList.push_back(specialPropId);
        specResultIdList.push_back(specialResultId);
    }
    // Initialised by position, so the order must follow the members of Roll.
    Roll roll{info,
              *row,
              RollGenerator(info->seed),
              limit,
              bound,
              isFix,
              Manager::EquipmentData::s_fixValueEquipFactor};
    return roll.Run(specPropIdList, specResultIdList);
}

// Builds an item from its row, quality and rank alone. The seed is constant, so equal arguments
// over the same tables give equal values; there are no map limits and no special properties.
std::shared_ptr<RawEquipmentInfo> StaticExtensions::GetEquipmentInfo(
    const std::shared_ptr<const Config::EquipmentConfigItem>& configItem, uint8_t quality, int32_t rank) {
    if (hotfix_GetEquipmentInfo) {
        return hotfix_GetEquipmentInfo.Invoke<std::shared_ptr<RawEquipmentInfo>>(configItem, quality, rank);
    }
    auto info = std::make_shared<RawEquipmentInfo>();
    info->id = configItem->id;
    info->quality = static_cast<Manager::EQuality>(quality);
    info->rank = rank;
    const bool isFix = Manager::EquipmentData::s_fixValueEquipIdSet.contains(info->id);
    Roll roll{
        info, *configItem, RollGenerator(0), false, {}, isFix, Manager::EquipmentData::s_fixValueEquipFactor};
    return roll.Run({}, {});
}

// Expects two words: the uid, then the packed fields, with the breakout level in bits 38-43, the
// level in bits 44-51 and the id in bits 52-63.
std::shared_ptr<RawArtifactInfo> StaticExtensions::ToArtifactInfo(const std::vector<uint64_t>& words) {
    if (hotfix_ToArtifactInfo) {
        return hotfix_ToArtifactInfo.Invoke<std::shared_ptr<RawArtifactInfo>>(words);
    }
    const uint64_t w1 = At(words, 1);
    auto info = std::make_shared<RawArtifactInfo>();
    info->uid = At(words, 0);
    info->seed = ItemSeed(info->uid);
    info->breakoutLevel = static_cast<int32_t>((w1 >> 38) & 0x3F);
    info->level = static_cast<int32_t>((w1 >> 44) & 0xFF);
    info->id = static_cast<int32_t>((w1 >> 52) & 0xFFF);
    const auto& row = ConfigFinder<Config::ArtifactConfigItem>::Find(info->id);
    Ecs::Math::Random random = RollGenerator(info->seed);
    Manager::TableRandom<int32_t> pools;
    for (const std::vector<int32_t>& pair : row->pool_list) {
        pools.Add(At(pair, 0), At(pair, 1));
    }
    // The pool is drawn before any property type is resolved, and the later draws continue from
    // the same generator.
    const auto& pool = ConfigFinder<Config::ArtifactPropPoolConfigItem>::Find(pools.Random(random));
    const bool orange = row->quality == static_cast<int32_t>(Manager::EQuality::Orange);
    // Orange artifacts read the first column and the others the second. The percentages lie in one
    // array, with the orange group starting at entry 0 and the other at entry 4.
    const int64_t column = orange ? 0 : 1;
    const int64_t percentFrom = orange ? 0 : 4;
    // Fixed properties go before percent ones, because resolving a random element takes a draw in
    // either loop.
    for (const int32_t fixType : pool->fix_prop_type) {
        const EPropertyAddType type = RandomElementType(fixType, random);
        const auto& value = ConfigFinder<Config::ArtifactValueConfigItem>::Find(static_cast<int32_t>(type));
        // Keeps the base and the factor as a pair; no level is applied here.
        info->rawFixProps.push_back(
            {type, {At(value->fix_base_value_arr, column), At(value->fix_factor_arr, column)}});
    }
    for (std::size_t j = 0; j < pool->percent_prop_type.size(); ++j) {
        const EPropertyAddType type = RandomElementType(pool->percent_prop_type[j], random);
        const auto& value = ConfigFinder<Config::ArtifactValueConfigItem>::Find(static_cast<int32_t>(type));
        // The percentage depends on the position in the list, not on the type: the second property
        // (j = 1) reads entry 1 for orange and entry 5 otherwise.
        info->rawPercentProps.push_back(
            {type, Hundredths(At(value->percent_value_arr, percentFrom + static_cast<int64_t>(j)))});
    }
    return info;
}

// Finds the table that knows the type and passes on to the overload for its row. The main table is
// asked first, so it wins for a type listed in both.
float StaticExtensions::RandomValue(EPropertyAddType type, int32_t qualityType, uint8_t quality, int32_t rank,
                                    Ecs::Math::Random& random, bool limit, Ecs::Math::float2& bound,
                                    bool isFixValue, float fixFactor, float& gradeMin, float& gradeMax) {
    if (hotfix_RandomValue_2) {
        return hotfix_RandomValue_2.Invoke<float>(type, qualityType, quality, rank, IL::Ref(random), limit,
                                                  IL::Ref(bound), isFixValue, fixFactor, IL::Out(gradeMin),
                                                  IL::Out(gradeMax));
    }
    const auto& mainRows = ConfigFinder<Config::MainPropConfigItem>::Dict();
    if (const auto main = mainRows.find(static_cast<int32_t>(type)); main != mainRows.end()) {
        return RandomValue(main->second, qualityType, quality, rank, random, limit, bound, isFixValue,
                           fixFactor, gradeMin, gradeMax);
    }
    const auto& secRows = ConfigFinder<Config::SecPropConfigItem>::Dict();
    if (const auto sec = secRows.find(static_cast<int32_t>(type)); sec != secRows.end()) {
        return RandomValue(sec->second, quality, rank, random, limit, bound, isFixValue, fixFactor, gradeMin,
                           gradeMax);
    }
    // Reached when neither table lists the type, which includes a random element kind that was not
    // resolved and has no row of its own.
    throw Runtime::ArgumentException("未填表的类型: " + TypeText(type));
}

// Rolls between a base, set by quality and rank, and a top about half as much again, in steps of
// interval. With base 100 and interval 10 there are five steps, the top is 140, and an
// unrestricted roll gives 100, 110, 120, 130 or 140. The interval must not be zero.
float StaticExtensions::RandomValue(const std::shared_ptr<const Config::MainPropConfigItem>& configItem,
                                    int32_t qualityType, uint8_t quality, int32_t rank,
                                    Ecs::Math::Random& random, bool limit, Ecs::Math::float2& bound,
                                    bool isFixValue, float fixFactor, float& gradeMin, float& gradeMax) {
    if (hotfix_RandomValue_1) {
        return hotfix_RandomValue_1.Invoke<float>(configItem, qualityType, quality, rank, IL::Ref(random),
                                                  limit, IL::Ref(bound), isFixValue, fixFactor,
                                                  IL::Out(gradeMin), IL::Out(gradeMax));
    }
    const Config::MainPropConfigItem& row = *configItem;
    const auto columns = QualityColumns(row, qualityType);
    const float base = AtRank(columns, static_cast<int64_t>(quality) - 1, rank);
    // Rounded up to whole steps: a base of 104 with interval 10 gives 5.2, hence 6 steps and a top
    // of 154.
    const int32_t n = CeilToInt(base * 0.5f / row.interval);
    const float top = base + row.interval * static_cast<float>(n - 1);
    const float span = top - base;
    float result;
    // A limit goes before a fixed value. With base 100, span 40 and bounds 0.25 and 0.75 the
    // result lies from 110 up to 130 and need not fall on a step.
    if (limit) {
        const float lower = base + bound.x * span;
        const float upper = base + bound.y * span;
        result = lower + (upper - lower) * random.NextFloat();
    } else if (isFixValue) {
        // Takes no draw, so the generator stands where it was for the next property.
        result = base + span * fixFactor;
    } else {
        result = base + row.interval * static_cast<float>(random.NextInt(n));
    }
    // The grade bounds span the whole quality range at this rank, not just the item's own quality:
    // the lowest quality's base up to the top step of entry 5. With 200 there and interval 10, the
    // upper bound is 290.
    gradeMin = AtRank(columns, 0, rank);
    const float hi = AtRank(columns, 5, rank);
    gradeMax = hi + row.interval * static_cast<float>(CeilToInt(hi * 0.5f / row.interval) - 1);
    return result;
}

// The same three modes as for main properties, but the range comes straight from the row and does
// not grow with rank. The row holds hundredths, and both the result and the bounds are returned
// divided by 100.
float StaticExtensions::RandomValue(const std::shared_ptr<const Config::SecPropConfigItem>& configItem,
                                    uint8_t quality, int32_t rank, Ecs::Math::Random& random, bool limit,
                                    Ecs::Math::float2& bound, bool isFixValue, float fixFactor,
                                    float& gradeMin, float& gradeMax) {
    if (hotfix_RandomValue_0) {
        return hotfix_RandomValue_0.Invoke<float>(configItem, quality, rank, IL::Ref(random), limit,
                                                  IL::Ref(bound), isFixValue, fixFactor, IL::Out(gradeMin),
                                                  IL::Out(gradeMax));
    }
    const Config::SecPropConfigItem& row = *configItem;
    // The row lists a low and a high value per quality: quality 1 reads entries 0 and 1, quality 3
    // reads entries 4 and 5.
    const float lo = At(row.quality_value, 2 * static_cast<int64_t>(quality) - 2);
    const float hi = At(row.quality_value, 2 * static_cast<int64_t>(quality) - 1);
    float v;
    if (limit) {
        const float a = lo + (hi - lo) * bound.x;
        const float b = lo + (hi - lo) * bound.y;
        v = a + (b - a) * random.NextFloat();
    } else if (isFixValue) {
        v = lo + (hi - lo) * fixFactor;
    } else {
        // Rounding absorbs the float error of the division, and the added one makes the high end
        // reachable. From 200 to 300 by 25 there are 4 steps, so the draw is 0 to 4 and the result
        // 2.0 to 3.0.
        const auto steps = static_cast<int32_t>(Runtime::RoundHalfToEven((hi - lo) / row.interval));
        v = lo + row.interval * static_cast<float>(random.NextInt(steps + 1));
    }
    // The low value of the first quality and the high value of the sixth, whatever the item's own
    // quality.
    gradeMin = At(row.quality_value, 0) / 100.0f;
    gradeMax = At(row.quality_value, 11) / 100.0f;
    return v / 100.0f;
}

void StaticExtensions::RefreshSpecialProp(const Config::EquipmentConfigItem& configItem,
                                          RawEquipmentInfo& info, const std::vector<int32_t>& specPropIdList,
                                          const std::vector<int32_t>& specResultIdList) {
    if (hotfix_RefreshSpecialProp) {
        return hotfix_RefreshSpecialProp.Invoke<void>(configItem, info, specPropIdList, specResultIdList);
    }
    const std::vector<RawEquipmentInfo::SpecialProp> found =
        GetSpecialProp(configItem, specPropIdList, specResultIdList);
    // One place per id asked for; ids without a property leave theirs empty at the end.
    info.specialPropDatas.assign(specPropIdList.size(), {nullptr, 0});
    // The copy fits because GetSpecialProp yields at most one entry per id. Results are packed to
    // the front: if the first of two ids yields nothing, the second one's property takes place 0.
    std::copy(found.begin(), found.end(), info.specialPropDatas.begin());
}

// Looks up each id among the row's pairs of id and bonus. The two id lists run in parallel, the
// second naming the ability that the property raises.
std::vector<RawEquipmentInfo::SpecialProp> StaticExtensions::GetSpecialProp(
    const Config::EquipmentConfigItem& configItem, const std::vector<int32_t>& specPropIdList,
    const std::vector<int32_t>& specResultIdList) {
    std::vector<RawEquipmentInfo::SpecialProp> result;
    for (std::size_t i = 0; i < specPropIdList.size(); ++i) {
        const int32_t id = specPropIdList[i];
        for (std::size_t k = 0; k + 1 < configItem.special_prop.size(); k += 2) {
            if (configItem.special_prop[k] != id) {
                continue;
            }
            const int32_t bonus = configItem.special_prop[k + 1];
            // A bonus of -1 marks a pair without a usable value, and testing it first spares the
            // table lookup. Properties of other types yield nothing either.
            if (bonus != -1 && ConfigFinder<Config::SpecialPropConfigItem>::Find(id)->type ==
                                   static_cast<int32_t>(Manager::ESpecialPropType::AbilityLevel)) {
                const auto& ability = ConfigFinder<Config::AbilityConfigItem>::Find(
                    At(specResultIdList, static_cast<int64_t>(i)));
                result.emplace_back(std::make_shared<Manager::SpecialPropData_AbilityLevel>(id, ability),
                                    bonus);
            }
            // The first pair with the id decides, even when it yielded nothing.
            break;
        }
    }
    return result;
}

bool StaticExtensions::IsMainPropType(EPropertyAddType type) {
    if (hotfix_IsMainPropType) {
        return hotfix_IsMainPropType.Invoke<bool>(type);
    }
    // The same table that RandomValue asks first, so true means the type is rolled by the main
    // rules.
    return ConfigFinder<Config::MainPropConfigItem>::Contains(static_cast<int32_t>(type));
}

// Compares the element a property type belongs to with the given one: ElementDamage_FirePercent
// matches Fire and not Water. Damage types without a particular element match any.
bool StaticExtensions::IsTargetElement(EPropertyAddType addType, EElementType elementType) {
    if (hotfix_IsTargetElement) {
        return hotfix_IsTargetElement.Invoke<bool>(addType, elementType);
    }
    using T = EPropertyAddType;
    EElementType element;
    switch (addType) {
        case T::ElementDamage_Water:
        case T::ElementDamage_WaterPercent:
        case T::ElementPower_Water:
        case T::ElementResist_Water:
            element = EElementType::Water;
            break;
        case T::ElementDamage_Fire:
        case T::ElementDamage_FirePercent:
        case T::ElementPower_Fire:
        case T::ElementResist_Fire:
            element = EElementType::Fire;
            break;
        case T::ElementDamage_Storm:
        case T::ElementDamage_StormPercent:
        case T::ElementPower_Storm:
        case T::ElementResist_Storm:
            element = EElementType::Storm;
            break;
        case T::ElementDamage_Light:
        case T::ElementDamage_LightPercent:
        case T::ElementPower_Light:
        case T::ElementResist_Light:
            element = EElementType::Light;
            break;
        case T::ElementDamage_Dark:
        case T::ElementDamage_DarkPercent:
        case T::ElementPower_Dark:
        case T::ElementResist_Dark:
            element = EElementType::Dark;
            break;
        case T::ElementDamage:
        case T::ElementDamagePercent:
            return true;
        default:
            // Types outside the cases above are a caller's error and throw instead of returning
            // false.
            throw Runtime::ArgumentException("无效参数: " + TypeText(addType));
    }
    return element == elementType;
}

int32_t StaticExtensions::GetNeedLevel(const std::shared_ptr<Manager::EquipmentData>& equipment) {
    if (hotfix_GetNeedLevel) {
        return hotfix_GetNeedLevel.Invoke<int32_t>(equipment);
    }
    const auto& rows = ConfigFinder<Config::EquipmentLevelFactorConfigItem>::All();
    const int64_t last = static_cast<int64_t>(rows.size()) - 1;
    // Ranks start at 1 and those beyond the table use its last row: with 10 rows, rank 3 reads row
    // 2 and rank 15 reads row 9.
    return At(rows, std::min<int64_t>(equipment->rawInfo->rank - 1, last))->hero_level;
}

// Maps a property type to its column in the role's row. A type without a column reads as 0 and
// raises no error.
float StaticExtensions::GetValue(const std::shared_ptr<const Config::RolePropertyItem>& item,
                                 EPropertyType type) {
    if (hotfix_GetValue) {
        return hotfix_GetValue.Invoke<float>(item, type);
    }
    const Config::RolePropertyItem& r = *item;
    using T = EPropertyType;
    switch (type) {
        case T::MaxLife:
            return r.max_life;
        case T::LifeRegen:
            return r.life_regen;
        case T::MaxEnergy:
            return r.max_energy;
        case T::EnergyRegen:
            return r.energy_regen;
        case T::AttackDamage:
            return r.attack_dmg;
        case T::Defence:
            return r.defence;
        case T::DamageResist:
            return r.damage_resist;
        case T::ElementDamage_Water:
            return r.water_damage;
        case T::ElementDamage_Fire:
            return r.fire_damage;
        case T::ElementDamage_Storm:
            return r.storm_damage;
        case T::ElementDamage_Light:
            return r.light_damage;
        case T::ElementDamage_Dark:
            return r.dark_damage;
        case T::ElementResist_Water:
            return r.water_resist;
        case T::ElementResist_Fire:
            return r.fire_resist;
        case T::ElementResist_Storm:
            return r.storm_resist;
        case T::ElementResist_Light:
            return r.light_resist;
        case T::ElementResist_Dark:
            return r.dark_resist;
        case T::DamageCritChance:
            return r.damage_crit_chance;
        case T::HealCritChance:
            return r.heal_crit_chance;
        case T::CritEffect:
            return r.crit_effect;
        case T::CritResist:
            return r.crit_resist;
        case T::BlockChance:
            return r.blockChance;
        case T::BlockValue:
            return r.blockValue;
        case T::PreciseChance:
            return r.preciseChance;
        case T::ChaosAtkChance:
            return r.chaosAtkChance;
        case T::HitRate:
            return r.hit_rate;
        case T::DodgeRate:
            return r.dodge_rate;
        case T::Speed:
            return r.speed;
        default:
            return 0.0f;
    }
}

std::unordered_map<uint8_t, std::shared_ptr<Manager::HeroRelativeData>> StaticExtensions::Clone(
    const std::unordered_map<uint8_t, std::shared_ptr<Manager::HeroRelativeData>>& map) {
    // Copies the map but not the heroes: adding or removing entries leaves the original alone,
    // while a change to a hero shows in both. Starting with the same bucket count avoids rehashing
    // during the insertion.
    std::unordered_map<uint8_t, std::shared_ptr<Manager::HeroRelativeData>> copy(map.bucket_count());
    copy.insert(map.begin(), map.end());
    return copy;
}

// The instance carries only a reference to its setting, so the table row is found through the
// setting's id. The overloads for items and buffs work alike.
std::shared_ptr<const Config::AbilityConfigItem> StaticExtensions::GetConfig(
    const AbilityInstance& instance) {
    return Get(instance.settingRef);
}

std::shared_ptr<const Config::EquipmentConfigItem> StaticExtensions::GetConfig(const ItemInstance& instance) {
    return Get(instance.settingRef);
}

std::shared_ptr<const Config::BuffConfigItem> StaticExtensions::GetConfig(const BuffInstance& instance) {
    return Get(instance.settingRef);
}

// The setting is dereferenced at once, so the reference must point to one.
std::shared_ptr<const Config::AbilityConfigItem> StaticExtensions::Get(
    const Ecs::BlobRef<AbilitySetting>& setting) {
    return ConfigFinder<Config::AbilityConfigItem>::Find(setting->id);
}

std::shared_ptr<const Config::EquipmentConfigItem> StaticExtensions::Get(
    const Ecs::BlobRef<ItemSetting>& setting) {
    return ConfigFinder<Config::EquipmentConfigItem>::Find(setting->id);
}

std::shared_ptr<const Config::BuffConfigItem> StaticExtensions::Get(
    const Ecs::BlobRef<BuffSetting>& setting) {
    return ConfigFinder<Config::BuffConfigItem>::Find(setting->id);
}
