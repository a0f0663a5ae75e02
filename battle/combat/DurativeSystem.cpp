/*
 * Runs one frame of timed actions, pulls, pushes and shape growth for carrier entities. OnStep
 * builds one ActionContext for the three effect jobs and chains six jobs through Dependency(),
 * each effect job directly followed by the growth job of its own shapes, so a frame's effects use
 * the shape sizes from before that frame's growth. The action job copies each due record out of
 * the buffer, lets Fire and the context's Tail work with it, and writes it back. Hit records in
 * the carrier's storage buffer carry knowledge of reached units from one firing to the next.
 */
#include "battle/combat/DurativeSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "battle/world/ECSExtensions.h"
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

// Growth is per frame, and the last step is not clipped.
template <class Scale>
bool UpScaleStep(Scale& scale, float deltaTime) {
    // The frame that uses up the delay still returns false. With a delay of 0.05 and frames of
    // 0.02 the delay goes 0.03, 0.01, -0.01, and growth begins on the fourth frame.
    if (scale.delay > 0.0f) {
        scale.delay -= deltaTime;
        return false;
    }
    // maxScaleUp is the growth still left. With 1.0 left and a step of 0.4 it goes 0.6, 0.2, -0.2,
    // so the shape takes three whole steps and grows by 1.2.
    if (!(scale.maxScaleUp > 0.0f))
        return false;
    scale.maxScaleUp -= scale.scaleUpSpeed;
    return true;
}

// The step is added, not multiplied: a 2 by 4 shape with a step of 0.5 becomes 2.5 by 4.5, so its
// proportions change.
void Grow(ShapeComp& shape, float step) {
    shape.float2Params = shape.float2Params + float2(step, step);
}

// Only FixedTime ends an area; the frame that ends it still moves the units.
template <class AreaComp>
bool AreaRuns(AreaComp& area, const SummonData& summon, float deltaTime) {
    if (area.completed || summon.isDestroy)
        return false;
    // The timer is tested before it advances. With a duration of 1 and frames of 0.5, the area
    // works at timer 0, 0.5 and 1.0, is marked completed in the third of these frames, and is
    // refused from the fourth on.
    if (area.stopMode == uint8_t(EDurativeStopMode::FixedTime) && area.timer >= area.duration)
        area.completed = true;
    area.timer += deltaTime;
    return true;
}

// Fire lets through only Heal, Damage and Buff, so the last branch stands for Buff there.
EStorageDirectSrcType RecordTypeOf(EActionType type) {
    return type == EActionType::Heal     ? EStorageDirectSrcType::DurativeHeal
           : type == EActionType::Damage ? EStorageDirectSrcType::DurativeDamage
                                         : EStorageDirectSrcType::DurativeBuff;
}

// One carrier of the action pass.
struct Carrier {
    Entity entity;
    Entity owner;
    bool isFriend = false;
    float2 pos;
    float heading = 0.0f;
    // Read in place until an action's tail writes its element type into the carrier's own copy, which
    // the later actions then see: most carriers wait in a frame and never need the copy.
    const Property* property;
    // Hit records shared by all actions of the carrier: Fire searches and extends them, and the
    // turn back drops the damage ones.
    Ecs::DynamicBuffer<StorageData> storage;
};

