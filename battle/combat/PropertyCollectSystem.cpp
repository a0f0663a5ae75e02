/*
 * Recomputes final properties in three chained jobs: the rebuild first, then life and energy,
 * which rescale to the maxima just written. For a due unit, Rebuild refreshes the addition sources
 * it manages in the unit's PropertyAddBuffer, then derives each property from its raw or upgraded
 * base plus all additions and applies the cap. Team effects are summed again at every rebuild,
 * while items and level growth wait for their dirty flags in RoleData. The sources must be up to
 * date before the property loop, because the loop reads the same buffer.
 */
#include "battle/combat/PropertyCollectSystem.h"

#include <algorithm>
#include <span>
#include <utility>

#include "battle/combat/PropertyExtensions.h"
#include "battle/combat/PropertyUtility.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/Jobs.h"

using Ecs::Entity;

namespace {

using CapMap = std::array<std::optional<float>, size_t(EPropertyType::COUNT)>;

// Builds the table indexed by property kind. Kinds not listed keep an empty optional, which means
// no cap, and that differs from a cap of zero.
constexpr CapMap MakeCaps() {
    CapMap caps{};
    using T = EPropertyType;
    const std::pair<T, float> entries[] = {
        {T::DamageResist, 0.75f},
        {T::DebuffTough, 0.6f},
        {T::DebuffResist, 0.6f},
        {T::AttackSpeedPower, 0.6f},
        {T::AbilityCooldownPower, 0.75f},
        {T::ElementResist_Water, 0.5f},
        {T::ElementResist_Fire, 0.5f},
        {T::ElementResist_Storm, 0.5f},
        {T::ElementResist_Light, 0.5f},
        {T::ElementResist_Dark, 0.5f},
        {T::CritResist, 0.8f},
        {T::WreckChance, 1.0f},
        {T::BlockChance, 1.5f},
        {T::PreciseChance, 1.0f},
        {T::ChaosAtkChance, 1.0f},
        {T::DodgeRate, 0.3f},
    };
    for (const auto& [type, cap] : entries)
        caps[size_t(type)] = cap;
    return caps;
}

// The element of `srcType`, appended zeroed when the unit has none, reset to zero.
int ResetSource(const Ecs::DynamicBuffer<PropertyAddBuffer>& adds, EPropertyAddSrcType srcType) {
    int at = PropertyExtensions::IndexOf(adds, uint8_t(srcType));
    if (at < 0) {
        PropertyAddBuffer fresh;
        fresh.propertyAdd.srcType = uint8_t(srcType);
        adds.Add(fresh);
        at = adds.Length() - 1;
    }
    // Reset clears only the float additions, so srcType survives and the element can still be
    // found next time.
    PropertyExtensions::Reset(adds[at].propertyAdd);
    // An index is returned because the buffer may have grown; callers index the buffer again for
    // each use.
    return at;
}

// Does nothing when the source is absent. Indices obtained before a removal may no longer point at
// the same element.
void RemoveSource(const Ecs::DynamicBuffer<PropertyAddBuffer>& adds, EPropertyAddSrcType srcType) {
    const int at = PropertyExtensions::IndexOf(adds, uint8_t(srcType));
    if (at >= 0)
        adds.RemoveAt(at);
}

// What one frame's rebuild reads besides the unit's own components.
struct RebuildInputs {
    int32_t frame = 0;
    // Both pointers must be set, since Rebuild dereferences them without a null test. A container
    // that is not created is allowed and counts as empty.
    const Ecs::NativeList<TeamEffect>* teamEffects = nullptr;
    const Ecs::NativeMultiHashMap<int32_t, SimplePropertyAddSingle>* upgradeable = nullptr;
    Ecs::BufferLookup<PropertyAddBuffer> adds;
    Ecs::BufferLookup<PropertyAddSingleBuffer> singles;
    Ecs::BufferLookup<ItemBuffer> items;
    Ecs::ComponentLookup<FriendForcesTag> friends;
};

void Rebuild(const RebuildInputs& in, Entity e, PropertyComp& property, RoleData& role) {
    // Spreads the work over four steps: entity index 10 gives 10 % 4 = 2 and is rebuilt when the
    // frame is 2. A unit with forceInit set is rebuilt at once, whatever its index.
    if (!role.forceInit && e.index % 4 != in.frame)
        return;
    role.forceInit = false;
    // Starts from a full copy of the raw record, so any field outside the loop below keeps its raw
    // value.
    property.finalProperty = property.rawPropertyRef.Value();
    const Ecs::DynamicBuffer<PropertyAddBuffer> adds = in.adds[e];
    const bool isFriend = in.friends.HasComponent(e);
    if (isFriend) {
        // Reset on each rebuild before summing, otherwise the same bonuses would pile up every
        // fourth step.
        const int team = ResetSource(adds, EPropertyAddSrcType::TeamEffect);
        const auto filter = role.isRanged ? ETeamEffectFilter::Ranged : ETeamEffectFilter::Close;
        const TeamEffectKey key(role.roleVocation, uint8_t(filter));
        if (in.teamEffects->IsCreated()) {
            for (int i = in.teamEffects->Length() - 1; i >= 0; --i) {
                const TeamEffect& effect = (*in.teamEffects)[i];
                // An effect counts only if its key matches both the vocation and the ranged or
                // close filter; several matching effects add up.
                if (effect.key.Equals(key))
                    PropertyExtensions::AddProperty(adds[team].propertyAdd, effect.propertyAdd);
            }
        }
        Ecs::DynamicBuffer<ItemBuffer> items;
        // Without an item buffer the existing item source is left as it is, yet the dirty flag is
        // still cleared below.
        if (role.isItemDirty && in.items.TryGetBuffer(e, items)) {
            // No items means the source is dropped altogether, so bonuses of items taken off do
            // not linger.
            if (items.IsEmpty()) {
                RemoveSource(adds, EPropertyAddSrcType::ItemSystem);
            } else {
                const int at = ResetSource(adds, EPropertyAddSrcType::ItemSystem);
                for (const ItemBuffer& item : items.AsSpan())
                    PropertyExtensions::AddProperty(adds[at].propertyAdd, item.itemInstance.property);
            }
        }
        role.isItemDirty = false;
    }
    // Applies to every unit, friend or not, unlike the two sources above.
    if (role.isPropLevelDirty) {
        Ecs::BlobRef<RoleConfig> config;
        // Level zero, an unknown config id or a config that is not created all end in the else
        // branch, which removes earlier growth.
        if (role.propLevel != 0 && CoreData::RoleConfigMap.IsCreated() &&
            CoreData::RoleConfigMap.TryGetValue(role.configId, config) && config.IsCreated()) {
            const int at = ResetSource(adds, EPropertyAddSrcType::PropLevelGrow);
            const Ecs::BlobArray<SimplePropertyAddSingle>& growth = config.Value().growthProperties;
            // Growth is linear: at level 3 an entry with value 2.5 adds 7.5.
            for (int i = 0; i < growth.Length(); ++i)
                PropertyExtensions::AddProperty(adds[at].propertyAdd, role.propLevel, growth[i]);
        } else {
            RemoveSource(adds, EPropertyAddSrcType::PropLevelGrow);
        }
        role.isPropLevelDirty = false;
    }
    const Ecs::DynamicBuffer<PropertyAddSingleBuffer> singles = in.singles[e];
    const Property& raw = property.rawPropertyRef.Value();
    // Upgraded base values are taken for friendly units only; others get an empty span and use
    // their raw values.
    const std::span<const SimplePropertyAddSingle> upgrades =
        isFriend && in.upgradeable->IsCreated() ? in.upgradeable->GetValues(role.roleId)
                                                : std::span<const SimplePropertyAddSingle>();
    for (int t = int(EPropertyType::MaxLife); t <= int(EPropertyType::AbsEnergyRegenPercent); ++t) {
        const auto type = EPropertyType(t);
        const auto fixedType = uint8_t(PropertyExtensions::GetPropertyAddType(type));
        const SimplePropertyAddSingle* upgrade = nullptr;
        for (const SimplePropertyAddSingle& entry : upgrades) {
            // Upgrades are keyed by the fixed addition kind, not the property kind. The first
            // match wins, later duplicates are ignored.
            if (entry.type == fixedType) {
                upgrade = &entry;
                break;
            }
        }
        // An upgrade value replaces the raw value as the base; additions and singles are applied
        // in both cases.
        float value = upgrade
                          ? PropertyUtility::CalculateUpgradeableProperty(type, upgrade->value, adds, singles)
                          : PropertyUtility::CalculateNormalProperty(
                                type, PropertyExtensions::GetValue(raw, type), adds, singles);
        const std::optional<float>& cap = PropertyCollectSystem::s_propMaxValueMap[size_t(t)];
        // Written as a negated comparison so that NaN also becomes the cap. A DodgeRate of 0.45
        // ends at 0.3, one of 0.2 stays.
        if (cap && !(value <= *cap))
            value = *cap;
        PropertyExtensions::GetValueRef(property.finalProperty, type) = value;
    }
}

}  // namespace

