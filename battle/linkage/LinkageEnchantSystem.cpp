/*
 * Fires the enchants stored on summons that carry the through-linkage tag. Each step takes the
 * damage and death records from the event entity and walks the enchants of the summons on one
 * worker. Execute checks the trigger, then lets a short-lived EnchantAction apply the action once
 * for a summon that is about to go, or once for each matching record the summon caused. An enchant
 * met for the first time is at most marked, and acts from a later step on.
 */
#include "battle/linkage/LinkageEnchantSystem.h"

#include <vector>

#include "battle/combat/ActionContext.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/OnceLog.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EventComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

using Ecs::Entity;
using Ecs::Translation;
using Ecs::Math::float2;
using EActionType = ActionData::EActionType;
using ETargetType = ActionData::ETargetType;
using ETriggerType = EnchantData::ETriggerType;

namespace {

// One enchant's action with what it needs of its summon, applied once per counting record.
class EnchantAction {
public:
    EnchantAction(ActionContext& context, OnceLog& missingBuffs, const EnchantData& enchant, Entity summon,
                  Entity owner, bool isFriend, float2 pos, float heading, const Property& summonProperty)
        : m_context(context),
          m_action(enchant.actionData),
          m_srcData(enchant.srcData),
          m_summon(summon),
          m_owner(owner),
          m_isFriend(isFriend),
          m_pos(pos),
          m_heading(heading),
          m_property(summonProperty) {
        // An action without one of the five elements acts as appended, in the summon's own property.
        LinkageEffectFactory::ExchangeElement(m_property, m_action.elementType);
        // Id 0 means the action has no buff. The setting is looked up at construction, before the
        // trigger is checked, so a missing buff is logged even for an enchant that does not fire.
        if (m_action.buffId != 0) {
            m_buffSetting = context.Setting(m_action.buffId);
            if (!m_buffSetting.IsCreated() && missingBuffs.First(m_action.buffId))
                Engine::Debug::LogError(Runtime::Format(
                    "LinkageEnchantSystem: buff {0} of linkage effect {1} is not in the buff settings; "
                    "it is not granted.",
                    m_action.buffId, m_srcData.id));
        }
        // Built after the element exchange above, so the snapshot holds the exchanged property.
        // Other action types hand over a default one.
        if (m_action.type == uint8_t(EActionType::Buff))
            m_snapshot = BuffProperty::Build(m_property);
    }

    // One application and its leftovers; `victim` is the record's, for EventTarget actions.
    void Apply(Entity victim) {
        float2 anchor = m_pos;
        // A target type outside these cases reaches nobody, yet Tail still runs, anchored at the
        // summon.
        switch (ETargetType(m_action.targetType)) {
            case ETargetType::Owner:
                ApplyTo(m_owner);
                anchor = PositionOf(m_owner);
                break;
            case ETargetType::EventTarget:
                ApplyTo(victim);
                anchor = PositionOf(victim);
                break;
            case ETargetType::Friend:
            case ETargetType::Enemy:
                ApplyToKeptTargets();
                break;
        }
        m_context.Tail(m_action, m_srcData, m_owner, m_isFriend, anchor, m_pos, m_heading, anchor,
                       m_property);
    }

private:
    float2 PositionOf(Entity unit) const {
        // A unit that no longer has a position is answered with the summon's, so the tail still
        // has a place to act.
        Translation pos;
        return m_context.posFromEntity.TryGetComponent(unit, pos) ? pos.Value.xy() : m_pos;
    }

    // The first application of a walk queries the shape; the later ones reach the same units again.
    void ApplyToKeptTargets() {
        // The list is shared by all actions on a thread, while m_queried belongs to one action.
        // That works because Execute finishes one action before it makes the next; two actions
        // used in turn would read each other's targets. With three matching hits the shape is
        // queried once and its units are reached three times.
        static thread_local std::vector<Entity> kept;
        if (!m_queried) {
            m_queried = true;
            kept.clear();
            Ecs::NativeList<ValidTargetData> found = m_context.Collect(
                m_context.SideOf(m_action.targetType, m_isFriend), m_pos, m_action.effectShape, m_heading);
            for (int j = found.Length() - 1; j >= 0; --j)
                kept.push_back(found[j].entity);
            found.Dispose();
        }
        for (const Entity target : kept)
            ApplyTo(target);
    }

    void ApplyTo(Entity target) {
        const auto type = EActionType(m_action.type);
        if (type != EActionType::Heal && type != EActionType::Damage && type != EActionType::Buff)
            return;
        if (type == EActionType::Buff && !m_buffSetting.IsCreated())
            return;
        m_context.Apply(m_action, m_srcData, m_summon, m_owner, m_property, m_snapshot, m_buffSetting,
                        target);
        // Heal and damage can bring a buff along, added after the main effect. A Buff action is
        // left out because its setting was already handed to Apply.
        if (type != EActionType::Buff && m_buffSetting.IsCreated())
            ActionData::AddBuff(m_action.buffId, m_srcData, m_owner, m_buffSetting,
                                m_context.buffBufferFromEntity[target]);
    }

    ActionContext& m_context;
    const ActionData m_action;
    const SourceData m_srcData;
    const Entity m_summon;
    const Entity m_owner;
    const bool m_isFriend;
    const float2 m_pos;
    const float m_heading;
    Property m_property;
    Ecs::BlobRef<BuffSetting> m_buffSetting;
    BuffProperty m_snapshot;
    bool m_queried = false;
};

}  // namespace

