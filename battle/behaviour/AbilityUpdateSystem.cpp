/*
 * Chains three jobs in a step: the handshake between a unit's spell state and its ability record,
 * the walk over ability buffers and the walk over item buffers. The handshake starts a cast in the
 * record, and the ability walk of the same step then runs the behaviour and the bookkeeping on it.
 * Both walks copy a record out, let its routine work on the copy, and then write it back or remove
 * it. They share a command buffer and component lookups, so they run one after the other, each on
 * a single worker.
 */
#include "battle/behaviour/AbilityUpdateSystem.h"

#include <cassert>

#include "battle/behaviour/AbilityFactory.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/behaviour/ItemAbilityFactory.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"

using Ecs::Entity;
using Ecs::Translation;
using Ext = AbilityInstanceExtensions;

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// A level past the table uses its last row: with 3 rows, level 5 reads index 2. An empty table
// gives default params, held in a static because a reference is returned.
const AbilityParams& ParamsOf(const AbilitySetting& setting, uint8_t level) {
    static const AbilityParams kNone{};
    const int count = setting.paramsEachLevel.Length();
    if (count == 0)
        return kNone;
    return setting.paramsEachLevel[level < count ? int(level) : count - 1];
}

// What a unit's ability and item loops read of it once, before visiting its records.
struct Owner {
    // True while the unit has its life component; the amount of life is not looked at.
    bool alive = false;
    bool isFriend = false;
    PropertyComp property;
};

// The property is a copy. Behaviours receive it by reference, so a change made by one is seen by
// the records visited after it, but this system does not write it back to the unit.
Owner ReadOwner(const BaseComponentData& data, Entity e) {
    Owner owner{data.lifeFromEntity.HasComponent(e), data.friendTagFromEntity.HasComponent(e), {}};
    data.propertyFromEntity.TryGetComponent(e, owner.property);
    return owner;
}

}  // namespace

void AbilityUpdateSystem::OnCreate() {
    m_abilityQuery = DeclareQuery(Ecs::QueryDesc().All<AbilityBuffer>());
    m_itemQuery = DeclareQuery(Ecs::QueryDesc().All<ItemBuffer>());
    m_eventQuery = DeclareQuery(Ecs::QueryDesc().All<DamageEventBuffer>());
    m_spellQuery = DeclareQuery(
        Ecs::QueryDesc()
            .All<Translation, NegativeEffectComp, SharedStateComp, SpellState, AbilityBuffer, EulerAngle2D>()
            .ReadOnly<Translation, NegativeEffectComp>());
}

void AbilityUpdateSystem::OnStep(float deltaTime) {
    // Comes first so that a cast begun here is picked up by the ability job of the same step. It
    // needs neither the event entity nor the command buffer.
    ScheduleSpellHandshake(deltaTime);
    if (m_abilityQuery.IsEmpty() && m_itemQuery.IsEmpty())
        return;
    const Entity eventEntity = m_eventQuery.FirstEntity();
    assert(!eventEntity.IsNull() && "a battle runs without its event entity");
    if (eventEntity.IsNull())
        return;
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    Ecs::CommandBuffer ecb = ecbSystem->CreateCommandBuffer();
    const Ecs::EntityManager& em = GetEntityManager();
    BaseComponentData data = AfterBeginSimulationSystem::s_baseComponentData.Complete(
        em, GetTime().deltaTime, BattleFlags::GameSpeed(), ecb, eventEntity);
    // Behaviours swap abilities and equip items in place.
    data.abilityBufferFromEntity = em.GetBufferLookup<AbilityBuffer>();
    data.itemBufferFromEntity = em.GetBufferLookup<ItemBuffer>();
    // One worker, because the behaviours of all units share the same lookups, command buffer and
    // random generator.
    Dependency() = GetJobs().ForEach(
        "AbilityUpdateJob", m_abilityQuery, Ecs::EntityJobMode::SingleWorker,
        [&data, &ecb](Entity e, int) { Update(data, ecb, e); }, Dependency());
    // Copied after the two buffer lookups are replaced, so item routines get those as well. The
    // new seed gives them a random sequence of their own.
    BaseComponentData itemData = data;
    itemData.random = Ecs::Math::Random(Ecs::Math::Random::GenerateSeed());
    Dependency() = GetJobs().ForEach(
        "ItemUpdateJob", m_itemQuery, Ecs::EntityJobMode::SingleWorker,
        [&itemData, &ecb](Entity e, int) { UpdateItems(itemData, ecb, e); }, Dependency());
    // Both jobs record into ecb, so the system that owns it is handed the end of their chain.
    ecbSystem->AddProducer(Dependency());
}