const CapMap PropertyCollectSystem::s_propMaxValueMap = MakeCaps();

void PropertyCollectSystem::OnCreate() {
    m_rebuildQuery = DeclareQuery(
        Ecs::QueryDesc().All<PropertyComp, PropertyAddBuffer, PropertyAddSingleBuffer, RoleData>());
    m_lifeQuery = DeclareQuery(Ecs::QueryDesc().All<PropertyComp, LifeStateComp>().ReadOnly<PropertyComp>());
    m_energyQuery = DeclareQuery(Ecs::QueryDesc().All<PropertyComp, EnergyComp>().ReadOnly<PropertyComp>());
}

void PropertyCollectSystem::OnStep(float) {
    // Advanced before the jobs are scheduled, so the counter runs 0, 1, 2, 3, 0 and FrameCount()
    // names the group handled in this step.
    s_frameCnt = (s_frameCnt + 1) % 4;
    // These empty containers stand in when there is no hero manager and keep the pointers in the
    // inputs valid.
    static const Ecs::NativeList<TeamEffect> kNoTeamEffects;
    static const Ecs::NativeMultiHashMap<int32_t, SimplePropertyAddSingle> kNoUpgrades;
    const Ecs::EntityManager& em = GetEntityManager();
    constexpr bool kReadOnly = true;
    const RebuildInputs inputs{s_frameCnt,
                               m_heroManager ? &m_heroManager->AllTeamEffect() : &kNoTeamEffects,
                               m_heroManager ? &m_heroManager->HeroUpgradeablePropMap() : &kNoUpgrades,
                               em.GetBufferLookup<PropertyAddBuffer>(),
                               em.GetBufferLookup<PropertyAddSingleBuffer>(kReadOnly),
                               em.GetBufferLookup<ItemBuffer>(kReadOnly),
                               em.GetComponentLookup<FriendForcesTag>(kReadOnly)};
    Dependency() = GetJobs().ForEach<PropertyComp, RoleData>(
        "PropertyCollectJob", m_rebuildQuery, Ecs::EntityJobMode::Parallel,
        [&inputs](Entity e, int, PropertyComp& property, RoleData& role) {
            Rebuild(inputs, e, property, role);
        },
        Dependency());
    // Covers every matching unit at each step. If the maximum has not changed, the ratio gives
    // back the same life apart from rounding.
    Dependency() = GetJobs().ForEach<PropertyComp, LifeStateComp>(
        "LifeJob", m_lifeQuery, Ecs::EntityJobMode::Parallel,
        [](const PropertyComp& property, LifeStateComp& life) {
            const float maxLife = property.finalProperty.maxLife;
            if (life.maxLife == 0.0f && life.currentLife == 0.0f) {
                life.currentLife = maxLife;  // a new unit starts at full life
            } else if (life.maxLife <= 0.0f) {
                // No ratio to keep (and none to divide by): the life stays, capped at the new maximum.
                life.currentLife = std::min(life.currentLife, maxLife);
            } else {
                // A unit at 50 of 100 whose maximum rises to 150 goes to 75.
                life.currentLife = maxLife * (life.currentLife / life.maxLife);
            }
            // Stored last, because the branches above need the previous maximum.
            life.maxLife = maxLife;
        },
        Dependency());
    Dependency() = GetJobs().ForEach<PropertyComp, EnergyComp>(
        "EnergyJob", m_energyQuery, Ecs::EntityJobMode::Parallel,
        [](const PropertyComp& property, EnergyComp& energy) {
            const float maxEnergy = property.finalProperty.maxEnergy;
            // With no previous maximum the points stay unchanged, which also avoids dividing by
            // zero; unlike life, energy is not filled up. A unit at 30 of 60 whose maximum becomes
            // 100 gets 50.
            if (energy.maxPoint != 0.0f)
                energy.point = maxEnergy * (energy.point / energy.maxPoint);
            energy.maxPoint = maxEnergy;
        },
        Dependency());
}
