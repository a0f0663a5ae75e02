/*
 * Declares the steps that take packed 64-bit words to raw item info and on to finished equipment
 * and artifact data, along with property rolls and table lookups. A caller decodes words with
 * ToEquipmentInfo or ToArtifactInfo and passes the result to ToEquipmentData or ToArtifactData.
 * The generator, the bounds and the item to change come in as arguments, so the order of rolls is
 * the caller's to keep. Only Shuffle has its body here, because a template must be visible where
 * it is used.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/combat/PropertyEnums.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "game/ArtifactData.h"
#include "game/EquipmentData.h"
#include "game/RawArtifactInfo.h"
#include "game/RawEquipmentInfo.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Application.h"
#include "tables/AbilityConfigItem.h"
#include "tables/BuffConfigItem.h"
#include "tables/EquipmentConfigItem.h"
#include "tables/MainPropConfigItem.h"
#include "tables/RolePropertyItem.h"
#include "tables/RuntimeNames.h"
#include "tables/SecPropConfigItem.h"

namespace Manager {
// A forward declaration is enough, because only Clone's signature names the class, and only inside
// shared_ptr.
class HeroRelativeData;
}

// The item rolls, the lookups the item records need and small helpers over the battle's records.
// Rolls are bit-exact: single-precision steps in the written order, one generator per decode.
class StaticExtensions {
public:
    // The order is Water, Fire, Storm, Light, Dark, and the percent array below keeps it, so an
    // index stands for one element in both: index 2 is Storm here and StormPercent there. Reorder
    // or extend the two together.
    static inline const EPropertyAddType s_randomElementTypeArr[5] = {
        EPropertyAddType::ElementDamage_Water, EPropertyAddType::ElementDamage_Fire,
        EPropertyAddType::ElementDamage_Storm, EPropertyAddType::ElementDamage_Light,
        EPropertyAddType::ElementDamage_Dark};
    static inline const EPropertyAddType s_randomPercentElementTypeArr[5] = {
        EPropertyAddType::ElementDamage_WaterPercent, EPropertyAddType::ElementDamage_FirePercent,
        EPropertyAddType::ElementDamage_StormPercent, EPropertyAddType::ElementDamage_LightPercent,
        EPropertyAddType::ElementDamage_DarkPercent};

    static std::shared_ptr<Manager::EquipmentData> ToEquipmentData(
        std::shared_ptr<Manager::RawEquipmentInfo> info);
    static std::shared_ptr<Manager::ArtifactData> ToArtifactData(
        std::shared_ptr<Manager::RawArtifactInfo> info);

    // Three words: uid; special property, strengthen level, quality, rank; drop map and stage, row id.
    // Fewer words raise IndexOutOfRangeException.
    static std::shared_ptr<Manager::RawEquipmentInfo> ToEquipmentInfo(const std::vector<uint64_t>& words);
    // The item a row gives at that quality and rank, rolled from seed 0 without limits.
    static std::shared_ptr<Manager::RawEquipmentInfo> GetEquipmentInfo(
        const std::shared_ptr<const Config::EquipmentConfigItem>& configItem, uint8_t quality, int32_t rank);
    // Two words: uid; breakout level, level, row id.
    static std::shared_ptr<Manager::RawArtifactInfo> ToArtifactInfo(const std::vector<uint64_t>& words);

    // One property roll; gradeMin and gradeMax bound the grade scale of the type at that rank.
    static float RandomValue(EPropertyAddType type, int32_t qualityType, uint8_t quality, int32_t rank,
                             Ecs::Math::Random& random, bool limit, Ecs::Math::float2& bound, bool isFixValue,
                             float fixFactor, float& gradeMin, float& gradeMax);
    // The generator comes by reference, so a draw taken here moves it on for the next roll, and
    // rolling in another order can give other values from the same seed. bound, gradeMin and
    // gradeMax are plain references too, so a caller needs variables for them even when it ignores
    // the results.
    static float RandomValue(const std::shared_ptr<const Config::MainPropConfigItem>& configItem,
                             int32_t qualityType, uint8_t quality, int32_t rank, Ecs::Math::Random& random,
                             bool limit, Ecs::Math::float2& bound, bool isFixValue, float fixFactor,
                             float& gradeMin, float& gradeMax);
    static float RandomValue(const std::shared_ptr<const Config::SecPropConfigItem>& configItem,
                             uint8_t quality, int32_t rank, Ecs::Math::Random& random, bool limit,
                             Ecs::Math::float2& bound, bool isFixValue, float fixFactor, float& gradeMin,
                             float& gradeMax);

    // Returns nothing, so its outcome lands in info. GetSpecialProp takes the same row and id
    // lists but no item, and hands a list back instead.
    static void RefreshSpecialProp(const Config::EquipmentConfigItem& configItem,
                                   Manager::RawEquipmentInfo& info,
                                   const std::vector<int32_t>& specPropIdList,
                                   const std::vector<int32_t>& specResultIdList);
    static std::vector<Manager::RawEquipmentInfo::SpecialProp> GetSpecialProp(
        const Config::EquipmentConfigItem& configItem, const std::vector<int32_t>& specPropIdList,
        const std::vector<int32_t>& specResultIdList);
    static bool IsMainPropType(EPropertyAddType type);
    // Raises ArgumentException "无效参数: {0}" for a type that belongs to no element.
    static bool IsTargetElement(EPropertyAddType addType, EElementType elementType);
    // The vocation level needed to wear the item.
    static int32_t GetNeedLevel(const std::shared_ptr<Manager::EquipmentData>& equipment);

    // The column of a property kind; 0 for kinds the row has none of.
    static float GetValue(const std::shared_ptr<const Config::RolePropertyItem>& item, EPropertyType type);
    static std::unordered_map<uint8_t, std::shared_ptr<Manager::HeroRelativeData>> Clone(
        const std::unordered_map<uint8_t, std::shared_ptr<Manager::HeroRelativeData>>& map);
    // A shuffled copy, from the engine's random source (not the roll generator).
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list);

    // The type of the record picks the overload. The result points to a const row, so callers can
    // read the table but not write through it.
    static std::shared_ptr<const Config::AbilityConfigItem> GetConfig(const AbilityInstance& instance);
    static std::shared_ptr<const Config::EquipmentConfigItem> GetConfig(const ItemInstance& instance);
    static std::shared_ptr<const Config::BuffConfigItem> GetConfig(const BuffInstance& instance);
    static std::shared_ptr<const Config::AbilityConfigItem> Get(const Ecs::BlobRef<AbilitySetting>& setting);
    static std::shared_ptr<const Config::EquipmentConfigItem> Get(const Ecs::BlobRef<ItemSetting>& setting);
    static std::shared_ptr<const Config::BuffConfigItem> Get(const Ecs::BlobRef<BuffSetting>& setting);

private:
    // GetSpecialProp, Clone, Shuffle, GetConfig and Get have no hotfix line below.
    TAVRIX_HOOKABLE(StaticExtensions, "StaticExtensions");
    TAVRIX_HOTFIX(ToEquipmentData);
    TAVRIX_HOTFIX(ToArtifactData);
    TAVRIX_HOTFIX(ToEquipmentInfo);
    TAVRIX_HOTFIX(GetEquipmentInfo);
    TAVRIX_HOTFIX(ToArtifactInfo);
    // The overload numbers run against the declaration order above: 0 is the secondary row, 1 the
    // main row, 2 the property type. The signature has to match its declaration, as the name alone
    // does not tell the three apart.
    TAVRIX_HOTFIX_OVERLOAD(RandomValue, 0,
                           float(const std::shared_ptr<const Config::SecPropConfigItem>&, uint8_t, int32_t,
                                 Ecs::Math::Random&, bool, Ecs::Math::float2&, bool, float, float&, float&));
    TAVRIX_HOTFIX_OVERLOAD(RandomValue, 1,
                           float(const std::shared_ptr<const Config::MainPropConfigItem>&, int32_t, uint8_t,
                                 int32_t, Ecs::Math::Random&, bool, Ecs::Math::float2&, bool, float, float&,
                                 float&));
    TAVRIX_HOTFIX_OVERLOAD(RandomValue, 2,
                           float(EPropertyAddType, int32_t, uint8_t, int32_t, Ecs::Math::Random&, bool,
                                 Ecs::Math::float2&, bool, float, float&, float&));
    TAVRIX_HOTFIX(RefreshSpecialProp);
    TAVRIX_HOTFIX(IsMainPropType);
    TAVRIX_HOTFIX(IsTargetElement);
    TAVRIX_HOTFIX(GetNeedLevel);
    TAVRIX_HOTFIX(GetValue);
};

// Swaps each position of the copy with one drawn from the whole list, so n elements take n draws
// from the shared engine source and an empty list takes none. With A, B, C and draws 2, 0, 1 the
// copy becomes C B A, then B C A, then B A C.
template <class T>
std::vector<T> StaticExtensions::Shuffle(const std::vector<T>& list) {
    std::vector<T> shuffled = list;
    Engine::Random& random = Engine::Application::Current()->GetRandom();
    const int size = static_cast<int>(shuffled.size());
    for (int p = 0; p < size; ++p) {
        // The draw is used directly as an index, so it has to stay below size.
        std::swap(shuffled[static_cast<std::size_t>(p)],
                  shuffled[static_cast<std::size_t>(random.Range(0, size))]);
    }
    return shuffled;
}
