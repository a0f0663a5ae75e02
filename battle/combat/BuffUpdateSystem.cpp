/*
 * Runs the buffs on units step by step: starts their visual effect, fires them, ages them and
 * takes back what they added. Units with LifeStateComp go through the alive pass, where Fire
 * applies a buff and Undo reverts it; units without it go through the dead pass, which only
 * reverts and clears. Fire and Undo mirror each other through the unit's property, shield and
 * counter data, so a new effect kind needs a branch in both. Entity creation and destruction go
 * through one command buffer shared by the two passes.
 */
#include "battle/combat/BuffUpdateSystem.h"

#include <algorithm>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/PropertyEnums.h"
#include "battle/combat/PropertyUtility.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/EventComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

using Ecs::Entity;
using Ecs::Translation;
using Random = Ecs::Math::Random;

namespace {

// True when the two sets share at least one bit; the casts are needed because the operands are
// enum values.
bool Has(EBuffEffect set, EBuffEffect flag) {
    return (uint8_t(set) & uint8_t(flag)) != 0;
}

// The counters stay 8-bit: past their range they stop, with a line in the log, rather than wrap.
void Count(uint8_t& mask, const char* kind, Entity unit) {
    // One more step would turn 255 into 0, as if no buff held the effect.
    if (mask == UINT8_MAX) {
        Engine::Debug::LogError(
            Runtime::Format("{0} counter of entity {1} stays at 255: too many buffs", kind, unit.index));
        return;
    }
    ++mask;
}

void Uncount(uint8_t& mask, const char* kind, Entity unit) {
    // Decrementing 0 would wrap to 255 and leave the unit affected with no buff behind it.
    if (mask == 0) {
        Engine::Debug::LogError(Runtime::Format("{0} counter of entity {1} stays at 0", kind, unit.index));
        return;
    }
    --mask;
}

// One unit's buffers and lookups during a pass.
struct BuffUnit {
    Entity entity;
    // The index of the unit within the job, used as the key for its commands in the parallel
    // writer.
    int sortKey = 0;
    Ecs::DynamicBuffer<PropertyAddSingle> singles;
    Ecs::DynamicBuffer<ShieldData> shields;
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    // Points at the component handed to the job's lambda, so it must not outlive that call.
    NegativeEffectComp* effects = nullptr;
};

// The buffers a pass reaches on the unit it visits.
struct BuffLookups {
    Ecs::BufferLookup<BuffBuffer> buffs;
    Ecs::BufferLookup<PropertyAddSingleBuffer> singles;
    Ecs::BufferLookup<ShieldBuffer> shields;
    Ecs::BufferLookup<EntityStorageBuffer> storage;