void LinkageEnchantSystem::OnEnterGame(EGameMode mode) {
    TargetGridSystem::OnEnterGame(mode);
    m_missingBuffs.Reset();
}

void LinkageEnchantSystem::OnCreate() {
    // EnchantBuffer is not in the read-only list because the walk marks entries and removes them.
    m_summonQuery = DeclareQuery(Ecs::QueryDesc()
                                     .All<OwnerComp, SummonData, Translation, EulerAngle2D, SummonTag,
                                          ThroughLinkageTag, EnchantBuffer>()
                                     .ReadOnly<OwnerComp, SummonData, Translation, EulerAngle2D>());
    m_eventEntityQuery =
        DeclareQuery(Ecs::QueryDesc().All<DamageEventBuffer>().ReadOnly<DamageEventBuffer>());
}

void LinkageEnchantSystem::OnStep(float) {
    // Without an enchanted summon there is nothing to run, and no seed is drawn from the engine's source.
    const Entity eventEntity = m_eventEntityQuery.FirstEntity();
    if (eventEntity.IsNull() || m_summonQuery.IsEmpty())
        return;
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    const Ecs::EntityManager& em = GetEntityManager();
    ActionContext context = ActionContext::Create(em, ColliderArea(), ecbSystem->CreateCommandBuffer());
    const FrameRecords records{em.GetBuffer<DamageEventBuffer>(eventEntity),
                               em.GetBuffer<DeadEventBuffer>(eventEntity)};
    const auto enchantsFromEntity = em.GetBufferLookup<EnchantBuffer>();
    Dependency() = GetJobs().ForEach<OwnerComp, Translation, EulerAngle2D, SummonData>(
        "LinkageEnchantJob", m_summonQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity e, int, const OwnerComp& owner, const Translation& pos, const EulerAngle2D& angle,
            const SummonData& summon) {
            Execute(context, records, e, owner, pos, angle, summon, enchantsFromEntity[e]);
        },
        Dependency());
    ecbSystem->AddProducer(Dependency());
}

void LinkageEnchantSystem::Execute(ActionContext& context, const FrameRecords& records, Entity summon,
                                   const OwnerComp& ownerComp, const Translation& pos,
                                   const EulerAngle2D& angle, const SummonData& summonData,
                                   const Ecs::DynamicBuffer<EnchantBuffer>& enchants) {
    PropertyComp summonProperty;
    if (summonData.isDestroy || !context.propertyFromEntity.TryGetComponent(summon, summonProperty))
        return;
    const Entity owner = ownerComp.owner;
    const bool waitsForDestroy = summonData.waitForDestroy;
    const bool isFriend = context.friendTagFromEntity.HasComponent(summon);
    const bool ownerAlive = context.lifeFromEntity.HasComponent(owner);
    // Walked from the end so that RemoveAt does not shift entries still to be visited.
    for (int i = enchants.Length() - 1; i >= 0; --i) {
        EnchantData& stored = enchants[i].enchantData;
        // The first visit only marks the enchant. While the summon waits for destruction the mark
        // is not set, so an enchant added that late does not fire, not even on Disappear.
        if (!stored._inited) {
            if (!waitsForDestroy)
                stored._inited = true;
            continue;
        }
        const EnchantData enchant = stored;
        const auto target = ETargetType(enchant.actionData.targetType);
        const bool ownerMissing = target == ETargetType::Owner && !ownerAlive;
        EnchantAction action(context, m_missingBuffs, enchant, summon, owner, isFriend, pos.Value.xy(),
                             angle.Value, summonProperty.finalProperty);
        switch (ETriggerType(enchant.triggerType)) {
            case ETriggerType::Disappear:
                // The continue skips the removal at the end of the loop, so a once enchant stays
                // stored until the summon waits for destruction. No record stands behind this
                // trigger, hence there is no event target and Apply gets a null entity.
                if (!waitsForDestroy || target == ETargetType::EventTarget || ownerMissing)
                    continue;
                action.Apply(Entity{});
                break;
            case ETriggerType::Killing:
                if (target == ETargetType::EventTarget || ownerMissing)
                    break;
                for (int r = records.deaths.Length() - 1; r >= 0; --r) {
                    const DamageEvent& record = records.deaths[r].eventData;
                    // Deaths caused by linkage effects do not count, which keeps one linkage kill
                    // from firing further enchants.
                    if (record.murder == summon && !ECSUtility::IsLinkageEffect(record.srcData))
                        action.Apply(record.victim);
                }
                break;
            case ETriggerType::Hit:
                if (ownerMissing)
                    break;
                for (int r = records.damages.Length() - 1; r >= 0; --r) {
                    const DamageEvent& record = records.damages[r].eventData;
                    // The victim needs life only when it is itself the target; an action for the
                    // owner or for an area still counts a hit on a unit that has since lost it.
                    if (record.murder == summon && !ECSUtility::IsLinkageEffect(record.srcData) &&
                        (target != ETargetType::EventTarget ||
                         context.lifeFromEntity.HasComponent(record.victim)))
                        action.Apply(record.victim);
                }
                break;
            default:
                // An unknown trigger neither acts nor is removed.
                continue;
        }
        // The flag stands for one walk, not one application: with three matching hits the action
        // applies three times, and then the entry goes.
        if (enchant.once)
            enchants.RemoveAt(i);
    }
}
