/*
 * Holds one hero's ownership, level, star, team place and worn items, and ranks heroes against
 * each other for sorted lists. Each method first tests its hotfix slot; a filled slot replaces the
 * native body, except in the constructor, where it runs after the native setup. Most setters
 * depend on the valid flag, so SetIsValid(true) has to come before them. The property total is
 * cached and changes only when RefreshProperty runs. The comparers share the key helpers below,
 * which read the fields directly, so a replaced getter does not alter the order.
 */
#include "game/HeroRelativeData.h"

#include <utility>

#include "battle/combat/PropertyExtensions.h"
#include "game/Checked.h"
#include "game/CompareChain.h"

namespace Manager {

namespace {

using Ptr = HeroRelativeData::Ptr;

// Row 0 is [vocation, filter, type 1 .. type k]; each further row one level of k values in hundredths.
HeroRelativeData::TeamEffectLevels ParseTeamEffect(const Config::RoleConfigItem* role) {
    // The levels stay an empty optional when there is no role record or no row after the head;
    // once set, they hold at least one level.
    HeroRelativeData::TeamEffectLevels effect;
    if (!role || role->team_effect.size() < 2) {
        return effect;
    }
    const std::vector<std::vector<int32_t>>& t = role->team_effect;
    const std::vector<int32_t>& head = t[0];
    effect.first =
        TeamEffectKey(static_cast<ERoleVocation>(At(head, 0)), static_cast<ETeamEffectFilter>(At(head, 1)));
    // The head must hold its two key cells, since k counts what follows them. With head [2, 1, 7,
    // 9] and a row [500, 1250], k is 2 and the level becomes type 7 with 5.0 and type 9 with 12.5.
    const std::size_t k = head.size() - 2;
    std::vector<std::vector<SimplePropertyAddSingle>> levels;
    for (std::size_t r = 1; r < t.size(); ++r) {
        std::vector<SimplePropertyAddSingle> level(k);
        for (std::size_t j = 0; j < k; ++j) {
            // The type is narrowed to eight bits, so the table's type ids have to fit in 0 to 255.
            level[j] = {static_cast<uint8_t>(head[j + 2]),
                        static_cast<float>(At(t[r], static_cast<int64_t>(j))) / 100.0f};
        }
        levels.push_back(std::move(level));
    }
    effect.second = std::move(levels);
    return effect;
}

// Turns a larger-first result round when ascending order is chosen; a tie stays 0 either way.
int32_t Ordered(int32_t result) {
    return HeroRelativeData::s_isAscendingOrder ? -result : result;
}

// The sort rank of an element or vocation; 0 for one the map lacks.
template <class K>
int32_t Rank(const std::unordered_map<K, int32_t>& map, K key) {
    // Ranks in the maps start at 1, so a missing key sorts after all known ones in the default
    // order and before them in ascending order. The lookup uses find because the const map has no
    // inserting operator.
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

// Each compares b against a, so larger values come first.
int32_t LevelKey(const Ptr& a, const Ptr& b) {
    // Both levels become signed before the subtraction, so a smaller b gives a negative number
    // instead of wrapping. For a at 30 and b at 20 the key is -10, which puts a first.
    return static_cast<int32_t>(b->m_level) - static_cast<int32_t>(a->m_level);
}
int32_t StarKey(const Ptr& a, const Ptr& b) {
    return static_cast<int32_t>(b->m_star) - static_cast<int32_t>(a->m_star);
}
int32_t QualityKey(const Ptr& a, const Ptr& b) {
    // Needs the info record of both heroes, as neither pointer is tested.
    return b->m_heroInfo->m_infoConfig->quality - a->m_heroInfo->m_infoConfig->quality;
}
// The higher rank leads, so by default Priest (5) comes before Tank (1), and ascending order
// starts with Tank.
int32_t VocationKey(const Ptr& a, const Ptr& b) {
    return Rank(HeroRelativeData::s_vocationOrderMap, b->m_heroInfo->m_vocation) -
           Rank(HeroRelativeData::s_vocationOrderMap, a->m_heroInfo->m_vocation);
}
int32_t ElementKey(const Ptr& a, const Ptr& b) {
    return Rank(HeroRelativeData::s_elementOrderMap, b->m_heroInfo->m_elementType) -
           Rank(HeroRelativeData::s_elementOrderMap, a->m_heroInfo->m_elementType);
}

// Team members first, then heroes new in this run; neither step turns round with the order.
int32_t TeamThenNew(const Ptr& a, const Ptr& b) {
    // A team member of level 1 thus precedes a level 80 hero outside the team, in either order.
    if (a->m_inTeam != b->m_inTeam) {
        return a->m_inTeam ? -1 : 1;
    }
    const bool aNew = HeroRelativeData::s_newHeroIdSet.contains(a->m_heroInfo->id);
    const bool bNew = HeroRelativeData::s_newHeroIdSet.contains(b->m_heroInfo->id);
    // Two new heroes, or two that are not new, tie at 0 and leave the decision to the caller's
    // next comparer.
    return aNew == bNew ? 0 : (aNew ? -1 : 1);
}

}  // namespace

// The role info must not be null, because the team effect is parsed from it at once. This relies
// on m_heroInfo being declared before m_teamEffect: members initialise in declaration order, so
// the moved pointer is already in place. The role config inside may be null.
HeroRelativeData::HeroRelativeData(std::shared_ptr<const Config::RoleInfoConfigWrapper> roleInfo)
    : m_heroInfo(std::move(roleInfo)), m_teamEffect(ParseTeamEffect(m_heroInfo->m_roleConfig.get())) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, m_heroInfo);
    }
}

