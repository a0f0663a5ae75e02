/*
 * Keeps the hero roster and what is derived from it: ownership, team places, vocation levels, and
 * native containers with upgrade properties, ability levels and team effects. OnCreate builds the
 * roster from the role table, and the Init methods then load the starting state into it. Later
 * changes go through the setters, which write the shared HeroRelativeData, run the Refresh methods
 * the change affects and raise events. During a battle, ability levels and the auto-use choice are
 * also written to the hero's unit. Where a method tests a hotfix slot, a filled slot replaces the
 * rest of its body.
 */
#include "game/HeroManager.h"

#include <algorithm>
#include <utility>

#include "battle/combat/PropertyExtensions.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/Checked.h"
#include "game/GameManager.h"
#include "game/GameStateManager.h"
#include "game/StaticExtensions.h"
#include "game/StaticUtility.h"
#include "platform/ecs/EntityManager.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "tables/ConfigFinder.h"
#include "tables/RoleWakeConfigItem.h"

namespace Manager {

namespace {

using HeroPtr = HeroManager::HeroPtr;
using WakeRows = StaticConfig::ConfigFinder<Config::RoleWakeConfigItem>;

// The level cap of a star; a star without a wake row raises the table's key-not-found error.
uint32_t LevelLimit(uint8_t star) {
    // A negative limit becomes 0 before the conversion; -1 would otherwise turn into 4294967295
    // and act as no cap at all.
    return uint32_t(std::max(0, WakeRows::Find(star)->level_limit));
}

// A null hero counts as not owned, so setters that test this ignore null instead of dereferencing
// it.
bool IsOwned(const HeroPtr& hero) {
    return hero && hero->IsValid();
}

ERoleVocation VocationOf(const HeroRelativeData& hero) {
    return hero.m_heroInfo->m_vocation;
}

// Writes the hero's levels into its unit's abilities: the basic attack takes x, the final ability and
// the basic-attack extension y, every other ability keeps its own.
void WriteAbilityLevels(Ecs::EntityManager& em, Ecs::Entity unit, Ecs::Math::int2 levels) {
    if (!em.HasComponent<AbilityBuffer>(unit))
        return;
    const Ecs::DynamicBuffer<AbilityBuffer> abilities = em.GetBuffer<AbilityBuffer>(unit);
    for (int i = abilities.Length() - 1; i >= 0; --i) {
        // A reference into the buffer, so the level assignments below change the unit's ability
        // directly.
        AbilityInstance& instance = abilities[i].abilityInstance;
        if (!instance.settingRef.IsCreated())
            continue;
        switch (EAbilityType(instance.settingRef->abilityType)) {
            case EAbilityType::BasicAttack:
                instance.level = uint8_t(levels.x);
                break;
            case EAbilityType::FinalAbility:
            case EAbilityType::BasicAttackEx:
                instance.level = uint8_t(levels.y);
                break;
            default:
                break;
        }
    }
}

}  // namespace

// Frees the native containers also when the body of OnDestroy did not run, for instance because a
// hotfix replaced it.
HeroManager::~HeroManager() {
    DisposeContainers();
}

// The IsCreated tests allow a call when nothing is allocated, as in the first OnCreate, which
// disposes before it allocates.
void HeroManager::DisposeContainers() {
    if (m_allTeamEffect.IsCreated())
        m_allTeamEffect.Dispose();
    if (m_heroUpgradeablePropMap.IsCreated())
        m_heroUpgradeablePropMap.Dispose();
    if (m_heroAbilityLevelMap.IsCreated())
        m_heroAbilityLevelMap.Dispose();
}

void HeroManager::OnCreate(GameManager& gameManager) {
    if (hotfix_OnCreate) {
        return hotfix_OnCreate.Invoke<void>(this, gameManager);
    }
    // Looked up once, so the state manager must be registered by now. FindUnit copes with a null
    // pointer by reporting no unit.
    m_gameStateManager = gameManager.Get<GameStateManager>();
    m_allHeroRelativeData.clear();
    m_allHeroRelativeDict.clear();
    m_allUnlockHeroRelativeData.clear();
    m_heroRelativeDataInTeamDict.clear();
    m_levelOfVocationDict.clear();
    m_breakLevelOfVocationDict.clear();
    for (const Config::RoleInfoConfigWrapper::Ptr& info : Config::RoleInfoConfigWrapper::AllHeroInfo()) {
        auto hero = std::make_shared<HeroRelativeData>(info);
        m_allHeroRelativeData.push_back(hero);
        // The list and the dictionary share one object per role, so a change made through either
        // is seen through both. The move comes after push_back because it empties the local
        // pointer.
        m_allHeroRelativeDict[info->id] = std::move(hero);
    }
    // A repeated OnCreate would otherwise overwrite containers that still hold persistent memory.
    DisposeContainers();
    const int heroes = int(m_allHeroRelativeData.size());
    m_allTeamEffect = Ecs::NativeList<TeamEffect>(16, Ecs::Allocator::Persistent);
    // Starting capacities follow the roster: 20 heroes give room for 60 property values and 20
    // ability-level pairs.
    m_heroUpgradeablePropMap = UpgradeablePropMap(heroes * 3, Ecs::Allocator::Persistent);
    m_heroAbilityLevelMap = Ecs::NativeHashMap<int32_t, Ecs::Math::int2>(heroes, Ecs::Allocator::Persistent);
}

void HeroManager::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
    // The heroes are shared and may outlive the lists, so they are released explicitly before the
    // lists let go of them.
    for (const HeroPtr& hero : m_allHeroRelativeData)
        hero->Release();
    m_allHeroRelativeData.clear();
    m_allHeroRelativeDict.clear();
    m_allUnlockHeroRelativeData.clear();
    m_heroRelativeDataInTeamDict.clear();
    m_levelOfVocationDict.clear();
    m_breakLevelOfVocationDict.clear();
    DisposeContainers();
}