// Takes a unit's spell state through Begin, Spelling and End, and sets shared.completed once the
// unit may leave it. The job can run in parallel because each call writes only its own entity's
// components and ability buffer.
void AbilityUpdateSystem::ScheduleSpellHandshake(float deltaTime) {
    const Ecs::EntityManager& em = GetEntityManager();
    constexpr bool kReadOnly = true;
    const auto commands = em.GetComponentLookup<CommandComp>(kReadOnly);
    const auto captains = em.GetComponentLookup<CaptainTag>(kReadOnly);
    const auto energies = em.GetComponentLookup<EnergyComp>(kReadOnly);
    const auto abilityBuffers = em.GetBufferLookup<AbilityBuffer>();
    Dependency() =
        GetJobs().ForEach<Translation, NegativeEffectComp, SharedStateComp, SpellState, EulerAngle2D>(
            "SpellStateJob", m_spellQuery, Ecs::EntityJobMode::Parallel,
            [&](Entity e, int, const Translation& pos, const NegativeEffectComp& effects,
                SharedStateComp& shared, SpellState& spell, EulerAngle2D& angle) {
                using SpellStep = SpellState::State;
                // A stun ends the unit's spell state at once, even before its cast begins. The
                // ability record is not touched here; Update decides whether to stop it.
                if (effects.stunMask != 0) {
                    shared.completed = true;
                    return;
                }
                const auto abilities = abilityBuffers[e].Reinterpret<AbilityInstance>();
                const int index = ECSExtensions::IndexOf(abilities, spell.abilityId);
                if (index < 0) {
                    shared.completed = true;
                    return;
                }
                const AbilitySetting& setting = abilities[index].settingRef.Value();
                switch (SpellStep(spell.state)) {
                    case SpellStep::Begin: {
                        AbilityInstance instance = abilities[index];
                        EnergyComp energy;
                        energies.TryGetComponent(e, energy);
                        if (Ext::CanSpell(instance, energy)) {
                            Ext::TrySpell(instance, spell.targetPos, spell.target);
                            const Ecs::Math::float2 offset = spell.targetPos - pos.Value.xy();
                            // A target on the unit's own position gives no direction, so the unit
                            // keeps its facing.
                            if (offset.x != 0.0f || offset.y != 0.0f)
                                angle.Value = ECSUtility::VectorToRadians(offset) * kRadiansToDegrees;
                            spell.state = uint8_t(SpellStep::Spelling);
                        } else {
                            // A refused cast still goes through the recovery time below instead of
                            // completing at once.
                            spell.state = uint8_t(SpellStep::End);
                        }
                        abilities[index] = instance;
                        // A started cast leaves before the timer is advanced, since that timer
                        // counts the recovery only.
                        if (spell.state == uint8_t(SpellStep::Spelling))
                            return;
                        break;
                    }
                    case SpellStep::Spelling: {
                        const uint8_t state = abilities[index].state;
                        if (state == uint8_t(AbilityInstance::State::BeginSpell))
                            return;
                        // Only a durative spell that forbids movement holds the unit during
                        // Spelling; with other spells the unit recovers while the ability runs on.
                        // An ability already back at Idle, finished or stopped, lets the unit go
                        // on to End too.
                        if (setting.isDurativeSpell && !setting.canMoveWhenSpell &&
                            state == uint8_t(AbilityInstance::State::Spelling))
                            return;
                        spell.state = uint8_t(SpellStep::End);
                        break;
                    }
                    case SpellStep::End:
                        break;
                    default:
                        return;
                }
                spell.timer += deltaTime;
                // With endSpellTime 0.5, frames of 0.25 and a timer that starts at 0, the sums
                // 0.25 and 0.5 do not pass the test; 0.75 on the third frame does.
                if (spell.timer > setting.endSpellTime) {
                    shared.completed = true;
                    return;
                }
                // A taunted unit sits out the whole recovery, whatever command it holds.
                if (effects.tauntMask != 0)
                    return;
                // The player's steering cuts the recovery short.
                CommandComp command;
                if (captains.HasComponent(e) && commands.TryGetComponent(e, command) &&
                    command.type == uint8_t(ECommandType::Movement))
                    shared.completed = true;
            },
            Dependency());
}

