/*
 * Runs the stored actions of shots marked completed, then flags finished or targetless shots for
 * removal. Each step schedules one arrival job and two time-out jobs, chained through
 * Dependency(). The arrival job gathers a shot's owner, target, position and property into a Shot,
 * handles the linkage components while the target still has a LifeStateComp, and then works
 * through the shot's ActionAfterLockTraceBuffer. The jobs communicate through isCompleted and the
 * SummonData flags, so a timer that ends in one step leads to an arrival in the next.
 */
#include "battle/combat/LockTraceSystem.h"

#include "battle/combat/ActionContext.h"
#include "battle/world/SummonComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"

using Ecs::Entity;
using Ecs::Translation;
using Ecs::Math::float2;
using EActionType = ActionData::EActionType;
using ETargetType = ActionData::ETargetType;

namespace {

// The shot's own values for the arrival.
struct Shot {
    Entity entity;
    Entity owner;
    Entity target;
    float2 pos;
    float heading = 0.0f;
    // Filled once per arrival from the shot's own PropertyComp, then shared by its area damage,
    // buffs and stored actions.
    Property property;
    bool isFriend = false;
};

// Area damage around a target still at full life, and the buff whose first landing starts a linkage
// effect updater.
void LinkageArrival(
    ActionContext& context, Shot& shot, float2 targetPos, const LifeStateComp& targetLife,
    const Ecs::ComponentLookup<DamageWhenNoInjectAfterTraceComp>& unhurtDamages,
    const Ecs::ComponentLookup<AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp>& linkageBuffs) {
    DamageWhenNoInjectAfterTraceComp unhurt;
    // The life was read before this arrival did anything, so the shot's own stored actions cannot
    // spoil the test. A target at 100 of 100 sets off the area damage, one at 99 of 100 does not.
    if (unhurtDamages.TryGetComponent(shot.entity, unhurt) && targetLife.currentLife >= targetLife.maxLife) {
        Ecs::NativeList<ValidTargetData> found =
            context.Collect(context.Opposing(shot.isFriend), targetPos, unhurt.effectShape, shot.heading);
        for (int j = found.Length() - 1; j >= 0; --j) {
            const Entity unit = found[j].entity;
            ActionData::Damage(unhurt.srcData, unhurt.effectValue, unhurt.elementType, shot.entity, unit,
                               shot.property, context.propertyFromEntity[unit].finalProperty,
                               context.lifeFromEntity, context.shieldBufferFromEntity, context.ecb,
                               context.random);
        }
        // The collected list belongs to this function and has to be released here, whether or not
        // it held units.
        found.Dispose();
        context.RequestEffect(unhurt.effectId, targetPos);
    }
    AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp linkage;
    if (!linkageBuffs.TryGetComponent(shot.entity, linkage))
        return;
    const Ecs::BlobRef<BuffSetting> setting = context.Setting(linkage.buffId);
    const auto buffs = context.buffBufferFromEntity[shot.target];
    // A simple buff carries no value, element or property; the other overload also takes a
    // BuffProperty built from the shot.
    const bool added =
        linkage.simpleBuff
            ? ActionData::AddBuff(linkage.buffId, linkage.srcData, shot.owner, setting, buffs)
            : ActionData::AddBuff(linkage.buffId, linkage.srcData, linkage.effectValue, linkage.elementType,
                                  shot.owner, BuffProperty::Build(shot.property), setting, buffs);
    // Requested even when AddBuff returned false; only the updater below depends on the buff being
    // newly added.
    context.RequestEffect(linkage.effectId, targetPos);
    if (!added)
        return;
    ActionData::Writer& ecb = context.ecb;
    // The updater is put together purely through commands, so everything it needs has to be
    // recorded on this same buffer, using the entity returned here.
    const Entity updater = ecb.CreateEntity(0, linkage.linkageEffectUpdaterArchetype);
    ecb.AddComponent(0, updater, OwnerComp{shot.owner});
    ecb.AddComponent(0, updater,
                     IdentityComp{int32_t(ESpecialPrefabId::LinkageEffectUpdater), linkage.srcData});
    ecb.AddComponent(0, updater, linkage.updateComp);
    ecb.AddComponent(0, updater, PropertyComp{{}, shot.property});
    // The archetype may already bring the storage buffer. It is added only when missing, and
    // before the append below, which needs it to exist.
    if (!linkage.linkageEffectUpdaterArchetype.Has(Ecs::TypeOf<EntityStorageBuffer>()))
        ecb.AddBuffer<EntityStorageBuffer>(0, updater);
    ecb.AppendToBuffer(
        0, updater,
        EntityStorageBuffer{{linkage.srcData, shot.target, uint8_t(EStorageDirectSrcType::Linkage), 0,
                             uint8_t(EStorageUseType::CacheEntity)}});
}

}  // namespace

