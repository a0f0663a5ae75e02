/*
 * Works out hero ability and team effect levels, monster values per stage, combat rank scores,
 * vocation checks and whether a screen point hits the UI. The star functions count marked wake
 * rows from the first one on. Monster values go from GetMonsterGrowProp through Grown, which takes
 * the base from Map and adds the growth. Apart from that monster path, each StaticUtility method
 * here first hands over to its hotfix slot when one is set. The team effect cache and the raycast
 * buffers outlive a call.
 */
#include "game/StaticUtility.h"

#include <string>

#include "game/Checked.h"
#include "game/SpecialPropData_AbilityLevel.h"
#include "game/StaticExtensions.h"
#include "tables/MainPropConfigItem.h"
#include "tables/Map1MonsterPropConfigItem.h"
#include "tables/Map2MonsterPropConfigItem.h"
#include "tables/Map3MonsterPropConfigItem.h"
#include "tables/Map4MonsterPropConfigItem.h"
#include "tables/Map5MonsterPropConfigItem.h"
#include "tables/RoleWakeConfigItem.h"
#include "tables/SecPropConfigItem.h"

using Manager::At;
using StaticConfig::ConfigFinder;

namespace {

using WakeRows = std::vector<std::shared_ptr<const Config::RoleWakeConfigItem>>;

// Callers index these rows by position, not by id, so the table's order decides which star a row
// belongs to.
const WakeRows& Wake() {
    return ConfigFinder<Config::RoleWakeConfigItem>::All();
}

// How many of the first `rows` wake rows raise the team effect.
uint8_t TeamEffectRows(int32_t rows) {
    uint8_t count = 0;
    // A count of zero or below reads no row and gives level 0.
    for (int32_t i = 0; i < rows; ++i) {
        count += At(Wake(), i)->team_effect_upgrade_sign ? 1 : 0;
    }
    return count;
}

// The first test is an inclusive range over the enum's numbers, so an enumerator placed between
// its two ends counts as element damage without a change here.
bool IsElementDamage(EPropertyAddType type) {
    const auto t = static_cast<int32_t>(type);
    return (t >= static_cast<int32_t>(EPropertyAddType::ElementDamage_Water) &&
            t <= static_cast<int32_t>(EPropertyAddType::ElementDamage_DarkPercent)) ||
           type == EPropertyAddType::ElementDamage || type == EPropertyAddType::ElementDamagePercent;
}

// Adds the growth row k times to the base values. For stage 12 and a growth row with id 10, k is
// 12 - 10 + 1 = 3, so an attack step of 5 adds 15. Without a growth row the base stands.
template <class T>
std::unordered_map<int32_t, PropertyAdd> Grown(int32_t stage, EDifficulty difficulty, int32_t& baseCnt) {
    std::shared_ptr<const T> current;
    std::shared_ptr<const T> grow;
    StaticUtility::GetGrowProp<T>(stage, current, grow);
    std::unordered_map<int32_t, PropertyAdd> result = StaticUtility::Map(current, difficulty);
    if (grow) {
        // A stage below the growth row that has no row of its own keeps the base values.
        const int64_t k = std::max<int64_t>(int64_t{stage} - grow->id + 1, 0);
        const auto& rows = difficulty == EDifficulty::Easy ? grow->monster_easy : grow->monster_hard;
        for (std::size_t i = rows.size(); i-- > 0;) {
            const std::vector<int32_t>& g = rows[i];
            // Columns are key, attack, life and defence, as in Map. A key with no base entry is
            // skipped, not added.
            const auto it = result.find(At(g, 0));
            if (it == result.end()) {
                continue;
            }
            // The product is formed in 64 bits before it becomes a float, so a large step times a
            // large k does not overflow an int.
            it->second.attackDamage += static_cast<float>(int64_t{At(g, 1)} * k);
            it->second.maxLife += static_cast<float>(int64_t{At(g, 2)} * k);
            it->second.defence += static_cast<float>(int64_t{At(g, 3)} * k);
        }
    }
    baseCnt = current->monster_base_cnt;
    return result;
}

}  // namespace

