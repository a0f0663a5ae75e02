#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/combat/IHeroManager.h"
#include "battle/world/RuntimeNames.h"
#include "game/GameManager.h"
#include "game/HeroRelativeData.h"
#include "game/IManager.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/runtime/Multicast.h"
#include "tables/TableEnums.h"

namespace Manager {

class IGameStateManager;

enum class ESetTeamResult : uint8_t {
    Success = 0,
    SameStatus = 1,
    InvalidHero = 2,
    InvalidPlaceIndex = 3,
    InvalidOperation = 4
};
TAVRIX_NATIVE_TYPE(ESetTeamResult, "Manager.ESetTeamResult");

// The player's hero roster: every hero of the tables, which of them the player owns, the team slots,
// the vocation levels, and what the battle reads of them (ability levels, upgraded property values,
// team effects). Events follow accepted changes only; a refusal is a result and raises nothing.
class HeroManager final : public IManager, public ::IHeroManager {
public:
    using HeroPtr = std::shared_ptr<HeroRelativeData>;
    // Slot to the hero in it; an empty slot keeps its key with no hero.
    using TeamDict = std::map<uint8_t, HeroPtr>;
    using Event = Runtime::Multicast<void()>;
    using HeroEvent = Runtime::Multicast<void(HeroPtr)>;
    using VocationEvent = Runtime::Multicast<void(ERoleVocation, uint32_t)>;
    using UpgradeablePropMap = Ecs::NativeMultiHashMap<int32_t, SimplePropertyAddSingle>;

    struct InitHeroInfo {
        int32_t roleId = 0;
        uint32_t roleLevel = 0;
        uint8_t star = 0;
    };
    struct InitVocationInfo {
        ERoleVocation vocation{};
        uint32_t level = 0;
        uint32_t breakLevel = 0;
    };

    static constexpr uint8_t PLAYER_TEAM = 1;
    static constexpr uint8_t MONSTER_TEAM = 255;
    // Heroes per team; kept by the hot-update code, not enforced here.
    static inline int32_t s_maxCountForEachTeam = 8;

    HeroManager() = default;
    ~HeroManager() override;
    HeroManager(const HeroManager&) = delete;
    HeroManager& operator=(const HeroManager&) = delete;

    Event OnHeroListChanged;
    Event OnTeamListChanged;
    HeroEvent OnCaptainChanged;
    HeroEvent OnHeroLevelChanged;
    HeroEvent OnHeroStarChanged;
    HeroEvent OnHeroTeamEffectLevelChanged;
    HeroEvent OnAbilityLevelChanged;
    HeroEvent OnHeroUnlocked;
    VocationEvent OnVocationLevelChanged;
    VocationEvent OnVocationBreakLevelChanged;

    // The live collections; a slot could not hand them back, so they have none.
    const std::vector<HeroPtr>& AllHeroRelativeData() const { return m_allHeroRelativeData; }
    const std::unordered_map<int32_t, HeroPtr>& AllHeroRelativeDict() const { return m_allHeroRelativeDict; }
    const std::vector<HeroPtr>& AllUnlockHeroRelativeData() const { return m_allUnlockHeroRelativeData; }
    const TeamDict& HeroRelativeDataInTeamDict() const { return m_heroRelativeDataInTeamDict; }
    const Ecs::NativeList<TeamEffect>& AllTeamEffect() const override { return m_allTeamEffect; }
    const UpgradeablePropMap& HeroUpgradeablePropMap() const override { return m_heroUpgradeablePropMap; }
    const Ecs::NativeHashMap<int32_t, Ecs::Math::int2>& HeroAbilityLevelMap() const override {
        return m_heroAbilityLevelMap;
    }