void LockTraceSystem::OnCreate() {
    // Any lets one job serve both kinds of shot. Neither trace component is guaranteed on a match,
    // which is why the job fetches them by lookup instead of as parameters.
    m_arrivalQuery = DeclareQuery(
        Ecs::QueryDesc()
            .All<ActionAfterLockTraceBuffer, OwnerComp, SummonData, Translation, EulerAngle2D, IdentityComp>()
            .Any<LockTraceComp, CurveLockTraceComp>()
            .ReadOnly<ActionAfterLockTraceBuffer, OwnerComp, SummonData, Translation, EulerAngle2D,
                      IdentityComp>());
    m_timeOutQuery = DeclareQuery(Ecs::QueryDesc().All<LockTraceComp, SummonData>());
    m_curveTimeOutQuery = DeclareQuery(Ecs::QueryDesc().All<SummonData, CurveLockTraceComp>());
}

void LockTraceSystem::OnStep(float deltaTime) {
    // Arrivals must come first. With the order swapped, a shot timing out would arrive in that
    // same step and, not yet being destroyed, once more in the next.
    ScheduleArrivals();
    ScheduleTimeOuts(deltaTime);
}

void LockTraceSystem::ScheduleArrivals() {
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    const Ecs::EntityManager& em = GetEntityManager();
    ActionContext context = ActionContext::Create(em, ColliderArea(), ecbSystem->CreateCommandBuffer());
    constexpr bool kReadOnly = true;
    const auto locks = em.GetComponentLookup<LockTraceComp>(kReadOnly);
    const auto curves = em.GetComponentLookup<CurveLockTraceComp>(kReadOnly);
    const auto records = em.GetBufferLookup<ActionAfterLockTraceBuffer>(kReadOnly);
    const auto unhurtDamages = em.GetComponentLookup<DamageWhenNoInjectAfterTraceComp>(kReadOnly);
    const auto linkageBuffs =
        em.GetComponentLookup<AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp>(kReadOnly);
    Dependency() = GetJobs().ForEach<OwnerComp, SummonData, Translation, EulerAngle2D>(
        "LockTraceArrivalJob", m_arrivalQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity e, int, const OwnerComp& owner, const SummonData& summon, const Translation& pos,
            const EulerAngle2D& angle) {
            // This is the only removal flag tested here, waitForDestroy is not. A completed shot
            // therefore acts once only if isDestroy is set, or the entity is gone, before the next
            // step.
            if (summon.isDestroy)
                return;
            Shot shot;
            LockTraceComp lock;
            CurveLockTraceComp curve;
            // The straight trace takes precedence: the curve component is looked at only when
            // there is no LockTraceComp.
            if (locks.TryGetComponent(e, lock)) {
                if (!lock.isCompleted)
                    return;
                shot.target = lock.target;
            } else {
                if (!curves.TryGetComponent(e, curve) || !curve.isCompleted)
                    return;
                shot.target = curve.target;
            }
            // A shot without properties does nothing on arrival, not even its linkage effects.
            PropertyComp property;
            if (!context.propertyFromEntity.TryGetComponent(e, property))
                return;
            shot.entity = e;
            shot.owner = owner.owner;
            shot.pos = pos.Value.xy();
            shot.heading = angle.Value;
            shot.property = property.finalProperty;
            shot.isFriend = context.friendTagFromEntity.HasComponent(e);
            const bool ownerAlive = context.lifeFromEntity.HasComponent(shot.owner);
            LifeStateComp targetLife;
            // Alive means only that the entity has a LifeStateComp; the amount of life left is not
            // checked. The component also guards the position lookups further down.
            const bool targetAlive = context.lifeFromEntity.TryGetComponent(shot.target, targetLife);
            if (targetAlive)
                LinkageArrival(context, shot, context.posFromEntity[shot.target].Value.xy(), targetLife,
                               unhurtDamages, linkageBuffs);
            const auto actions = records[e];
            // Records run from last to first, so the order in the buffer affects the outcome when
            // one action changes what a later one reads.
            for (int i = actions.Length() - 1; i >= 0; --i) {
                const ActionDataAfterLockTrace record = actions[i].traceActionData;
                const ActionData& a = record.actionData;
                const auto target = ETargetType(a.targetType);
                // Only the record aimed at the missing unit is skipped. Area records still run
                // when both owner and target are gone.
                if ((target == ETargetType::Owner && !ownerAlive) ||
                    (target == ETargetType::EventTarget && !targetAlive))
                    continue;
                const Ecs::BlobRef<BuffSetting> setting = a.type == uint8_t(EActionType::Buff)
                                                              ? context.Setting(a.buffId)
                                                              : Ecs::BlobRef<BuffSetting>{};
                // Built once per record and reused for every unit it hits; it stays at its
                // defaults when there is no buff setting.
                const BuffProperty snapshot =
                    setting.IsCreated() ? BuffProperty::Build(shot.property) : BuffProperty{};
                // Area actions keep the shot's position as centre, single-unit actions move it to
                // the unit. For a shot at (3, 4) hitting a target at (5, 4), Tail gets (5, 4) as
                // centre and (3, 4) as the slash start.
                float2 centre = shot.pos;
                if (target == ETargetType::EventTarget || target == ETargetType::Owner) {
                    const Entity unit = target == ETargetType::EventTarget ? shot.target : shot.owner;
                    context.Apply(a, record.srcData, e, shot.owner, shot.property, snapshot, setting, unit);
                    centre = context.posFromEntity[unit].Value.xy();
                } else {
                    Ecs::NativeList<ValidTargetData> found = context.Collect(
                        context.SideOf(a.targetType, shot.isFriend), shot.pos, a.effectShape, shot.heading);
                    for (int j = found.Length() - 1; j >= 0; --j)
                        context.Apply(a, record.srcData, e, shot.owner, shot.property, snapshot, setting,
                                      found[j].entity);
                    found.Dispose();
                }
                // A slash always starts at the shot.
                context.Tail(a, record.srcData, shot.owner, shot.isFriend, centre, shot.pos, shot.heading,
                             centre, shot.property);
            }
        },
        Dependency());
    // Called after the assignment above, so that the dependency passed on includes the job writing
    // to the command buffer.
    ecbSystem->AddProducer(Dependency());
}