uint32_t HeroRelativeData::Level() const {
    if (hotfix_get_Level) {
        return hotfix_get_Level.Invoke<uint32_t>(this);
    }
    return m_level;
}

uint8_t HeroRelativeData::Star() const {
    if (hotfix_get_Star) {
        return hotfix_get_Star.Invoke<uint8_t>(this);
    }
    return m_star;
}

bool HeroRelativeData::IsValid() const {
    if (hotfix_get_IsValid) {
        return hotfix_get_IsValid.Invoke<bool>(this);
    }
    return m_isValid;
}

bool HeroRelativeData::InTeam() const {
    if (hotfix_get_InTeam) {
        return hotfix_get_InTeam.Invoke<bool>(this);
    }
    return m_inTeam;
}

uint8_t HeroRelativeData::PlaceIndexInTeam() const {
    if (hotfix_get_PlaceIndexInTeam) {
        return hotfix_get_PlaceIndexInTeam.Invoke<uint8_t>(this);
    }
    return m_placeIndexInTeam;
}

bool HeroRelativeData::IsAutoUseFinalAbility() const {
    if (hotfix_get_IsAutoUseFinalAbility) {
        return hotfix_get_IsAutoUseFinalAbility.Invoke<bool>(this);
    }
    return m_isAutoUseFinalAbility;
}

// Returns a copy of the sum as last computed; it does not notice items or an artifact changed
// since then.
PropertyAdd HeroRelativeData::TotalPropertyAdd() const {
    if (hotfix_get_TotalPropertyAdd) {
        return hotfix_get_TotalPropertyAdd.Invoke<PropertyAdd>(this);
    }
    return m_totalPropertyAdd;
}

void HeroRelativeData::SetLevel(uint32_t value) {
    if (hotfix_set_Level) {
        return hotfix_set_Level.Invoke<void>(this, value);
    }
    // The guard reads the field, not IsValid(), so a hotfix on that getter does not open the
    // setters. A refused value is dropped without any sign to the caller.
    if (m_isValid) {
        m_level = value;
    }
}

void HeroRelativeData::SetStar(uint8_t value) {
    if (hotfix_set_Star) {
        return hotfix_set_Star.Invoke<void>(this, value);
    }
    if (m_isValid) {
        m_star = value;
    }
}

// Changes only the flag; the place index is separate and has to be set by its own call.
void HeroRelativeData::SetInTeam(bool value) {
    if (hotfix_set_InTeam) {
        return hotfix_set_InTeam.Invoke<void>(this, value);
    }
    if (m_isValid) {
        m_inTeam = value;
    }
}

void HeroRelativeData::SetPlaceIndexInTeam(uint8_t value) {
    if (hotfix_set_PlaceIndexInTeam) {
        return hotfix_set_PlaceIndexInTeam.Invoke<void>(this, value);
    }
    if (m_isValid) {
        m_placeIndexInTeam = value;
    }
}

void HeroRelativeData::SetIsAutoUseFinalAbility(bool value) {
    if (hotfix_set_IsAutoUseFinalAbility) {
        return hotfix_set_IsAutoUseFinalAbility.Invoke<void>(this, value);
    }
    if (m_isValid) {
        m_isAutoUseFinalAbility = value;
    }
}