// One firing of action `index` on the units inside its shape; true when it reached one.
bool Fire(ActionContext& context, const Carrier& carrier, int index, DurativeActionData& a) {
    const ActionData& action = a.actionData;
    const ActionContext::Side& side = context.SideOf(action.targetType, carrier.isFriend);
    // Detection only answers whether a target is there: nothing is applied or recorded and
    // hitCount stays as it is. A side without a created grid counts as no hit.
    if (a.detectOnly) {
        return side.map && side.map->IsCreated() && side.array.IsCreated() &&
               ECSUtility::CheckValidTargets(context.colliderArea, *side.map, side.array, carrier.pos,
                                             action.effectShape, carrier.heading);
    }
    const auto type = EActionType(action.type);
    if (type != EActionType::Heal && type != EActionType::Damage && type != EActionType::Buff)
        return false;
    const uint8_t recordType = uint8_t(RecordTypeOf(type));
    // The units this action reached before, by entity index; kept from firing to firing.
    static thread_local std::vector<int32_t> reached;
    // The vector outlives the call to keep its capacity, so the units of the previous firing must
    // be cleared first.
    reached.clear();
    // Type and action index must both match, because the actions share one storage. The index is
    // the action's place in its buffer, so reordering the buffer would attach old records to the
    // wrong action.
    if (a.once)
        for (const StorageData& record : carrier.storage.AsSpan())
            if (record.directSrcType == recordType && record.directId == index)
                reached.push_back(record.entity.index);
    const Ecs::BlobRef<BuffSetting> setting =
        action.buffId != 0 ? context.Setting(action.buffId) : Ecs::BlobRef<BuffSetting>{};
    // Only a Buff action needs the snapshot of the carrier's property, built once here for all
    // units of the firing.
    const BuffProperty snapshot =
        type == EActionType::Buff ? BuffProperty::Build(*carrier.property) : BuffProperty{};
    Ecs::NativeList<ValidTargetData> found =
        context.Collect(side, carrier.pos, action.effectShape, carrier.heading);
    bool hit = false;
    // Units are taken from the end of the list, which decides who is reached when a FixedCount
    // action runs out of hits.
    for (int j = found.Length() - 1; j >= 0; --j) {
        const Entity unit = found[j].entity;
        // A unit skipped here neither counts as a hit nor uses up hitCount.
        if (a.once && std::find(reached.begin(), reached.end(), unit.index) != reached.end())
            continue;
        // A chance of zero or less means no roll, and the unit is always affected. A failed roll
        // skips only the effect: the unit is still recorded below and still counts as a hit.
        if (!(a.chanceToDo > 0.0f) || context.random.NextFloat() < a.chanceToDo) {
            context.Apply(action, a.srcData, carrier.entity, carrier.owner, *carrier.property, snapshot,
                          setting, unit);
            if (type != EActionType::Buff && action.buffId != 0)
                ActionData::AddBuff(action.buffId, a.srcData, carrier.owner, setting,
                                    context.buffBufferFromEntity[unit]);
        }
        if (a.once)
            carrier.storage.Add(
                {a.srcData, unit, recordType, index, uint8_t(EStorageUseType::StoreHitsEntity)});
        hit = true;
        // The count is lowered in the caller's copy, which is written back, so it carries over
        // between firings. With hitCount 3 and five units found, the third unit brings it to 0 and
        // the other two are left alone.
        if (a.stopMode == uint8_t(EDurativeStopMode::FixedCount) && --a.hitCount < 1)
            break;
    }
    found.Dispose();
    return hit;
}

}  // namespace

void DurativeSystem::OnCreate() {
    // Property is not part of the query: a carrier without it matches, and the action job then
    // skips it.
    m_carrierQuery = DeclareQuery(Ecs::QueryDesc()
                                      .All<OwnerComp, IdentityComp, Translation, EulerAngle2D,
                                           EntityStorageBuffer, DurativeActionBuffer, SummonData>()
                                      .ReadOnly<OwnerComp, IdentityComp, Translation, EulerAngle2D>());
    // Each growth query asks for both the scale and the component holding the shape, so the lookup
    // by entity in the growth step finds its target.
    m_actionScaleQuery =
        DeclareQuery(Ecs::QueryDesc().All<AutoUpScaleDurativeActionComp, DurativeActionBuffer>());
    m_attractQuery =
        DeclareQuery(Ecs::QueryDesc().All<DurativeAttractComp, SummonData, Translation, EulerAngle2D>());
    m_attractScaleQuery =
        DeclareQuery(Ecs::QueryDesc().All<AutoUpScaleDurativeAttractComp, DurativeAttractComp>());
    m_repelQuery =
        DeclareQuery(Ecs::QueryDesc().All<DurativeRepelComp, SummonData, Translation, EulerAngle2D>());
    m_repelScaleQuery = DeclareQuery(Ecs::QueryDesc().All<AutoUpScaleDurativeRepelComp, DurativeRepelComp>());
}