// For callers that need the role to exist: an unknown id throws here, while FindHeroRelativeData
// returns null. The reference points into the dictionary and must not be kept past a clear.
const HeroPtr& HeroManager::HeroOf(int32_t roleId) const {
    const auto found = m_allHeroRelativeDict.find(roleId);
    if (found == m_allHeroRelativeDict.end())
        throw Runtime::KeyNotFoundException(
            Runtime::Format("The given key '{0}' was not present in the dictionary.", roleId));
    return found->second;
}

HeroPtr HeroManager::FindHeroRelativeData(int32_t roleId) const {
    if (hotfix_FindHeroRelativeData) {
        return hotfix_FindHeroRelativeData.Invoke<HeroPtr>(this, roleId);
    }
    const auto found = m_allHeroRelativeDict.find(roleId);
    return found == m_allHeroRelativeDict.end() ? nullptr : found->second;
}

uint32_t HeroManager::GetLevelByVocation(ERoleVocation vocation) const {
    if (hotfix_GetLevelByVocation) {
        return hotfix_GetLevelByVocation.Invoke<uint32_t>(this, vocation);
    }
    const auto found = m_levelOfVocationDict.find(vocation);
    // A vocation with no recorded level counts as level 1, and the lookup does not add an entry
    // for it.
    return found == m_levelOfVocationDict.end() ? 1u : found->second;
}

uint32_t HeroManager::GetVocationTotalLevel() const {
    if (hotfix_GetVocationTotalLevel) {
        return hotfix_GetVocationTotalLevel.Invoke<uint32_t>(this);
    }
    // Sums recorded levels only. With 10 and 5 recorded the total is 15, even though
    // GetLevelByVocation reports 1 for a third, unrecorded vocation.
    uint32_t total = 0;
    for (const auto& [vocation, level] : m_levelOfVocationDict)
        total += level;
    return total;
}

uint32_t HeroManager::GetBreakLevelByVocation(ERoleVocation vocation) const {
    if (hotfix_GetBreakLevelByVocation) {
        return hotfix_GetBreakLevelByVocation.Invoke<uint32_t>(this, vocation);
    }
    const auto found = m_breakLevelOfVocationDict.find(vocation);
    return found == m_breakLevelOfVocationDict.end() ? 1u : found->second;
}

