/*
 * Performs the actions stored on a carrier for its end, such as the explosion queued by
 * DamageHelper::ApplyTriggerBurst. OnStep builds one ActionContext, then a job walks the carriers
 * and, for each stored action, applies it to the owner or to the units found in its shape and
 * finishes it with Tail. Targets come from the collider area inherited from the grid system, and
 * entity changes go through a command buffer whose producer is registered at the end.
 */
#include "battle/combat/DestroyActionSystem.h"

#include "battle/combat/ActionContext.h"
#include "battle/world/SummonComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"

using Ecs::Entity;
using Ecs::Translation;
using Ecs::Math::float2;
using ETargetType = ActionData::ETargetType;

// The query cannot select ending carriers, because that state is a field of SummonData and not a
// component; the job tests it. PropertyComp is not required here either and is looked up per
// carrier.
void DestroyActionSystem::OnCreate() {
    m_carrierQuery = DeclareQuery(
        Ecs::QueryDesc()
            .All<ActionAfterDestroyBuffer, OwnerComp, Translation, EulerAngle2D, SummonData>()
            .ReadOnly<ActionAfterDestroyBuffer, OwnerComp, Translation, EulerAngle2D, SummonData>());
}

void DestroyActionSystem::OnStep(float) {
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    ActionContext context =
        ActionContext::Create(GetEntityManager(), ColliderArea(), ecbSystem->CreateCommandBuffer());
    // The job's arguments do not include the buffer, so it is read by entity. Indexing needs no
    // presence check, as the query requires the buffer.
    const auto records = GetEntityManager().GetBufferLookup<ActionAfterDestroyBuffer>(true);
    Dependency() = GetJobs().ForEach<OwnerComp, Translation, EulerAngle2D, SummonData>(
        "DestroyActionJob", m_carrierQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity e, int, const OwnerComp& ownerComp, const Translation& pos, const EulerAngle2D& angle,
            const SummonData& summon) {
            // Marked in one frame and destroyed in the next: the actions run once.
            PropertyComp carrierProperty;
            // The lookup also fills carrierProperty, which the actions below need, so a carrier
            // without that component performs none of them.
            if (!summon.isDestroy || summon._destroyed ||
                !context.propertyFromEntity.TryGetComponent(e, carrierProperty))
                return;
            const Entity owner = ownerComp.owner;
            const float2 c0 = pos.Value.xy();
            const float heading = angle.Value;
            Property property = carrierProperty.finalProperty;
            const bool isFriend = context.friendTagFromEntity.HasComponent(e);
            const bool ownerAlive = context.lifeFromEntity.HasComponent(owner);
            const auto actions = records[e];
            // Runs from the last record to the first, so the action queued last is performed
            // first.
            for (int i = actions.Length() - 1; i >= 0; --i) {
                const ActionDataAfterDestroy record = actions[i].destroyActionData;
                const ActionData& a = record.actionData;
                const auto target = ETargetType(a.targetType);
                // There is no event target at this point, and an owner without its life component
                // cannot receive anything. The skip also bypasses Tail.
                if (target == ETargetType::EventTarget || (target == ETargetType::Owner && !ownerAlive))
                    continue;
                const Ecs::BlobRef<BuffSetting> setting = a.type == uint8_t(ActionData::EActionType::Buff)
                                                              ? context.Setting(a.buffId)
                                                              : Ecs::BlobRef<BuffSetting>{};
                // Built once per action from the carrier's final stats, so every unit reached by
                // that action gets the same snapshot. It stays empty when there is no buff
                // setting.
                const BuffProperty snapshot =
                    setting.IsCreated() ? BuffProperty::Build(property) : BuffProperty{};
                float2 c = c0;
                if (target == ETargetType::Owner) {
                    context.Apply(a, record.srcData, e, owner, property, snapshot, setting, owner);
                    c = context.posFromEntity[owner].Value.xy();
                } else {
                    // Half the shape ahead of the carrier.
                    float2 forward;
                    ECSUtility::DegreesToForward(heading, forward);
                    const float reach =
                        a.effectShape.isCircle ? a.effectShape.float2Params.x : a.effectShape.float2Params.y;
                    // A circle whose x parameter is 3 is centred 1.5 ahead of the carrier; other
                    // shapes use half of their y parameter.
                    c = c0 + forward * (reach * 0.5f);
                    // The side is worked out relative to the carrier: isFriend decides which units
                    // an Enemy or Friend target means.
                    Ecs::NativeList<ValidTargetData> found =
                        context.Collect(context.SideOf(a.targetType, isFriend), c, a.effectShape, heading);
                    for (int j = found.Length() - 1; j >= 0; --j)
                        context.Apply(a, record.srcData, e, owner, property, snapshot, setting,
                                      found[j].entity);
                    found.Dispose();
                }
                // Runs even when no unit was found, so an action that hits nothing is still
                // finished at its centre.
                context.Tail(a, record.srcData, owner, isFriend, c, c0, heading, c, property);
            }
        },
        Dependency());
    // Makes the command buffer system wait for this job before it plays the recorded changes back.
    ecbSystem->AddProducer(Dependency());
}