    explicit BuffLookups(const Ecs::EntityManager& em)
        : buffs(em.GetBufferLookup<BuffBuffer>()),
          singles(em.GetBufferLookup<PropertyAddSingleBuffer>()),
          shields(em.GetBufferLookup<ShieldBuffer>()),
          storage(em.GetBufferLookup<EntityStorageBuffer>()) {}
    // Both queries require these three buffer types, so the lookups by entity find them on each
    // visited unit.
    BuffUnit Unit(Entity e, int index, NegativeEffectComp& effects) const {
        return {e,
                index,
                singles[e].Reinterpret<PropertyAddSingle>(),
                shields[e].Reinterpret<ShieldData>(),
                storage[e],
                &effects};
    }
};

// Takes back what the buff added; its instance stays for the caller to remove.
void Undo(BuffUnit& unit, BuffInstance& buff, Ecs::CommandBuffer::ParallelWriter& ecb) {
    // Must run once per instance: the isSilent, isStun, isTie and isTaunt flags are not cleared
    // here, so a second call would lower the counters again.
    const BuffSetting& setting = buff.settingRef.Value();
    // The storage entry is found by source type and setting id, the same pair that RequestEffect
    // writes.
    if (buff.createdEffect) {
        ECSExtensions::RemoveAndDestroy(unit.storage.Reinterpret<StorageData>(),
                                        uint8_t(EStorageDirectSrcType::Buff), setting.id, ecb, unit.sortKey);
        buff.createdEffect = false;
    }
    if (Has(setting.buffEffect, EBuffEffect::Property)) {
        for (const PropertyAddSingle& entry : setting.addProperties) {
            // Each entry of the setting takes out at most one match, the last in the buffer. The
            // value plays no part in the match, and an entry that was never added is simply not
            // found.
            for (int i = unit.singles.Length() - 1; i >= 0; --i) {
                const PropertyAddSingle& added = unit.singles[i];
                if (added.srcType == uint8_t(EPropertyAddSingleSrcType::Buff) && added.id == entry.id &&
                    added.type == entry.type) {
                    unit.singles.RemoveAt(i);
                    break;
                }
            }
        }
    }
    if (Has(setting.buffEffect, EBuffEffect::Shield)) {
        const int at = ECSExtensions::IndexOf(unit.shields, uint8_t(EShieldAddSrcType::Buff), setting.id);
        // The shield may already be gone from the buffer, so a missing one is normal.
        if (at >= 0)
            unit.shields.RemoveAt(at);
    }
    NegativeEffectComp& effects = *unit.effects;
    // The instance's own flags decide here, not the setting: a buff that never fired has counted
    // nothing and so gives nothing back.
    if (buff.isSilent)
        Uncount(effects.silentMask, "silent", unit.entity);
    if (buff.isStun)
        Uncount(effects.stunMask, "stun", unit.entity);
    if (buff.isTie)
        Uncount(effects.tieMask, "tie", unit.entity);
    if (buff.isTaunt)
        Uncount(effects.tauntMask, "taunt", unit.entity);
}

// The unit that taunts: the buff's source or, when the setting says so, the top of its owner chain.
// Broken data may loop: the climb stops before an entity it has seen and after a bounded number of
// steps.
Entity TauntSource(const BuffInstance& buff, const Ecs::ComponentLookup<OwnerComp>& owners,
                   const Ecs::ComponentLookup<PropertyComp>& properties) {
    constexpr int kMaxSteps = AfterBeginSimulationSystem::kMaxOwnerSteps;
    Entity t = buff.buffSrc;
    if (!buff.settingRef->tauntSrcEntity)
        return t;
    // The array holds the start plus kMaxSteps owners. count is both the number of used slots and
    // the next free index, so the loop's bound also keeps the write below in range.
    Entity visited[kMaxSteps + 1] = {t};
    int count = 1;
    while (count <= kMaxSteps && owners.HasComponent(t)) {
        const Entity owner = owners[t].owner;
        // An owner without PropertyComp is not climbed to. In a loop A to B to A, the climb from A
        // reaches B, finds A already seen and returns B.
        if (!properties.HasComponent(owner) || std::find(visited, visited + count, owner) != visited + count)
            break;
        visited[count++] = owner;
        t = owner;
    }
    return t;
}

// The buff's effect on the unit, living as long as a holder entity that the unit remembers.
void RequestEffect(const BuffUnit& unit, const BuffInstance& b, Ecs::Math::float2 pos,
                   Ecs::CommandBuffer::ParallelWriter& ecb) {
    // The holder comes from the command buffer, so the entry that remembers it is appended through
    // the same buffer and sort key rather than written to the unit's storage directly.
    const Entity holder = ecb.CreateEntity(unit.sortKey, BuffUpdateSystem::s_livingProofArchetype);
    EffectBuilder::Create(b.settingRef->effectId, pos, 0.0f)
        .ScaleOffset({1.0f, 1.0f, 0.0f, 0.0f})
        .Follow(unit.entity)
        .Recycle_Depend(holder)
        .Build(ecb, unit.sortKey);
    ecb.AppendToBuffer(unit.sortKey, unit.entity,
                       EntityStorageBuffer{{b.srcData, holder, uint8_t(EStorageDirectSrcType::Buff),
                                            b.settingRef->id, uint8_t(EStorageUseType::LivingProof)}});
}

// Only a negative speed entry counts: -0.3 on SpeedPercent makes the buff slowing, +0.2 does not.
bool Slows(const BuffSetting& s) {
    for (int k = s.addProperties.Length() - 1; k >= 0; --k) {
        const PropertyAddSingle& entry = s.addProperties[k];
        if (entry.value < 0.0f && (entry.type == uint8_t(EPropertyAddType::Speed) ||
                                   entry.type == uint8_t(EPropertyAddType::SpeedPercent)))
            return true;
    }
    return false;
}

// One firing of `b` on the unit: each effect the setting names, in order.
void Fire(BuffUnit& unit, BuffInstance& b, LifeStateComp& life, const Property& property, Random& random,
          Ecs::CommandBuffer::ParallelWriter& ecb, const Ecs::ComponentLookup<OwnerComp>& owners,
          const Ecs::ComponentLookup<PropertyComp>& properties) {
    // The order of the branches matters: a buff with both Damage and Heal heals what its own
    // damage left, and a shield granted by this firing comes too late to absorb that damage.
    const BuffSetting& s = b.settingRef.Value();
    NegativeEffectComp& effects = *unit.effects;
    const EElementType element = EElementType(b.elementType);
    if (Has(s.buffEffect, EBuffEffect::Damage)) {
        // Read before the damage is applied, because the event reports the life the unit had
        // before the blow.
        const float life0 = life.currentLife;
        float damage = 0.0f;
        PropertyUtility::CalculateDamage(element, b.effectValue, damage, b.property, property, random);
        // Resistance weakens only buffs marked as debuffs: 100 damage against a debuffResist of
        // 0.25 becomes 75.
        if (s.isDebuff)
            damage *= 1.0f - property.debuffResist;
        PropertyUtility::ApplyDamage(damage, life, unit.shields.Reinterpret<ShieldBuffer>());
        DamageEvent event;
        event.murder = b.buffSrc;
        event.victim = unit.entity;
        event.rawLife = life0;
        event.damage = damage;
        event.elementType = b.elementType;
        event.srcData = b.srcData;
        const Entity eventEntity = ecb.CreateEntity(unit.sortKey, Ecs::Archetype::Of<DamageEvent>());
        ecb.SetComponent(unit.sortKey, eventEntity, event);
    }
    if (Has(s.buffEffect, EBuffEffect::Heal)) {
        const float life0 = life.currentLife;
        float heal = 0.0f;
        PropertyUtility::CalculateHeal(element, b.effectValue, heal, b.property, property, random);
        PropertyUtility::ApplyHeal(heal, life);
        const Entity eventEntity = ecb.CreateEntity(unit.sortKey, Ecs::Archetype::Of<HealEvent>());
        ecb.SetComponent(unit.sortKey, eventEntity,
                         HealEvent{b.buffSrc, unit.entity, life0, heal, false, b.elementType, b.srcData});
    }
    if (Has(s.buffEffect, EBuffEffect::Property)) {
        for (int k = s.addProperties.Length() - 1; k >= 0; --k) {
            const PropertyAddSingle& entry = s.addProperties[k];
            bool present = false;
            // An interval buff comes here at each firing; the search keeps it from stacking its
            // entries. Entries are added as the setting has them, so they must carry the Buff
            // source type there, or neither this check nor Undo would find them.
            for (int j = unit.singles.Length() - 1; j >= 0 && !present; --j)
                present = unit.singles[j].srcType == uint8_t(EPropertyAddSingleSrcType::Buff) &&
                          unit.singles[j].id == entry.id && unit.singles[j].type == entry.type;
            if (!present)
                unit.singles.Add(entry);
        }
    }
    if (Has(s.buffEffect, EBuffEffect::Shield)) {
        float shield = 0.0f;
        PropertyUtility::CalculateShield(element, b.effectValue, shield, b.property, property, random);
        // A new firing replaces the shield's value instead of adding to it: 20 left and a new 100
        // give 100, not 120.
        const int at = ECSExtensions::IndexOf(unit.shields, uint8_t(EShieldAddSrcType::Buff), s.id);
        if (at >= 0)
            unit.shields[at].value = shield;
        else
            unit.shields.Add(ShieldData{s.id, uint8_t(EShieldAddSrcType::Buff), shield});
    }
    // The flag makes each instance count once however often it fires, so that the single decrement
    // in Undo balances it. Stun, tie and taunt follow the same rule.
    if (Has(s.buffEffect, EBuffEffect::Silent) && !b.isSilent) {
        Count(effects.silentMask, "silent", unit.entity);
        b.isSilent = true;
    }
    if (Has(s.buffEffect, EBuffEffect::Stun) && !b.isStun) {
        Count(effects.stunMask, "stun", unit.entity);
        b.isStun = true;
    }
    if (Has(s.buffEffect, EBuffEffect::Tie) && !b.isTie) {
        Count(effects.tieMask, "tie", unit.entity);
        b.isTie = true;
    }
    if (Has(s.buffEffect, EBuffEffect::Taunt)) {
        if (!b.isTaunt) {
            Count(effects.tauntMask, "taunt", unit.entity);
            b.isTaunt = true;
        }
        // Outside the guard, so each firing sets the source anew, and with several taunts the last
        // one to fire wins.
        effects.tauntSrcEntity = TauntSource(b, owners, properties);
    }
    // Stops a buff without an interval from firing again until Reset clears the flag, and lets the
    // alive pass count its slowing entries.
    b.isTriggered = true;
}

}  // namespace