ESetTeamResult HeroManager::SetTeam(uint8_t placeIndex, HeroPtr replaced) {
    if (hotfix_SetTeam) {
        return hotfix_SetTeam.Invoke<ESetTeamResult>(this, placeIndex, replaced);
    }
    // Only a place that already has an entry is accepted. OnCreate leaves the dictionary empty and
    // InitTeam adds the entries, with null for a free place, so InitTeam has to come first.
    const auto slot = m_heroRelativeDataInTeamDict.find(placeIndex);
    if (slot == m_heroRelativeDataInTeamDict.end())
        return ESetTeamResult::InvalidPlaceIndex;
    if (replaced && !replaced->IsValid())
        return ESetTeamResult::InvalidHero;
    // A copy, because the swap and replace branches still need the displaced hero after the slot
    // has been overwritten.
    const HeroPtr current = slot->second;
    if (replaced && replaced == current)
        return ESetTeamResult::SameStatus;
    if (!current) {
        if (!replaced)
            return ESetTeamResult::InvalidOperation;
        // The hero moves from another place, which must be emptied or the hero would stand in two.
        // Moving from place 2 to a free place 4 leaves place 2 null.
        if (replaced->InTeam())
            m_heroRelativeDataInTeamDict[replaced->PlaceIndexInTeam()] = nullptr;
        replaced->SetInTeam(true);
        replaced->SetPlaceIndexInTeam(placeIndex);
        slot->second = replaced;
    } else if (!replaced) {
        current->SetInTeam(false);
        // Heroes outside the team carry place 0, so InTeam has to be tested before the place index
        // means anything.
        current->SetPlaceIndexInTeam(0);
        slot->second = nullptr;
    } else if (replaced->InTeam()) {
        // Both heroes are in the team and swap places. With A in place 1 and B in place 3,
        // SetTeam(1, B) puts B in 1 and A in 3. The old place is read first because the next line
        // overwrites it.
        const uint8_t oldPlace = replaced->PlaceIndexInTeam();
        replaced->SetPlaceIndexInTeam(placeIndex);
        slot->second = replaced;
        current->SetPlaceIndexInTeam(oldPlace);
        m_heroRelativeDataInTeamDict[oldPlace] = current;
    } else {
        // The new hero comes from outside the team, so the current one leaves it instead of taking
        // over another place.
        replaced->SetInTeam(true);
        replaced->SetPlaceIndexInTeam(placeIndex);
        slot->second = replaced;
        current->SetPlaceIndexInTeam(0);
        current->SetInTeam(false);
    }
    // Reached only when the team changed; each refusal above returns before any write.
    OnTeamListChanged.Invoke();
    return ESetTeamResult::Success;
}

void HeroManager::InitValidHeros(std::vector<InitHeroInfo> infos) {
    if (hotfix_InitValidHeros) {
        return hotfix_InitValidHeros.Invoke<void>(this, infos);
    }
    for (const InitHeroInfo& info : infos) {
        // An id missing from the role table throws and ends the loading.
        const HeroPtr& hero = HeroOf(info.roleId);
        if (hero->IsValid())
            continue;
        hero->SetIsValid(true);
        hero->SetStar(info.star);
        // The given level is taken as it is, without the star's cap; UnlockHero works out the
        // level itself.
        hero->SetLevel(info.roleLevel);
        m_allUnlockHeroRelativeData.push_back(hero);
        RefreshHeroAbilityLevel(hero);
        RefreshHeroUpgradeableProp(hero);
    }
    // Once after the loop is enough, since it rebuilds the effects from the whole list of owned
    // heroes.
    RefreshAllTeamEffect();
    OnHeroListChanged.Invoke();
}

