/*
 * Rolls a chance, gathers the enemies in a circle around the trigger and launches missiles that
 * each lock onto one of them. The damage is not dealt here: it is built once as an action and
 * stored on each missile, to run after its trace. Everything happens within one call and no
 * updater is needed, since the missiles carry their own target, speed and action. The target list
 * must be disposed of on every path after the query.
 */
#include "battle/linkage/effects/FireBurst.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/world/ECSUtility.h"

namespace {

// f0 chance (1 or more: always), f1 effect rate, f2 element rate, f3 search radius, f4 speed; i0 missiles;
// p0 template.
enum Param : int { Chance, EffectRate, ElementRate, SearchRadius, Speed };
enum Int : int { Missiles };
enum Prefab : int { MissileTemplate };

constexpr float kRadiansToDegrees = 57.29578f;

// The three variants run the same procedure on their own data.
constexpr ELinkageEffectType kVariants[] = {ELinkageEffectType::FireBurst1, ELinkageEffectType::FireBurst3,
                                            ELinkageEffectType::FireBurst5};

}  // namespace

void FireBurst::Register() {
    for (const ELinkageEffectType id : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Fire>>(id);
}

void FireBurst::Fire(const EffectFrame& frame) {
    const float chance = frame.F(Chance);
    // A chance of 1 or more skips the draw, so a certain firing takes no number from the random
    // stream here. With a chance of 0.3, a draw of 0.7 stops and one of 0.2 goes on.
    if (chance < 1.0f && frame.random.NextFloat() > chance)
        return;
    // The enemies' tables, whatever side fired.
    const BaseComponentData& data = frame.data;
    if (!data.validEnemyTargets.IsCreated() || !data.validEnemyTargetWithGridMap.IsCreated())
        return;
    Targets found;
    ECSUtility::GetValidTargets_Circle(data.colliderArea, data.validEnemyTargetWithGridMap,
                                       data.validEnemyTargets, frame.triggerPos, frame.F(SearchRadius), 0.0f,
                                       0.0f, found);
    const int n = found.Length();
    // An empty list must leave here, because the count is used below as the bound of the random
    // start and as a divisor.
    if (n == 0) {
        found.Dispose();
        return;
    }
    const ActionData hit =
        ActionBuilder::Create(ActionData::ETargetType::EventTarget)
            .Damage(EffectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f), uint8_t(frame.elementType))
            .Build();
    const Entity owner = frame.Owner();
    const int start = frame.random.NextInt(n);
    const int missiles = frame.I(Missiles);
    const int32_t key = frame.P(MissileTemplate);
    const float speed = frame.F(Speed);
    Entity prefab;
    if (missiles > 0 && FindTemplate(frame, key, prefab)) {
        const SourceData source = frame.Source();
        Ecs::CommandBuffer& ecb = frame.ecb;
        for (int k = 0; k < missiles; ++k) {
            // Wrapping lets missiles outnumber enemies: with 3 enemies, start 2 and 5 missiles,
            // the indices are 2, 0, 1, 2, 0. With no more missiles than enemies, no list entry is
            // used twice.
            const ValidTargetData& target = found[(start + k) % n];
            const Entity missile = ecb.Instantiate(prefab);
            ecb.SetComponent(missile, Ecs::Translation{{frame.triggerPos, 0.0f}});
            // The missile faces its target from the first moment; the angle is computed in radians
            // and EulerAngle2D is given degrees.
            ecb.SetComponent(
                missile,
                EulerAngle2D{ECSUtility::VectorToRadians(target.pos - frame.triggerPos) * kRadiansToDegrees});
            ecb.SetComponent(missile, frame.mPropertyComp);
            ecb.SetComponent(missile, IdentityComp{key, source});
            ecb.SetComponent(missile, OwnerComp{owner});
            ecb.SetComponent(missile, SummonData{});
            AddSideTag(frame, missile);
            LockTraceComp trace;
            trace.target = target.entity;
            trace.lockRotation = true;
            trace.mode = uint8_t(LockTraceComp::ETraceMode::Speed);
            trace.floatParams = float2(speed, speed);
            ecb.AddComponent(missile, trace);
            // The buffer has to be added before the append, as the command buffer plays its
            // commands back in the order they were recorded.
            ecb.AddBuffer<ActionAfterLockTraceBuffer>(missile);
            ecb.AppendToBuffer(missile, ActionAfterLockTraceBuffer{ActionDataAfterLockTrace{source, hit}});
        }
    }
    found.Dispose();
}