// Adds marked wake rows first, then bonuses from worn items. BasicAttack uses slot 0; FinalAbility
// and BasicAttackEx use the slot equal to their enum value, whatever their place in abilityTypes,
// so the list must be long enough to hold those slots.
std::vector<uint8_t> StaticUtility::GetHeroAbilityLevels(
    const std::shared_ptr<Manager::HeroRelativeData>& relativeData,
    const std::vector<EAbilityType>& abilityTypes) {
    if (hotfix_GetHeroAbilityLevels) {
        return hotfix_GetHeroAbilityLevels.Invoke<std::vector<uint8_t>>(relativeData, abilityTypes);
    }
    std::vector<uint8_t> levels(abilityTypes.size(), 0);
    // Every one of the first s rows counts here, where the other star forms count s - 1.
    const int32_t star = relativeData->m_star;
    for (int32_t i = 0; i < star; ++i) {
        const Config::RoleWakeConfigItem& row = *At(Wake(), i);
        for (const EAbilityType t : abilityTypes) {
            if (t == EAbilityType::BasicAttack && row.attack_upgrade_sign) {
                ++At(levels, 0);
            } else if ((t == EAbilityType::FinalAbility || t == EAbilityType::BasicAttackEx) &&
                       row.ability_upgrade_sign) {
                ++At(levels, static_cast<int64_t>(t));
            }
        }
    }
    // The hero's own abilities and what the worn items add to each.
    const auto& abilities = relativeData->m_heroInfo->m_abilityConfigArr;
    std::vector<int32_t> bonuses(abilities.size(), 0);
    bool found = false;
    for (const auto& [part, item] : relativeData->m_equippedItemDict) {
        const auto& specials = item->rawInfo->specialPropDatas;
        for (std::size_t p = specials.size(); p-- > 0;) {
            const auto* level =
                dynamic_cast<const Manager::SpecialPropData_AbilityLevel*>(specials[p].first.get());
            if (!level) {
                continue;
            }
            for (std::size_t a = 0; a < abilities.size(); ++a) {
                // Compares the config pointers, not ids. The first match takes the whole bonus and
                // ends the search.
                if (abilities[a] == level->configItem) {
                    bonuses[a] += specials[p].second;
                    found = true;
                    break;
                }
            }
        }
    }
    if (found) {
        for (const EAbilityType t : abilityTypes) {
            const bool basic = t == EAbilityType::BasicAttack;
            if (!basic && t != EAbilityType::FinalAbility && t != EAbilityType::BasicAttackEx) {
                continue;
            }
            uint8_t& level = At(levels, basic ? 0 : static_cast<int64_t>(t));
            for (std::size_t a = 0; a < abilities.size(); ++a) {
                const int32_t type = abilities[a]->ability_type;
                // Types 1 and 2 share one pool: a bonus of 2 on either raises both FinalAbility
                // and BasicAttackEx by 2 when both are asked for.
                if (basic ? type == 0 : (type == 1 || type == 2)) {
                    level = static_cast<uint8_t>(level + bonuses[a]);
                }
            }
        }
    }
    return levels;
}

// Counts stars alone, without items or BasicAttackEx. Star 3 reads rows 0 and 1; star 0 or 1 reads
// none. The slots are fixed, 0 for BasicAttack and 1 for FinalAbility, so a list with FinalAbility
// needs at least two entries.
std::vector<uint8_t> StaticUtility::GetHeroAbilityLevels_OnlyStar(const std::vector<EAbilityType>& indexes,
                                                                  uint8_t star) {
    if (hotfix_GetHeroAbilityLevels_OnlyStar) {
        return hotfix_GetHeroAbilityLevels_OnlyStar.Invoke<std::vector<uint8_t>>(indexes, star);
    }
    std::vector<uint8_t> levels(indexes.size(), 0);
    for (int32_t i = 0; i < star - 1; ++i) {
        const Config::RoleWakeConfigItem& row = *At(Wake(), i);
        for (const EAbilityType t : indexes) {
            if (t == EAbilityType::FinalAbility && row.ability_upgrade_sign) {
                ++At(levels, 1);
            } else if (t == EAbilityType::BasicAttack && row.attack_upgrade_sign) {
                ++At(levels, 0);
            }
        }
    }
    return levels;
}

uint8_t StaticUtility::GetTeamEffectLevel(const std::shared_ptr<Manager::HeroRelativeData>& relativeData) {
    if (hotfix_GetTeamEffectLevel) {
        return hotfix_GetTeamEffectLevel.Invoke<uint8_t>(relativeData);
    }
    return TeamEffectRows(relativeData->m_star - 1);
}

uint8_t StaticUtility::GetTeamEffectLevel_OnlyStar(uint8_t star) {
    if (hotfix_GetTeamEffectLevel_OnlyStar) {
        return hotfix_GetTeamEffectLevel_OnlyStar.Invoke<uint8_t>(star);
    }
    // The hotfix is asked before the cache, so a cached level cannot hide it and its answer is not
    // stored. A stored level is not recomputed here, so the wake rows must be in place before the
    // first call for a star.
    const auto cached = s_teamEffectLevelCacheDict.find(star);
    if (cached != s_teamEffectLevelCacheDict.end()) {
        return static_cast<uint8_t>(cached->second);
    }
    // star widens to int before the subtraction, so star 0 gives -1 and level 0 instead of
    // wrapping to 255.
    const uint8_t level = TeamEffectRows(star - 1);
    s_teamEffectLevelCacheDict.emplace(star, level);
    return level;
}

// Each map has its own row type, so a new map needs its own case. An unknown id throws before
// baseCnt is written.
std::unordered_map<int32_t, PropertyAdd> StaticUtility::GetMonsterGrowProp(int32_t mapId, int32_t stage,
                                                                           EDifficulty difficulty,
                                                                           int32_t& baseCnt) {
    switch (mapId) {
        case 1:
            return Grown<Config::Map1MonsterPropConfigItem>(stage, difficulty, baseCnt);
        case 2:
            return Grown<Config::Map2MonsterPropConfigItem>(stage, difficulty, baseCnt);
        case 3:
            return Grown<Config::Map3MonsterPropConfigItem>(stage, difficulty, baseCnt);
        case 4:
            return Grown<Config::Map4MonsterPropConfigItem>(stage, difficulty, baseCnt);
        case 5:
            return Grown<Config::Map5MonsterPropConfigItem>(stage, difficulty, baseCnt);
        default:
            throw Runtime::NotImplementedException("未实现的地图: " + std::to_string(mapId));
    }
}