// The order of the calls matters, since each one takes the previous handle from Dependency() and
// stores its own there.
void DurativeSystem::OnStep(float deltaTime) {
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    ActionContext context =
        ActionContext::Create(GetEntityManager(), ColliderArea(), ecbSystem->CreateCommandBuffer());
    ScheduleActions(context, deltaTime);
    const Ecs::EntityManager& em = GetEntityManager();
    const auto actionBuffers = em.GetBufferLookup<DurativeActionBuffer>();
    ScheduleScale<AutoUpScaleDurativeActionComp>(
        "DurativeActionScaleJob", m_actionScaleQuery, deltaTime, [&](Entity e, float step) {
            // One scale component grows the shapes of all the carrier's actions by the same step,
            // completed ones included.
            for (DurativeActionBuffer& a : actionBuffers[e].AsSpan())
                Grow(a.durativeActionData.actionData.effectShape, step);
        });
    ScheduleAttract(context, deltaTime);
    const auto attracts = em.GetComponentLookup<DurativeAttractComp>();
    ScheduleScale<AutoUpScaleDurativeAttractComp>(
        "DurativeAttractScaleJob", m_attractScaleQuery, deltaTime,
        [&](Entity e, float step) { Grow(attracts[e].effectShape, step); });
    ScheduleRepel(context, deltaTime);
    const auto repels = em.GetComponentLookup<DurativeRepelComp>();
    ScheduleScale<AutoUpScaleDurativeRepelComp>(
        "DurativeRepelScaleJob", m_repelScaleQuery, deltaTime,
        [&](Entity e, float step) { Grow(repels[e].effectShape, step); });
    // The jobs form one chain, so the last handle covers every job that may record into the
    // command buffer.
    ecbSystem->AddProducer(Dependency());
}