    HeroPtr FindHeroRelativeData(int32_t roleId) const;
    uint32_t GetLevelByVocation(ERoleVocation vocation) const;
    uint32_t GetVocationTotalLevel() const;
    uint32_t GetBreakLevelByVocation(ERoleVocation vocation) const;
    ESetTeamResult SetTeam(uint8_t placeIndex, HeroPtr replacedRelativeData);
    void InitValidHeros(std::vector<InitHeroInfo> infos);
    // Walks the given slots from the highest key down.
    void InitTeam(const TeamDict& teamDict);
    void InitVocationLevels(std::vector<InitVocationInfo> infos);
    HeroPtr UnlockHero(InitHeroInfo info);
    bool SetHeroLevel(HeroPtr relativeData, uint32_t level);
    void SetHeroStar(HeroPtr relativeData, uint8_t star);
    void SetVocationLevel(ERoleVocation vocation, uint32_t level);
    void SetVocationBreakLevel(ERoleVocation vocation, uint32_t breakLevel);
    Ecs::Math::int2 GetHeroAbilityLevels(int32_t heroId) const;
    void SetAutoUseFinalAbility(HeroPtr relativeData, bool autoUse);
    std::vector<HeroPtr> GetInFightHeroByVocation(ERoleVocation vocation) const;
    void RefreshHeroAbilityLevel(HeroPtr relativeData);
    void RefreshAllTeamEffect();
    void RefreshHeroUpgradeableProp(HeroPtr relativeData);
    // The hero's full value (base and growth) of each upgradeable property at that level and star; the
    // caller disposes the map.
    static UpgradeablePropMap GetHeroUpgradeableProp(const HeroPtr& relativeData, uint32_t level,
                                                     uint8_t star, Ecs::Allocator allocator);
    void ClearAllTeam();

    void OnCreate(GameManager& gameManager) override;
    void OnDestroy() override;

private:
    // The record of a hero's role id; the dictionary's key-not-found error for any other id.
    const HeroPtr& HeroOf(int32_t roleId) const;
    // The hero's unit in the running battle, or null outside one.
    Ecs::Entity FindUnit(const HeroRelativeData& relativeData) const;
    void DisposeContainers();

    TAVRIX_HOOKABLE(HeroManager, "Manager.HeroManager", IManager);
    TAVRIX_HOTFIX(FindHeroRelativeData);
    TAVRIX_HOTFIX(GetLevelByVocation);
    TAVRIX_HOTFIX(GetVocationTotalLevel);
    TAVRIX_HOTFIX(GetBreakLevelByVocation);
    TAVRIX_HOTFIX(SetTeam);
    TAVRIX_HOTFIX(InitValidHeros);
    TAVRIX_HOTFIX(InitVocationLevels);
    TAVRIX_HOTFIX(UnlockHero);
    TAVRIX_HOTFIX(SetHeroLevel);
    TAVRIX_HOTFIX(SetHeroStar);
    TAVRIX_HOTFIX(SetVocationLevel);
    TAVRIX_HOTFIX(SetVocationBreakLevel);
    TAVRIX_HOTFIX(GetHeroAbilityLevels);
    TAVRIX_HOTFIX(SetAutoUseFinalAbility);
    TAVRIX_HOTFIX(GetInFightHeroByVocation);
    TAVRIX_HOTFIX(RefreshHeroAbilityLevel);
    TAVRIX_HOTFIX(RefreshAllTeamEffect);
    TAVRIX_HOTFIX(RefreshHeroUpgradeableProp);
    TAVRIX_HOTFIX(ClearAllTeam);
    TAVRIX_HOTFIX(OnCreate);
    TAVRIX_HOTFIX(OnDestroy);

    std::vector<HeroPtr> m_allHeroRelativeData;
    std::unordered_map<int32_t, HeroPtr> m_allHeroRelativeDict;
    std::vector<HeroPtr> m_allUnlockHeroRelativeData;
    TeamDict m_heroRelativeDataInTeamDict;
    Ecs::NativeList<TeamEffect> m_allTeamEffect;
    UpgradeablePropMap m_heroUpgradeablePropMap;
    Ecs::NativeHashMap<int32_t, Ecs::Math::int2> m_heroAbilityLevelMap;
    std::unordered_map<ERoleVocation, uint32_t> m_levelOfVocationDict;
    std::unordered_map<ERoleVocation, uint32_t> m_breakLevelOfVocationDict;
    std::shared_ptr<IGameStateManager> m_gameStateManager;
};
TAVRIX_NATIVE_TYPE(HeroManager::InitHeroInfo, "Manager.HeroManager+InitHeroInfo");
TAVRIX_NATIVE_TYPE(HeroManager::InitVocationInfo, "Manager.HeroManager+InitVocationInfo");

}  // namespace Manager