void HeroManager::InitTeam(const TeamDict& teamDict) {
    // Resets the InTeam flags as well as the places, so the InTeam test below finds only heroes
    // already placed by this same call.
    ClearAllTeam();
    // Runs from the back, so a hero listed under two places keeps the later one. The other entry
    // is logged and not stored.
    for (auto it = teamDict.rbegin(); it != teamDict.rend(); ++it) {
        const auto& [place, hero] = *it;
        if (!hero) {
            // Keeps the free place as an entry, which SetTeam requires before it accepts the
            // place.
            m_heroRelativeDataInTeamDict[place] = nullptr;
        } else if (hero->InTeam()) {
            Engine::Debug::LogError("已有队伍了: " + hero->m_heroInfo->m_infoConfig->name);
        } else {
            hero->SetInTeam(true);
            hero->SetPlaceIndexInTeam(place);
            m_heroRelativeDataInTeamDict[place] = hero;
        }
    }
    OnTeamListChanged.Invoke();
}

void HeroManager::ClearAllTeam() {
    if (hotfix_ClearAllTeam) {
        return hotfix_ClearAllTeam.Invoke<void>(this);
    }
    for (auto it = m_heroRelativeDataInTeamDict.rbegin(); it != m_heroRelativeDataInTeamDict.rend(); ++it) {
        if (!it->second)
            continue;
        it->second->SetInTeam(false);
        it->second->SetPlaceIndexInTeam(0);
        // The entry stays with a null hero, so SetTeam still knows the place after the team is
        // cleared.
        it->second = nullptr;
    }
}

void HeroManager::InitVocationLevels(std::vector<InitVocationInfo> infos) {
    if (hotfix_InitVocationLevels) {
        return hotfix_InitVocationLevels.Invoke<void>(this, infos);
    }
    // Runs from the back, so if a vocation appears twice the entry nearer the front is written
    // last and wins.
    for (auto it = infos.rbegin(); it != infos.rend(); ++it) {
        m_levelOfVocationDict[it->vocation] = it->level;
        m_breakLevelOfVocationDict[it->vocation] = it->breakLevel;
        // Both levels of this vocation are stored before its handlers run, but vocations nearer
        // the front are not loaded yet. Hero levels are not touched here.
        OnVocationLevelChanged.Invoke(it->vocation, it->level);
    }
}

HeroPtr HeroManager::UnlockHero(InitHeroInfo info) {
    if (hotfix_UnlockHero) {
        return hotfix_UnlockHero.Invoke<HeroPtr>(this, info);
    }
    const HeroPtr hero = HeroOf(info.roleId);
    // Unlocking an owned hero returns it unchanged, with no event and no second entry in the
    // unlocked list.
    if (hero->IsValid())
        return hero;
    hero->SetIsValid(true);
    hero->SetStar(info.star);
    // info.roleLevel is not used; the hero joins at its vocation's level, held to the cap of its
    // star. With a cap of 40, vocation level 25 gives 25 and vocation level 60 gives 40.
    hero->SetLevel(std::min(LevelLimit(info.star), GetLevelByVocation(VocationOf(*hero))));
    m_allUnlockHeroRelativeData.push_back(hero);
    RefreshHeroAbilityLevel(hero);
    RefreshHeroUpgradeableProp(hero);
    // The hero must be in the unlocked list by now, because the team effects are rebuilt from that
    // list.
    RefreshAllTeamEffect();
    OnHeroUnlocked.Invoke(hero);
    OnHeroListChanged.Invoke();
    HeroRelativeData::s_newHeroIdSet.insert(info.roleId);
    return hero;
}

bool HeroManager::SetHeroLevel(HeroPtr hero, uint32_t level) {
    if (hotfix_SetHeroLevel) {
        return hotfix_SetHeroLevel.Invoke<bool>(this, hero, level);
    }
    // A level over the star's cap is refused, not lowered to it. False means that nothing changed
    // and nothing was refreshed, which SetHeroStar relies on.
    if (!IsOwned(hero) || level == hero->Level() || level > LevelLimit(hero->Star()))
        return false;
    hero->SetLevel(level);
    RefreshHeroUpgradeableProp(hero);
    OnHeroLevelChanged.Invoke(hero);
    return true;
}