// A null row gives an empty result, and a difficulty other than Easy reads the hard list. A
// repeated key throws instead of overwriting.
std::unordered_map<int32_t, PropertyAdd> StaticUtility::Map(
    const std::shared_ptr<const Config::MapMonsterPropTemplate>& t, EDifficulty difficulty) {
    std::unordered_map<int32_t, PropertyAdd> result;
    if (!t) {
        return result;
    }
    const auto& rows = difficulty == EDifficulty::Easy ? t->monster_easy : t->monster_hard;
    for (std::size_t i = rows.size(); i-- > 0;) {
        const std::vector<int32_t>& r = rows[i];
        PropertyAdd add;
        add.srcType = static_cast<uint8_t>(EPropertyAddSrcType::StagePropGrow);
        // The highest column is read first, through At; the plain indexing after it counts on a
        // row of at least four entries.
        add.defence = static_cast<float>(At(r, 3));
        add.maxLife = static_cast<float>(r[2]);
        add.attackDamage = static_cast<float>(r[1]);
        if (!result.emplace(r[0], add).second) {
            throw Runtime::ArgumentException("An item with the same key has already been added. Key: " +
                                             std::to_string(r[0]));
        }
    }
    return result;
}

// x is combat_rank / 100 and y the vocation's entry in tenths, with vocation 1 at entry 0: a rank
// of 250 and an entry of 5 give (2.5, 0.5). The main table wins when both hold the id.
Ecs::Math::float2 StaticUtility::GetCombatRank(EPropertyAddType type, ERoleVocation vocation) {
    if (hotfix_GetCombatRank_0) {
        return hotfix_GetCombatRank_0.Invoke<Ecs::Math::float2>(type, vocation);
    }
    const auto rank = [vocation](int32_t combatRank, const std::vector<int32_t>& types) {
        return Ecs::Math::float2(static_cast<float>(combatRank) / 100.0f,
                                 static_cast<float>(At(types, static_cast<int64_t>(vocation) - 1)) * 0.1f);
    };
    const int32_t id = static_cast<int32_t>(type);
    if (const auto& main = ConfigFinder<Config::MainPropConfigItem>::Dict(); main.contains(id)) {
        const auto& row = *main.at(id);
        return rank(row.combat_rank, row.combat_rank_type);
    }
    if (const auto& sec = ConfigFinder<Config::SecPropConfigItem>::Dict(); sec.contains(id)) {
        const auto& row = *sec.at(id);
        return rank(row.combat_rank, row.combat_rank_type);
    }
    const std::string_view name = EnumName(type);
    throw Runtime::ArgumentNullException("Value cannot be null. (Parameter '未填表的类型: " +
                                         (name.empty() ? std::to_string(id) : std::string(name)) + "')");
}

int32_t StaticUtility::GetCombatRank(Manager::RawEquipmentInfo& info, ERoleVocation vocation,
                                     EElementType elementType) {
    if (hotfix_GetCombatRank_1) {
        return hotfix_GetCombatRank_1.Invoke<int32_t>(info, vocation, elementType);
    }
    const auto [type, value] = info.mainProp;
    // Damage of another element scores 0 before the rank tables are consulted.
    if (IsElementDamage(type) && !StaticExtensions::IsTargetElement(type, elementType)) {
        return 0;
    }
    const Ecs::Math::float2 factors = GetCombatRank(type, vocation);
    // With factors (2.5, 0.5) and a value of 41 this is 0.5 * 102.5 = 51.25, cut to 51. Keep the
    // grouping: another order can change the last float bit, and the cut can turn that into a
    // whole point.
    return static_cast<int32_t>(factors.y * (value * factors.x));
}

bool StaticUtility::CheckVocation(ERoleVocation vocation, const std::vector<int32_t>& vocations) {
    if (hotfix_CheckVocation) {
        return hotfix_CheckVocation.Invoke<bool>(vocation, vocations);
    }
    for (const int32_t v : vocations) {
        // A 0 in the list admits every vocation, while an empty list admits none.
        if (v == 0 || v == static_cast<int32_t>(vocation)) {
            return true;
        }
    }
    return false;
}

bool StaticUtility::IsOverlapUI(Engine::Vector2 position) {
    if (hotfix_IsOverlapUI) {
        return hotfix_IsOverlapUI.Invoke<bool>(position);
    }
    Engine::EventSystem* eventSystem = Engine::EventSystem::current();
    if (!eventSystem) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    m_eventData.position = position;
    // The list is reused between calls and the answer is only whether it is empty, so old hits
    // must go first.
    m_raycastResults.clear();
    eventSystem->RaycastAll(m_eventData, m_raycastResults);
    return !m_raycastResults.empty();
}