void DurativeSystem::ScheduleActions(ActionContext& context, float deltaTime) {
    const Ecs::EntityManager& em = GetEntityManager();
    const auto actionBuffers = em.GetBufferLookup<DurativeActionBuffer>();
    const auto storageBuffers = em.GetBufferLookup<EntityStorageBuffer>();
    const auto turnBacks = em.GetComponentLookup<TurnBackAndClearDamageWhenEndComp>(true);
    Dependency() = GetJobs().ForEach<OwnerComp, Translation, EulerAngle2D, SummonData>(
        "DurativeActionJob", m_carrierQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity e, int, const OwnerComp& owner, const Translation& pos, const EulerAngle2D& angle,
            SummonData& summon) {
            if (summon.isDestroy || !context.propertyFromEntity.HasComponent(e))
                return;
            Carrier carrier{e,
                            owner.owner,
                            context.friendTagFromEntity.HasComponent(e),
                            pos.Value.xy(),
                            angle.Value,
                            &context.propertyFromEntity[e].finalProperty,
                            storageBuffers[e].Reinterpret<StorageData>()};
            // Holds the carrier's own copy of its property, made once the first action has fired.
            // Tail writes to this copy, not to the component.
            std::optional<Property> written;
            bool anyHit = false;
            const auto actions = actionBuffers[e].Reinterpret<DurativeActionData>();
            // Actions run from last to first: with three of them the order is 2, 1, 0, so what the
            // tail of action 2 writes is seen by 1 and 0.
            for (int i = actions.Length() - 1; i >= 0; --i) {
                // A completed action is skipped before its whole record is copied.
                if (actions[i].completed)
                    continue;
                // Changes go to this copy and reach the buffer only through the assignments to
                // actions[i], so every path that leaves the loop body from here on must write it
                // back.
                DurativeActionData a = actions[i];
                a._inited = true;
                // Reaching the duration does not stop a firing due in the same frame; it only
                // marks the action completed afterwards.
                const bool completesNow =
                    a.stopMode == uint8_t(EDurativeStopMode::FixedTime) && summon.timer >= a.duration;
                // Firings fall at the carrier's ages interval, 2 x interval, ... however long the delay.
                const bool waits = a.delay > 0.0f || summon.timer < a.interval * float(a.triggerCount + 1);
                // The wait was decided before this subtraction, so the frame that ends the delay
                // does not fire. An action fires at most once per frame: with interval 0.5 and a
                // delay that ends at age 2.0, the four missed firings follow on successive frames.
                if (a.delay > 0.0f)
                    a.delay -= deltaTime;
                const auto target = ETargetType(a.actionData.targetType);
                // Owner and EventTarget actions have no area to search here, yet a due one still
                // raises triggerCount to keep its interval schedule moving.
                if (waits || target == ETargetType::Owner || target == ETargetType::EventTarget) {
                    if (!waits)
                        ++a.triggerCount;
                    a.isTrigger = false;
                    a.completed = completesNow;
                    actions[i] = a;
                    continue;
                }
                const bool hit = Fire(context, carrier, i, a);
                anyHit = anyHit || hit;
                // Later actions read through this pointer, so it is moved to the copy once and
                // stays there; the copy lives until the carrier is done.
                if (!written)
                    carrier.property = &written.emplace(*carrier.property);
                // The tail runs for each firing, even one that reached no unit.
                context.Tail(a.actionData, a.srcData, carrier.owner, carrier.isFriend, carrier.pos,
                             carrier.pos, carrier.heading, carrier.pos, *written);
                a.completed = completesNow;
                // Only a hit ends a Once action; after an empty firing it tries again at its next
                // interval.
                if (hit && a.stopMode == uint8_t(EDurativeStopMode::Once)) {
                    a.completed = true;
                } else if (hit && a.stopMode == uint8_t(EDurativeStopMode::FixedCount) && a.hitCount <= 0) {
                    a.completed = true;
                    if (summon.destroyOnFixHitEnd)
                        summon.waitForDestroy = true;
                }
                ++a.triggerCount;
                a.isTrigger = true;
                actions[i] = a;
            }
            if (anyHit && summon.destroyOnHit)
                summon.waitForDestroy = true;
            // A carrier waiting to be destroyed gets a second run instead, if its duration is
            // over, it carries the turn back component and it can move.
            if (summon.waitForDestroy && summon.duration > 0.0f && summon.timer >= summon.duration &&
                turnBacks.HasComponent(e) && context.simpleMovementFromEntity.HasComponent(e)) {
                // Trigger times are measured against this timer, so it is rewound together with
                // the triggers below.
                summon.timer = 0.0f;
                summon.isDestroy = false;
                summon.waitForDestroy = false;
                SimpleMovementComp& movement = context.simpleMovementFromEntity[e];
                movement.velocity = float2(-movement.velocity.x, -movement.velocity.y);
                for (int i = 0; i < actions.Length(); ++i)
                    actions[i].ClearTrigger();
                // Without the damage records, once-only damage actions can reach the same units
                // again on the way back. Heal and buff records stay, so those units remain
                // excluded.
                ECSExtensions::Remove(carrier.storage, EStorageDirectSrcType::DurativeDamage);
                // Removal goes through the command buffer because the job is still iterating over
                // these entities; without the component the carrier cannot turn back again.
                context.ecb.RemoveComponent<TurnBackAndClearDamageWhenEndComp>(0, e);
            }
        },
        Dependency());
}