void HeroManager::SetHeroStar(HeroPtr hero, uint8_t star) {
    if (hotfix_SetHeroStar) {
        return hotfix_SetHeroStar.Invoke<void>(this, hero, star);
    }
    if (!IsOwned(hero) || star == hero->Star())
        return;
    // Stored before the level is looked at, so SetHeroLevel checks against the cap of the new
    // star.
    hero->SetStar(star);
    const uint32_t vocationLevel = GetLevelByVocation(VocationOf(*hero));
    // A higher star may let the hero catch up with its vocation: at level 20 with vocation level
    // 30, a new cap of 40 lifts it to 30. SetHeroLevel then refreshes the properties itself. If no
    // raise is due or it is refused, they are refreshed here, because they depend on the star too.
    if (hero->Level() >= vocationLevel || !SetHeroLevel(hero, vocationLevel))
        RefreshHeroUpgradeableProp(hero);
    if (star > 1) {
        const auto& wake = WakeRows::Find(star);
        // The wake row's signs tell what this star improves, so the other derived values are not
        // rebuilt.
        if (wake->ability_upgrade_sign || wake->attack_upgrade_sign)
            RefreshHeroAbilityLevel(hero);
        if (wake->team_effect_upgrade_sign) {
            RefreshAllTeamEffect();
            OnHeroTeamEffectLevelChanged.Invoke(hero);
        }
    }
    OnHeroStarChanged.Invoke(hero);
}

void HeroManager::SetVocationLevel(ERoleVocation vocation, uint32_t level) {
    if (hotfix_SetVocationLevel) {
        return hotfix_SetVocationLevel.Invoke<void>(this, vocation, level);
    }
    // A copy: a level change may reach handlers that unlock heroes.
    const std::vector<HeroPtr> owned = m_allUnlockHeroRelativeData;
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        // Heroes are only raised, never lowered. One whose star cap lies below the level is
        // refused by SetHeroLevel and keeps its own.
        if (VocationOf(**it) == vocation && (*it)->Level() < level)
            SetHeroLevel(*it, level);
    }
    // Recorded after the loop, so handlers of the hero level events still read the former vocation
    // level.
    m_levelOfVocationDict[vocation] = level;
    OnVocationLevelChanged.Invoke(vocation, level);
}

void HeroManager::SetVocationBreakLevel(ERoleVocation vocation, uint32_t breakLevel) {
    if (hotfix_SetVocationBreakLevel) {
        return hotfix_SetVocationBreakLevel.Invoke<void>(this, vocation, breakLevel);
    }
    // Only records and announces the value; no hero's level or properties are refreshed.
    m_breakLevelOfVocationDict[vocation] = breakLevel;
    OnVocationBreakLevelChanged.Invoke(vocation, breakLevel);
}

Ecs::Math::int2 HeroManager::GetHeroAbilityLevels(int32_t heroId) const {
    if (hotfix_GetHeroAbilityLevels) {
        return hotfix_GetHeroAbilityLevels.Invoke<Ecs::Math::int2>(this, heroId);
    }
    // Stays (0, 0) for a hero whose levels were never computed, and also when the map is not
    // allocated. x is the basic attack and y the final ability.
    Ecs::Math::int2 levels(0, 0);
    if (m_heroAbilityLevelMap.IsCreated())
        m_heroAbilityLevelMap.TryGetValue(heroId, levels);
    return levels;
}

void HeroManager::SetAutoUseFinalAbility(HeroPtr hero, bool autoUse) {
    if (hotfix_SetAutoUseFinalAbility) {
        return hotfix_SetAutoUseFinalAbility.Invoke<void>(this, hero, autoUse);
    }
    Required(hero);
    // The choice is kept in the roster data even when the hero has no unit in a battle.
    hero->SetIsAutoUseFinalAbility(autoUse);
    const Ecs::Entity unit = FindUnit(*hero);
    // Tested before the entity manager is dereferenced, since that pointer is null until a battle
    // sets it.
    if (unit.IsNull())
        return;
    Ecs::EntityManager& em = *GameManager::EntityManager();
    // The tag means disabled: it is added when auto-use is turned off and removed when it is
    // turned on.
    if (!autoUse)
        em.AddComponent<DisableAutoUseFinalAbilityTag>(unit);
    else if (em.HasComponent<DisableAutoUseFinalAbilityTag>(unit))
        em.RemoveComponent<DisableAutoUseFinalAbilityTag>(unit);
}