void BuffUpdateSystem::OnCreate() {
    // RequestEffect reads this static archetype, so it has to be set before the first step.
    s_livingProofArchetype = Ecs::Archetype::Of<Translation, LivingProof>();
    // The two queries differ by LifeStateComp, so a unit is in only one of them at a time. The
    // alive job also reads Translation and PropertyComp by entity, so living units with buffs are
    // expected to have both.
    m_aliveQuery = DeclareQuery(Ecs::QueryDesc()
                                    .All<BuffBuffer, PropertyAddSingleBuffer, LifeStateComp, ShieldBuffer,
                                         EntityStorageBuffer, NegativeEffectComp>());
    m_deadQuery = DeclareQuery(
        Ecs::QueryDesc()
            .All<BuffBuffer, PropertyAddSingleBuffer, ShieldBuffer, EntityStorageBuffer, NegativeEffectComp>()
            .None<LifeStateComp>());
}

void BuffUpdateSystem::OnStep(float deltaTime) {
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    Ecs::CommandBuffer::ParallelWriter ecb = ecbSystem->CreateCommandBuffer().AsParallelWriter();
    // Drawn once per step and before the alive pass, which derives the generator of each unit from
    // it.
    m_seed = Random::GenerateSeed();
    UpdateBuff_Alive(deltaTime, ecb);
    UpdateBuff_Dead(deltaTime, ecb);
    // Comes after both passes: the dead pass takes the alive pass's handle as its dependency, so
    // the handle given here covers the two.
    ecbSystem->AddProducer(Dependency());
}