void DurativeSystem::ScheduleAttract(ActionContext& context, float deltaTime) {
    Dependency() = GetJobs().ForEach<DurativeAttractComp, SummonData, Translation, EulerAngle2D>(
        "DurativeAttractJob", m_attractQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity e, int, DurativeAttractComp& area, const SummonData& summon, const Translation& pos,
            const EulerAngle2D& angle) {
            if (!AreaRuns(area, summon, deltaTime))
                return;
            const float2 c = pos.Value.xy();
            // Pulled onto the rectangle's long centre line, along its short axis.
            float2 lineNormal;
            // A circle has no long side, so isLine has no effect on it and units are pulled to the
            // centre.
            const bool line = area.isLine && !area.effectShape.isCircle;
            if (line) {
                float2 forward;
                ECSUtility::DegreesToForward(angle.Value, forward);
                float2 axis = forward;
                // The axis follows the longer side. For 2 by 6 it is the heading and the pull goes
                // sideways; for 6 by 2 it is turned by 90 degrees and the pull runs along the
                // heading.
                if (area.effectShape.float2Params.x > area.effectShape.float2Params.y)
                    ECSUtility::DirClockwiseRotate90(forward, axis);
                ECSUtility::DirClockwiseRotate90(axis, lineNormal);
            }
            Ecs::NativeList<ValidTargetData> found =
                context.Collect(context.Opposing(context.friendTagFromEntity.HasComponent(e)), c,
                                area.effectShape, angle.Value);
            for (int j = found.Length() - 1; j >= 0; --j) {
                const Entity unit = found[j].entity;
                if (context.fixTagFromEntity.HasComponent(unit))
                    continue;
                const float2 p = found[j].pos;
                float2 velocity;
                // A unit exactly on the centre has no direction, and normalising a zero vector
                // would not give a usable one.
                if (p.x != c.x || p.y != c.y) {
                    const float2 d = Ecs::Math::Normalize(c - p);
                    // In line mode the dot product only picks the side: the unit moves at full
                    // speed straight towards the line, without any motion along it.
                    velocity = !line                                   ? d * area.speed
                               : Ecs::Math::Dot(d, lineNormal) >= 0.0f ? lineNormal * area.speed
                                                                       : lineNormal * -area.speed;
                }
                if (area.isSlowAttract && (p.x != c.x || p.y != c.y))
                    ActionData::SetVelocityLerp(unit, velocity, area.speed, context.movementFromEntity,
                                                context.simpleMovementFromEntity, context.fixTagFromEntity);
                else
                    ActionData::SetVelocity(unit, velocity, context.movementFromEntity,
                                            context.simpleMovementFromEntity, context.fixTagFromEntity);
            }
            found.Dispose();
        },
        Dependency());
}

// Runs like the attract pass but has no line mode: units in a rectangle are also pushed straight
// away from its centre.
void DurativeSystem::ScheduleRepel(ActionContext& context, float deltaTime) {
    Dependency() = GetJobs().ForEach<DurativeRepelComp, SummonData, Translation, EulerAngle2D>(
        "DurativeRepelJob", m_repelQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity e, int, DurativeRepelComp& area, const SummonData& summon, const Translation& pos,
            const EulerAngle2D& angle) {
            if (!AreaRuns(area, summon, deltaTime))
                return;
            const float2 c = pos.Value.xy();
            Ecs::NativeList<ValidTargetData> found =
                context.Collect(context.Opposing(context.friendTagFromEntity.HasComponent(e)), c,
                                area.effectShape, angle.Value);
            for (int j = found.Length() - 1; j >= 0; --j) {
                const float2 p = found[j].pos;
                const float2 velocity =
                    p.x == c.x && p.y == c.y ? float2(1.0f, 0.0f) : Ecs::Math::Normalize(p - c) * area.speed;
                ActionData::SetVelocity(found[j].entity, velocity, context.movementFromEntity,
                                        context.simpleMovementFromEntity, context.fixTagFromEntity);
            }
            found.Dispose();
        },
        Dependency());
}

template <class Scale, class Grow>
void DurativeSystem::ScheduleScale(const char* name, const Ecs::Query& query, float deltaTime, Grow&& grow) {
    Dependency() = GetJobs().ForEach<Scale>(
        name, query, Ecs::EntityJobMode::Parallel,
        [&](Entity e, int, Scale& scale) {
            // The step handed on is the amount UpScaleStep has just taken from the remaining
            // growth, so shape and remainder stay in agreement.
            if (UpScaleStep(scale, deltaTime))
                grow(e, scale.scaleUpSpeed);
        },
        Dependency());
}