std::vector<HeroPtr> HeroManager::GetInFightHeroByVocation(ERoleVocation vocation) const {
    if (hotfix_GetInFightHeroByVocation) {
        return hotfix_GetInFightHeroByVocation.Invoke<std::vector<HeroPtr>>(this, vocation);
    }
    std::vector<HeroPtr> heroes;
    // Goes by team places, not by living units, so it also answers outside a battle. Free places
    // are skipped.
    for (const auto& [place, hero] : m_heroRelativeDataInTeamDict) {
        if (hero && VocationOf(*hero) == vocation)
            heroes.push_back(hero);
    }
    return heroes;
}

void HeroManager::RefreshHeroAbilityLevel(HeroPtr hero) {
    if (hotfix_RefreshHeroAbilityLevel) {
        return hotfix_RefreshHeroAbilityLevel.Invoke<void>(this, hero);
    }
    // The order of the types matters: the first result becomes x, the basic attack, and the second
    // y, the final ability.
    const std::vector<uint8_t> levels =
        StaticUtility::GetHeroAbilityLevels(hero, {EAbilityType::BasicAttack, EAbilityType::FinalAbility});
    const Ecs::Math::int2 fresh(At(levels, 0), At(levels, 1));
    const int32_t roleId = Required(hero).m_heroInfo->id;
    Ecs::Math::int2 stored;
    // Unchanged levels end here, without a write to the unit or an event. A hero with no stored
    // pair always goes on, so its first refresh raises the event.
    if (m_heroAbilityLevelMap.TryGetValue(roleId, stored) && stored.x == fresh.x && stored.y == fresh.y)
        return;
    m_heroAbilityLevelMap.Set(roleId, fresh);
    const Ecs::Entity unit = FindUnit(*hero);
    if (!unit.IsNull())
        WriteAbilityLevels(*GameManager::EntityManager(), unit, fresh);
    OnAbilityLevelChanged.Invoke(hero);
}

void HeroManager::RefreshAllTeamEffect() {
    if (hotfix_RefreshAllTeamEffect) {
        return hotfix_RefreshAllTeamEffect.Invoke<void>(this);
    }
    // Rebuilt from nothing, so a hero's earlier contribution is not counted twice after its star
    // changes.
    m_allTeamEffect.Clear();
    // Goes over all unlocked heroes, whether or not they are in the team.
    for (auto it = m_allUnlockHeroRelativeData.rbegin(); it != m_allUnlockHeroRelativeData.rend(); ++it) {
        const HeroRelativeData& hero = **it;
        if (!hero.m_teamEffect.second)
            continue;
        const uint8_t level = StaticUtility::GetTeamEffectLevel_OnlyStar(hero.Star());
        // Level 0 contributes nothing, and it must not reach the level - 1 index below.
        if (level == 0)
            continue;
        const ::TeamEffectKey key(hero.m_teamEffect.first.vocation, hero.m_teamEffect.first.filter);
        // Searches for an entry with the same vocation and filter; index ends at -1 if there is
        // none. Heroes with equal keys therefore share one entry that collects their properties.
        int index = m_allTeamEffect.Length() - 1;
        while (index >= 0 && (m_allTeamEffect[index].key.vocation != key.vocation ||
                              m_allTeamEffect[index].key.filter != key.filter))
            --index;
        if (index < 0) {
            TeamEffect effect{key, {}};
            effect.propertyAdd.srcType = uint8_t(EPropertyAddSrcType::TeamEffect);
            m_allTeamEffect.Add(effect);
            index = m_allTeamEffect.Length() - 1;
        }
        TeamEffect effect = m_allTeamEffect[index];
        // Levels count from 1 and the list from 0, so level 3 reads element 2.
        const std::vector<SimplePropertyAddSingle>& adds = At(*hero.m_teamEffect.second, level - 1);
        for (auto add = adds.rbegin(); add != adds.rend(); ++add)
            PropertyExtensions::AddProperty(effect.propertyAdd, *add);
        // The properties were added to a copy, so without this write they would be lost.
        m_allTeamEffect[index] = effect;
    }
}