void AbilityUpdateSystem::Update(BaseComponentData& data, Ecs::CommandBuffer& ecb, Entity e) {
    const auto abilities = data.abilityBufferFromEntity[e].Reinterpret<AbilityInstance>();
    if (abilities.IsEmpty())
        return;
    Owner owner = ReadOwner(data, e);
    NegativeEffectComp effects;
    data.negativeEffectFromEntity.TryGetComponent(e, effects);
    // From the last to the first: removing the current ability never moves one still to visit, and
    // one appended during the walk waits for the next frame.
    for (int i = abilities.Length() - 1; i >= 0; --i) {
        // The behaviour works on this copy, which is written back over slot i afterwards, so a
        // change made directly to that slot during the call would be lost.
        AbilityInstance instance = abilities[i];
        const AbilitySetting& setting = instance.settingRef.Value();
        instance.isDead = !owner.alive;
        // Stopping comes before the marks are turned into flags, so the behaviour sees isInterrupt
        // in this same visit. A cast that called Finish is already Idle and is not stopped as
        // well.
        if (Ext::IsSpelling(instance) && (ECSExtensions::CheckForceStopWithNegativeEffect(setting, effects) ||
                                          instance.isDestroy || !owner.alive))
            Ext::ForceStop(instance);
        // A Finish called by the behaviour in one frame shows up here in the next. The flag then
        // lasts for a single entry call, because BaseUpdate clears it.
        if (instance.finishAbility) {
            instance.isExitSpelling = true;
            instance.finishAbility = false;
        }
        if (instance.interruptAbility) {
            instance.isInterrupt = true;
            instance.interruptAbility = false;
        }
        using EAbilityState = AbilityFactory::EAbilityState;
        // Destroy wins over Init, so a record marked for removal before its first visit never gets
        // its Init call.
        const EAbilityState entry = instance.isDestroy ? EAbilityState::Destroy
                                    : !instance.isInit ? EAbilityState::Init
                                                       : EAbilityState::Update;
        // A record without a template skips the dispatch but still has its cooldown and state
        // clock kept by BaseUpdate.
        if (setting.abilityTemplate != EAbilityTemplateType::None)
            AbilityFactory::RefreshAbility(entry, data.deltaTime, e, owner.isFriend, owner.property,
                                           owner.property.finalProperty.elementType, instance, setting,
                                           ParamsOf(setting, instance.level), data, ecb, data.random);
        // Removal comes before the bookkeeping, so a cast begun in this frame is neither charged
        // nor announced.
        if (instance.isDestroy) {
            abilities.RemoveAt(i);
            continue;
        }
        Ext::BaseUpdate(instance, data, e, owner.property.finalProperty);
        abilities[i] = instance;
    }
}

// Follows the same backward walk as Update, but without cast states or cooldowns: what this loop
// handles itself is the equip and unequip marks.
void AbilityUpdateSystem::UpdateItems(BaseComponentData& data, Ecs::CommandBuffer& ecb, Entity e) {
    const auto items = data.itemBufferFromEntity[e].Reinterpret<ItemInstance>();
    if (items.IsEmpty())
        return;
    Owner owner = ReadOwner(data, e);
    for (int i = items.Length() - 1; i >= 0; --i) {
        ItemInstance item = items[i];
        item.isDead = !owner.alive;
        // An item equipped without its setting has no routine.
        if (item.settingRef.IsCreated() && item.settingRef->abilityTemplate != EItemAbilityType::None)
            ItemAbilityFactory::UpdateItemAbility(data.deltaTime, e, owner.isFriend, owner.property, item,
                                                  item.settingRef.Value(), data, ecb, data.random);
        // Tested after the routine, so an item marked for unequipping has its routine run once
        // more before it goes. The dirty mark is set only on units that have role data.
        if (item.isBeginUnequip) {
            items.RemoveAt(i);
            if (data.roleDataFromEntity.HasComponent(e))
                data.roleDataFromEntity[e].isItemDirty = true;
            continue;
        }
        // Cleared only after the routine has run, so a newly equipped item shows this mark for one
        // visit.
        item.isBeginEquip = false;
        items[i] = item;
    }
}
