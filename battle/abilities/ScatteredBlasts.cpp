/*
 * Each call first sets off the delayed blasts whose timers expired, whatever the cast's state, and
 * then, while Spelling, drops at most one new blast. Both go through Blast, which may record
 * further timers; an expired timer comes back through the shared expired buffer and is matched by
 * caster and ability. Between frames the instance holds the number of blasts dropped and the
 * centre of the square, both set on entering Spelling.
 */
#include "battle/abilities/ScatteredBlasts.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/world/EventComponents.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// `delaying`: a blast of the cast, whose slowed victims may get a delayed one.
void Blast(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
           const AbilityParams& p, Entity self, bool isFriend, const PropertyComp& mPropertyComp,
           uint8_t elementType, float2 q, bool delaying) {
    const SourceData source = F::Source(setting);
    const EffectValue value(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0));
    const int32_t buffId = F::Ip(setting, p, 0);
    Ecs::BlobRef<BuffSetting> buff;
    bool looked = false;
    F::ForEachTarget(
        data, isFriend, false, q, ShapeComp(F::Fp(setting, p, 6)), 0.0f, [&](const ValidTargetData& target) {
            // Looked up at the first target and reused for the others; a blast that finds nobody
            // looks nothing up.
            if (!looked) {
                buff = F::LookUpBuff(data, buffId);
                looked = true;
            }
            // A target whose hit fails gets neither the buff nor a delayed blast.
            if (!F::StandardHit(data, setting, self, mPropertyComp, elementType, value, source,
                                target.entity))
                return;
            if (F::RandomNumber(data.random) < F::Fp(setting, p, 7))
                F::StampPlainBuff(data, self, source, buffId, buff, target.entity);
            // Ends the chain: a delayed blast never starts another one.
            if (!delaying)
                return;
            NegativeEffectComp effects;
            if (F::RandomNumber(data.random) < F::Fp(setting, p, 8) &&
                data.negativeEffectFromEntity.TryGetComponent(target.entity, effects) && effects.isSlowed) {
                const Entity timer = ecb.CreateEntity(Ecs::Archetype::Of<EcsTimerEvent>());
                // Self and source let the caster recognise the timer later. The position is copied
                // now, so the delayed blast falls where the target stood, not where it has moved
                // to.
                const TimerExpiredEventData later{self, source, Entity(),
                                                  Ecs::Math::float4(target.pos.x, target.pos.y, 0.0f, 0.0f)};
                ecb.SetComponent(timer, EcsTimerEvent{later, F::Fp(setting, p, 9)});
            }
        });
    // Outside the target loop, so a blast that hits nobody still shows.
    F::BurstMark(data, source, self, isFriend, mPropertyComp, elementType, q);
    F::RequestEffect(ecb, F::Pf(setting, p, 0), q, 0.0f);
}

}  // namespace

void ScatteredBlasts::SpriteMage_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random&) {
    const auto& expired = data.allTimerExpiredBuffer;
    // Stands before the state test because a delay can outlast the cast. An invalid buffer starts
    // at -1 and skips the loop.
    for (int i = expired.IsValid() ? expired.Length() - 1 : -1; i >= 0; --i) {
        const TimerExpiredEventData& timer = expired[i].eventData;
        if (timer.source == self && timer.srcData.IsMine(setting))
            Blast(data, ecb, setting, p, self, isFriend, mPropertyComp, elementType,
                  float2(timer.cacheFloat4Params.x, timer.cacheFloat4Params.y), false);
    }
    if (!F::InSpelling(instance))
        return;
    if (instance.isEnterSpelling) {
        instance.tempInt2Params.x = 0;
        // Fixed once, so later movement of the caster or the aim does not shift the square.
        const float2 from = F::PositionOf(data, self);
        const float2 centre = from + F::LaunchDirection(from, instance.aimPos) * F::Fp(setting, p, 4);
        instance.tempFloat4Params.x = centre.x;
        instance.tempFloat4Params.y = centre.y;
    }
    const int k = instance.tempInt2Params.x;
    // Blast k is due at k × fp3: with 0.5, at 0, 0.5 and 1. After a long frame the overdue ones
    // follow one per call.
    if (instance.stateTimer < F::Fp(setting, p, 3) * float(k))
        return;
    const float half = F::Fp(setting, p, 5);
    // Two named draws fix their order, which constructor arguments would not. With half = 4, a
    // draw of 0.25 gives 0.25 × 8 - 4 = -2.
    const float a = F::RandomNumber(data.random);
    const float b = F::RandomNumber(data.random);
    const float2 point(instance.tempFloat4Params.x + (a * 2.0f * half - half),
                       instance.tempFloat4Params.y + (b * 2.0f * half - half));
    Blast(data, ecb, setting, p, self, isFriend, mPropertyComp, elementType, point, true);
    instance.tempInt2Params.x = k + 1;
    // Tested after the blast, so even ip1 = 0 drops one.
    if (k + 1 >= F::Ip(setting, p, 1))
        AbilityInstanceExtensions::Finish(instance);
}