void BuffUpdateSystem::UpdateBuff_Alive(float deltaTime, Ecs::CommandBuffer::ParallelWriter& ecb) {
    const Ecs::EntityManager& em = GetEntityManager();
    constexpr bool kReadOnly = true;
    const auto positions = em.GetComponentLookup<Translation>(kReadOnly);
    const auto properties = em.GetComponentLookup<PropertyComp>(kReadOnly);
    const auto owners = em.GetComponentLookup<OwnerComp>(kReadOnly);
    const BuffLookups lookups(em);
    const uint32_t seed = m_seed;
    const float dt = deltaTime;
    Dependency() = GetJobs().ForEach<LifeStateComp, NegativeEffectComp>(
        "BuffUpdateJob_Alive", m_aliveQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity e, int index, LifeStateComp& life, NegativeEffectComp& effects) {
            // Worked out anew in each step: cleared here, then set by the first active slowing
            // buff found below.
            effects.isSlowed = false;
            // Each unit has its own generator, seeded by its index, so units handled in parallel
            // share no random state.
            Random random = Random::CreateFromIndex(seed + uint32_t(index));
            const Ecs::Math::float2 pos = positions[e].Value.xy();
            // A copy made before the loop: properties that a buff adds in this step do not change
            // the numbers of the other buffs in it.
            const Property property = properties[e].finalProperty;
            BuffUnit unit = lookups.Unit(e, index, effects);
            const auto buffs = lookups.buffs[e].Reinterpret<BuffInstance>();
            // Runs backwards so that RemoveAt does not shift instances still to be visited.
            for (int i = buffs.Length() - 1; i >= 0; --i) {
                // A working copy: timers and flags changed below, also those set by Fire, are kept
                // only by the write-back at the end of the loop body.
                BuffInstance b = buffs[i];
                const BuffSetting& s = b.settingRef.Value();
                // Removal takes two visits: one marks the buff, a later one undoes it. In between,
                // BuffInstance::Reset can clear the mark and keep the buff running.
                if (b.waitForDestroy) {
                    Undo(unit, b, ecb);
                    buffs.RemoveAt(i);
                    continue;
                }
                // An interrupted buff does not fire any more and is marked for removal in this
                // same visit.
                bool end = b.isInterrupt;
                if (!b.isInited) {
                    if (s.effectId != 0) {
                        RequestEffect(unit, b, pos, ecb);
                        b.createdEffect = true;
                    }
                    b.isInited = true;
                }
                bool fires = false;
                if (!b.isInterrupt) {
                    if (s.triggerInterval > 0.0f) {
                        b.triggerTimer -= dt;
                        if (b.triggerTimer <= 0.0f) {
                            fires = true;
                            // Adding the interval instead of restarting keeps the overshoot: with
                            // an interval of 0.5, a timer of 0.1 and a step of 0.2, the timer goes
                            // to -0.1, fires and becomes 0.4. There is one firing per visit at
                            // most; after a long step the timer stays negative and the next visit
                            // fires again.
                            b.triggerTimer += s.triggerInterval;
                        }
                    } else {
                        // Without an interval the buff fires once, on its first visit.
                        fires = !b.isTriggered;
                    }
                }
                if (fires)
                    Fire(unit, b, life, property, random, ecb, owners, properties);
                else if (Has(s.buffEffect, EBuffEffect::Shield))
                    end = end ||
                          ECSExtensions::IndexOf(unit.shields, uint8_t(EShieldAddSrcType::Buff), s.id) < 0;
                // isTriggered matters for an interval buff still waiting for its first firing: it
                // has not added its properties yet, so it does not slow.
                if (!effects.isSlowed && b.isTriggered && Has(s.buffEffect, EBuffEffect::Property))
                    effects.isSlowed = Slows(s);
                // The time is tested before it is advanced, so even a duration of 0 gets one full
                // visit. With a duration of 1 and steps of 0.4 the timer reads 0, 0.4, 0.8 and
                // 1.2; the fourth visit marks the buff and the fifth undoes it.
                if (end || b.durationTimer >= s.duration)
                    b.waitForDestroy = true;
                else
                    b.durationTimer += s.isDebuff ? dt * (1.0f + property.debuffTough) : dt;
                buffs[i] = b;
            }
        },
        Dependency());
}

void BuffUpdateSystem::UpdateBuff_Dead(float, Ecs::CommandBuffer::ParallelWriter& ecb) {
    const Ecs::EntityManager& em = GetEntityManager();
    const BuffLookups lookups(em);
    // Takes the handle left by the alive pass as its dependency, as both passes work on the same
    // kinds of buffers.
    Dependency() = GetJobs().ForEach<NegativeEffectComp>(
        "BuffUpdateJob_Dead", m_deadQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity e, int index, NegativeEffectComp& effects) {
            effects.isSlowed = false;
            BuffUnit unit = lookups.Unit(e, index, effects);
            const auto buffs = lookups.buffs[e].Reinterpret<BuffInstance>();
            // Here buffs are undone at once, whatever their timers or marks say. The loop only
            // reads the list and Clear empties it afterwards, so no index shifts and the next step
            // finds nothing to undo twice.
            for (int i = 0; i < buffs.Length(); ++i)
                Undo(unit, buffs[i], ecb);
            buffs.Clear();
        },
        Dependency());
}