void LockTraceSystem::ScheduleTimeOuts(float deltaTime) {
    const auto lives = GetEntityManager().GetComponentLookup<LifeStateComp>(true);
    Dependency() = GetJobs().ForEach<LockTraceComp, SummonData>(
        "LockTraceTimeOutJob", m_timeOutQuery, Ecs::EntityJobMode::Parallel,
        [&](LockTraceComp& trace, SummonData& summon) {
            if (summon.isDestroy)
                return;
            // A lost target leads straight to removal without setting isCompleted, so this job
            // never triggers the stored actions of such a shot.
            if (trace.isCompleted || !lives.HasComponent(trace.target)) {
                summon.waitForDestroy = true;
            } else if (trace.duration > 0.0f) {
                // Reached only with a positive duration; at zero or below the shot has no time
                // limit here.
                trace.timer += deltaTime;
                // With a duration of 0.5 and steps of 0.2 the timer reads 0.2, 0.4, 0.6, so the
                // third step completes the shot. The fourth runs its actions and then sets
                // waitForDestroy.
                if (trace.timer >= trace.duration)
                    trace.isCompleted = true;
            }
        },
        Dependency());
    // Both time-out jobs write SummonData, so this one is chained after the first through
    // Dependency().
    Dependency() = GetJobs().ForEach<SummonData, CurveLockTraceComp>(
        "CurveLockTraceTimeOutJob", m_curveTimeOutQuery, Ecs::EntityJobMode::Parallel,
        [&](SummonData& summon, const CurveLockTraceComp& trace) {
            // Curved shots have no timer in this job; their trace is only read.
            if (!summon.isDestroy && (trace.isCompleted || !lives.HasComponent(trace.target)))
                summon.waitForDestroy = true;
        },
        Dependency());
}
