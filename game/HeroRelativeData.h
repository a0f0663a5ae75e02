#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "battle/world/Property.h"
#include "battle/world/RuntimeNames.h"
#include "game/ArtifactData.h"
#include "game/EquipmentData.h"
#include "game/TeamEffectKey.h"
#include "hotupdate/hook/HookSlot.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace Manager {

// One hero of the roster: its role record, ownership, level and star, team place, team effect and
// what it wears.
class HeroRelativeData {
public:
    // The key and, per team-effect level, its additions; no levels when the role has no team effect.
    using TeamEffectLevels =
        std::pair<TeamEffectKey, std::optional<std::vector<std::vector<SimplePropertyAddSingle>>>>;

    explicit HeroRelativeData(std::shared_ptr<const Config::RoleInfoConfigWrapper> roleInfo);

    const std::shared_ptr<const Config::RoleInfoConfigWrapper> m_heroInfo;
    TeamEffectLevels m_teamEffect;
    std::map<EEquipmentPart, std::shared_ptr<EquipmentData>> m_equippedItemDict;
    std::shared_ptr<ArtifactData> m_artifactData;
    PropertyAdd m_totalPropertyAdd;
    uint32_t m_level = 0;
    uint8_t m_star = 0;
    bool m_isValid = false;
    bool m_inTeam = false;
    uint8_t m_placeIndexInTeam = 0;
    bool m_isAutoUseFinalAbility = true;

    static inline const std::unordered_map<EElementType, int32_t> s_elementOrderMap = {
        {EElementType::Fire, 1},
        {EElementType::Water, 2},
        {EElementType::Storm, 3},
        {EElementType::Light, 4},
        {EElementType::Dark, 5}};
    static inline const std::unordered_map<ERoleVocation, int32_t> s_vocationOrderMap = {
        {ERoleVocation::Tank, 1},
        {ERoleVocation::Warrior, 2},
        {ERoleVocation::Mage, 3},
        {ERoleVocation::Hunter, 4},
        {ERoleVocation::Priest, 5}};
    static inline bool s_isAscendingOrder = false;
    // Role ids unlocked during this run.
    static inline std::unordered_set<int32_t> s_newHeroIdSet;

    uint32_t Level() const;
    uint8_t Star() const;
    bool IsValid() const;
    bool InTeam() const;
    uint8_t PlaceIndexInTeam() const;
    bool IsAutoUseFinalAbility() const;
    PropertyAdd TotalPropertyAdd() const;
    // Ignored while the player does not own the hero.
    void SetLevel(uint32_t value);
    void SetStar(uint8_t value);
    void SetInTeam(bool value);
    void SetPlaceIndexInTeam(uint8_t value);
    void SetIsAutoUseFinalAbility(bool value);
    void SetIsValid(bool value);

    // The sum of the worn items' and the artifact's bonuses.
    void RefreshProperty();
    void Release();

    // Negative when a goes first; the AllHero forms put team members, then new heroes, first.
    using Ptr = std::shared_ptr<HeroRelativeData>;
    static int32_t SortComparer_Level(const Ptr& a, const Ptr& b);
    static int32_t SortComparer_Star(const Ptr& a, const Ptr& b);
    static int32_t SortComparer_Vocation(const Ptr& a, const Ptr& b);
    static int32_t SortComparer_Element(const Ptr& a, const Ptr& b);
    static int32_t SortComparer_AllHero_Level(const Ptr& a, const Ptr& b);
    static int32_t SortComparer_AllHero_Star(const Ptr& a, const Ptr& b);
    static int32_t SortComparer_AllHero_Vocation(const Ptr& a, const Ptr& b);
    static int32_t SortComparer_AllHero_Element(const Ptr& a, const Ptr& b);

private:
    TAVRIX_HOOKABLE(HeroRelativeData, "Manager.HeroRelativeData");
    TAVRIX_HOTFIX_CTOR(std::shared_ptr<const Config::RoleInfoConfigWrapper>);
    TAVRIX_HOTFIX_GET(Level);
    TAVRIX_HOTFIX_SET(Level);
    TAVRIX_HOTFIX_GET(Star);
    TAVRIX_HOTFIX_SET(Star);
    TAVRIX_HOTFIX_GET(IsValid);
    TAVRIX_HOTFIX_SET(IsValid);
    TAVRIX_HOTFIX_GET(InTeam);
    TAVRIX_HOTFIX_SET(InTeam);
    TAVRIX_HOTFIX_GET(PlaceIndexInTeam);
    TAVRIX_HOTFIX_SET(PlaceIndexInTeam);
    TAVRIX_HOTFIX_GET(IsAutoUseFinalAbility);
    TAVRIX_HOTFIX_SET(IsAutoUseFinalAbility);
    TAVRIX_HOTFIX_GET(TotalPropertyAdd);
    TAVRIX_HOTFIX(RefreshProperty);
    TAVRIX_HOTFIX(Release);
    TAVRIX_HOTFIX(SortComparer_Level);
    TAVRIX_HOTFIX(SortComparer_Star);
    TAVRIX_HOTFIX(SortComparer_Vocation);
    TAVRIX_HOTFIX(SortComparer_Element);
    TAVRIX_HOTFIX(SortComparer_AllHero_Level);
    TAVRIX_HOTFIX(SortComparer_AllHero_Star);
    TAVRIX_HOTFIX(SortComparer_AllHero_Vocation);
    TAVRIX_HOTFIX(SortComparer_AllHero_Element);
};

}  // namespace Manager