void HeroManager::RefreshHeroUpgradeableProp(HeroPtr hero) {
    if (hotfix_RefreshHeroUpgradeableProp) {
        return hotfix_RefreshHeroUpgradeableProp.Invoke<void>(this, hero);
    }
    const int32_t roleId = Required(hero).m_heroInfo->id;
    // The map holds several values per role, so new ones would pile up beside the old if these
    // were not removed first.
    m_heroUpgradeablePropMap.Remove(roleId);
    UpgradeablePropMap values =
        GetHeroUpgradeableProp(hero, hero->Level(), hero->Star(), Ecs::Allocator::Temp);
    // The values are copied because the map they come from is temporary and is disposed below.
    for (const SimplePropertyAddSingle& value : values.GetValues(roleId))
        m_heroUpgradeablePropMap.Add(roleId, value);
    values.Dispose();
}

// Works from the level and star passed in, not from those stored in the hero, so values for
// another level or star can be computed without changing it. The caller owns the returned map and
// must dispose it.
HeroManager::UpgradeablePropMap HeroManager::GetHeroUpgradeableProp(const HeroPtr& hero, uint32_t level,
                                                                    uint8_t star, Ecs::Allocator allocator) {
    const Config::RoleInfoConfigWrapper& role = *Required(hero).m_heroInfo;
    // Checked before the map is allocated, so this throw leaves nothing to free.
    if (!role.m_propertyItem || !role.m_infoConfig || !role.m_roleConfig)
        throw Runtime::NullReferenceException(
            Runtime::Format("HeroManager: role {0} has no role, info or property row", role.id));
    const auto& wake = WakeRows::Find(star);
    const std::vector<int32_t>& factors = role.m_roleConfig->prop_factor;
    // Exact in 64 bits: star factors and levels overflow 32.
    const int64_t product = (int64_t(wake->star_factor) * (int64_t(level) + 5) + int64_t(wake->star_value)) *
                            (int64_t(role.m_infoConfig->potential) + 30);
    // With star factor 10, level 15, star value 100 and potential 50, the product is (10 * 20 +
    // 100) * 80 = 24000 and growth is 600.
    const float growth = float(product) / 40.0f;
    // The list alternates property type and factor, so six numbers make three pairs.
    const int pairs = int((factors.size() + 1) / 2);
    UpgradeablePropMap values(pairs, allocator);
    try {
        for (int64_t i = 0; i < int64_t(factors.size()); i += 2) {
            const EPropertyAddType type = EPropertyAddType(At(factors, i));
            const float factor = float(At(factors, i + 1));
            const float base =
                StaticExtensions::GetValue(role.m_propertyItem, PropertyExtensions::GetPropertyType(type));
            // The factor is a percentage of growth added to the role's base value. With growth
            // 600, factor 50 and base 20 the value is 320. All values share the role id as their
            // key.
            values.Add(role.id, {uint8_t(type), growth * (factor / 100.0f) + base});
        }
    } catch (...) {
        // On an exception the caller never receives the map, so it has to be disposed here before
        // the error goes on.
        values.Dispose();
        throw;
    }
    return values;
}

// Gives the null entity when there is no state manager, so callers test IsNull before they touch
// the entity manager.
Ecs::Entity HeroManager::FindUnit(const HeroRelativeData& hero) const {
    return m_gameStateManager ? m_gameStateManager->FindHeroUnit(hero.m_heroInfo->id) : Ecs::Entity::Null();
}

}  // namespace Manager