void HeroRelativeData::SetIsValid(bool value) {
    if (hotfix_set_IsValid) {
        return hotfix_set_IsValid.Invoke<void>(this, value);
    }
    // Clearing the flag keeps level, star and team state as they are and then blocks their
    // setters, so any of them that needs resetting must be reset first.
    m_isValid = value;
}

void HeroRelativeData::RefreshProperty() {
    if (hotfix_RefreshProperty) {
        return hotfix_RefreshProperty.Invoke<void>(this);
    }
    // Starting from a cleared total keeps repeated calls from adding the same bonuses twice.
    PropertyExtensions::Reset(m_totalPropertyAdd);
    for (const auto& [part, item] : m_equippedItemDict) {
        // Each dictionary entry must hold an item, as it is used without a test; an empty part
        // should have no entry. The artifact below may be null.
        PropertyExtensions::AddProperty(m_totalPropertyAdd, item->totalProperty);
    }
    if (m_artifactData) {
        PropertyExtensions::AddProperty(m_totalPropertyAdd, m_artifactData->totalProperty);
    }
}

void HeroRelativeData::Release() {
    if (hotfix_Release) {
        return hotfix_Release.Invoke<void>(this);
    }
    // Drops only this hero's references to the worn items. The artifact and the cached total
    // remain until they are changed elsewhere.
    m_equippedItemDict.clear();
}

int32_t HeroRelativeData::SortComparer_Level(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_Level) {
        return hotfix_SortComparer_Level.Invoke<int32_t>(a, b);
    }
    // The keys stand in order of precedence, here level, quality, star, vocation, element. All
    // five are computed before the call, so both heroes need complete role info even when their
    // levels differ. Ordered wraps the whole chain, so ascending order reverses the tie-breaking
    // keys too.
    return Ordered(
        CompareChain({LevelKey(a, b), QualityKey(a, b), StarKey(a, b), VocationKey(a, b), ElementKey(a, b)}));
}

int32_t HeroRelativeData::SortComparer_Star(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_Star) {
        return hotfix_SortComparer_Star.Invoke<int32_t>(a, b);
    }
    return Ordered(
        CompareChain({StarKey(a, b), LevelKey(a, b), QualityKey(a, b), VocationKey(a, b), ElementKey(a, b)}));
}

int32_t HeroRelativeData::SortComparer_Vocation(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_Vocation) {
        return hotfix_SortComparer_Vocation.Invoke<int32_t>(a, b);
    }
    // Vocation leads here, and the remaining keys keep the order that the level comparer gives
    // them.
    return Ordered(
        CompareChain({VocationKey(a, b), LevelKey(a, b), QualityKey(a, b), StarKey(a, b), ElementKey(a, b)}));
}

int32_t HeroRelativeData::SortComparer_Element(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_Element) {
        return hotfix_SortComparer_Element.Invoke<int32_t>(a, b);
    }
    return Ordered(
        CompareChain({ElementKey(a, b), LevelKey(a, b), QualityKey(a, b), StarKey(a, b), VocationKey(a, b)}));
}

int32_t HeroRelativeData::SortComparer_AllHero_Level(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_AllHero_Level) {
        return hotfix_SortComparer_AllHero_Level.Invoke<int32_t>(a, b);
    }
    // This result bypasses Ordered, which keeps team and new heroes on top in both directions.
    // Ties go through the public level comparer, so a hotfix there also affects this list.
    const int32_t first = TeamThenNew(a, b);
    return first != 0 ? first : SortComparer_Level(a, b);
}

int32_t HeroRelativeData::SortComparer_AllHero_Star(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_AllHero_Star) {
        return hotfix_SortComparer_AllHero_Star.Invoke<int32_t>(a, b);
    }
    const int32_t first = TeamThenNew(a, b);
    return first != 0 ? first : SortComparer_Star(a, b);
}

int32_t HeroRelativeData::SortComparer_AllHero_Vocation(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_AllHero_Vocation) {
        return hotfix_SortComparer_AllHero_Vocation.Invoke<int32_t>(a, b);
    }
    const int32_t first = TeamThenNew(a, b);
    return first != 0 ? first : SortComparer_Vocation(a, b);
}

int32_t HeroRelativeData::SortComparer_AllHero_Element(const Ptr& a, const Ptr& b) {
    if (hotfix_SortComparer_AllHero_Element) {
        return hotfix_SortComparer_AllHero_Element.Invoke<int32_t>(a, b);
    }
    const int32_t first = TeamThenNew(a, b);
    return first != 0 ? first : SortComparer_Element(a, b);
}

}  // namespace Manager
