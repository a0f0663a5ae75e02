#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/combat/PropertyEnums.h"
#include "battle/combat/RuntimeNames.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/Property.h"
#include "battle/world/RuntimeNames.h"
#include "game/HeroRelativeData.h"
#include "game/RawEquipmentInfo.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Vector2.h"
#include "platform/runtime/Errors.h"
#include "tables/ConfigFinder.h"
#include "tables/MapMonsterPropTemplate.h"

// Table formulas of heroes, monsters and items: ability and team-effect levels from stars and
// equipment, the monsters' properties at a stage, the combat rank of an item's main property.
class StaticUtility {
public:
    // Levels from the first `star` wake rows and the worn items' ability-level properties; index t
    // of the result belongs to ability type t (BasicAttack to index 0).
    static std::vector<uint8_t> GetHeroAbilityLevels(
        const std::shared_ptr<Manager::HeroRelativeData>& relativeData,
        const std::vector<EAbilityType>& abilityTypes);
    // The star part alone, from the first star - 1 wake rows.
    static std::vector<uint8_t> GetHeroAbilityLevels_OnlyStar(const std::vector<EAbilityType>& indexes,
                                                              uint8_t star);
    static uint8_t GetTeamEffectLevel(const std::shared_ptr<Manager::HeroRelativeData>& relativeData);
    static uint8_t GetTeamEffectLevel_OnlyStar(uint8_t star);

    // Monster role id to its additions at the stage; raises NotImplementedException for a map
    // without a table.
    static std::unordered_map<int32_t, PropertyAdd> GetMonsterGrowProp(int32_t mapId, int32_t stage,
                                                                       EDifficulty difficulty,
                                                                       int32_t& baseCnt);
    // The stage's own row, or the second-to-last row as base and the last as growth row.
    template <class T>
    static void GetGrowProp(int32_t stage, std::shared_ptr<const T>& currentProp,
                            std::shared_ptr<const T>& growProp);
    static std::unordered_map<int32_t, PropertyAdd> Map(
        const std::shared_ptr<const Config::MapMonsterPropTemplate>& t, EDifficulty difficulty);

    // (rank factor, vocation factor) of a property type; raises ArgumentNullException for a type
    // neither property table has.
    static Ecs::Math::float2 GetCombatRank(EPropertyAddType type, ERoleVocation vocation);
    static int32_t GetCombatRank(Manager::RawEquipmentInfo& info, ERoleVocation vocation,
                                 EElementType elementType);
    static bool CheckVocation(ERoleVocation vocation, const std::vector<int32_t>& vocations);
    // Whether a UI element lies under the screen position; raises NullReferenceException without an
    // event system.
    static bool IsOverlapUI(Engine::Vector2 position);

protected:
    // For tests: forgets the cached team-effect levels.
    static void ResetCaches() { s_teamEffectLevelCacheDict.clear(); }

private:
    static inline std::vector<Engine::RaycastResult> m_raycastResults;
    static inline Engine::PointerEventData m_eventData;
    static inline std::unordered_map<uint8_t, uint32_t> s_teamEffectLevelCacheDict;

    TAVRIX_HOOKABLE(StaticUtility, "StaticUtility");
    TAVRIX_HOTFIX(GetHeroAbilityLevels);
    TAVRIX_HOTFIX(GetHeroAbilityLevels_OnlyStar);
    TAVRIX_HOTFIX(GetTeamEffectLevel);
    TAVRIX_HOTFIX(GetTeamEffectLevel_OnlyStar);
    TAVRIX_HOTFIX_OVERLOAD(GetCombatRank, 0, Ecs::Math::float2(EPropertyAddType, ERoleVocation));
    TAVRIX_HOTFIX_OVERLOAD(GetCombatRank, 1,
                           int32_t(Manager::RawEquipmentInfo&, ERoleVocation, EElementType));
    TAVRIX_HOTFIX(CheckVocation);
    TAVRIX_HOTFIX(IsOverlapUI);
};

template <class T>
void StaticUtility::GetGrowProp(int32_t stage, std::shared_ptr<const T>& currentProp,
                                std::shared_ptr<const T>& growProp) {
    using Finder = StaticConfig::ConfigFinder<T>;
    if (Finder::Contains(stage)) {
        currentProp = Finder::Find(stage);
        growProp = nullptr;
        return;
    }
    const auto& rows = Finder::All();
    if (rows.size() < 2) {
        throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    currentProp = rows[rows.size() - 2];
    growProp = rows.back();
}
