#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "battle/combat/PropertyEnums.h"
#include "battle/combat/RuntimeNames.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/RuntimeNames.h"
#include "game/ISpecialPropData.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/RuntimeNames.h"
#include "tables/EquipmentConfigItem.h"
#include "tables/RuntimeNames.h"

namespace Manager {

// One rolled property of an item.
struct PropValue {
    EPropertyAddType type = EPropertyAddType::Invalid;
    float value = 0.0f;

    friend bool operator==(const PropValue&, const PropValue&) = default;
};

// An equipment item decoded from its packed words, every property value rolled from its seed.
class RawEquipmentInfo {
public:
    // A special property (or none) and its level bonus.
    using SpecialProp = std::pair<std::shared_ptr<const ISpecialPropData>, int32_t>;

    RawEquipmentInfo();

    uint64_t uid = 0;
    uint32_t seed = 0;
    int32_t id = 0;
    int32_t rank = 0;
    int32_t strengthenLevel = 0;
    int32_t dropMap = 0;
    int32_t dropStage = 0;
    EQuality quality{};
    PropValue mainProp;
    int32_t mainPropGrade = 0;
    Ecs::Math::float2 mainPropGradeBound;
    std::vector<PropValue> secProps;
    std::vector<int32_t> secPropGrades;
    std::vector<Ecs::Math::float2> secPropGradeBounds;
    std::vector<PropValue> litProps;
    std::vector<int32_t> litPropGrades;
    std::vector<Ecs::Math::float2> litPropGradeBounds;
    PropValue rawMainProp;
    std::vector<PropValue> rawSecProps;
    std::vector<SpecialProp> specialPropDatas;
    // (element, vocation) to the combat rank of the main property.
    std::map<std::pair<int32_t, int32_t>, int32_t> m_combatRankCacheDict;

    // Recomputes the main and secondary properties from the rolled values at the strengthen level.
    void RefreshStrengthenLevel();
    void RefreshSpecialProp(const std::shared_ptr<const Config::EquipmentConfigItem>& configItem,
                            const std::vector<int32_t>& specPropIdList,
                            const std::vector<int32_t>& specResultIdList);
    void RefreshAllGrade();
    // 0 to 9: the tenth of [min, max] that value reaches; above max or not a number counts as max.
    static int32_t CalculateGrade(float min, float max, float value);
    void InitCombatRank();
    // The cached rank, or 0 for a pair the cache lacks.
    int32_t GetCombatRank(EElementType elementType, ERoleVocation vocation);

private:
    TAVRIX_HOOKABLE(RawEquipmentInfo, "Manager.RawEquipmentInfo");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(RefreshStrengthenLevel);
    TAVRIX_HOTFIX(RefreshSpecialProp);
    TAVRIX_HOTFIX(RefreshAllGrade);
    TAVRIX_HOTFIX(CalculateGrade);
    TAVRIX_HOTFIX(InitCombatRank);
    TAVRIX_HOTFIX(GetCombatRank);
};

}  // namespace Manager
