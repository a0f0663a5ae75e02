/*
 * Runs two channelled area skills on one shared frame, the Channel template. Each skill fills in
 * its times and passes two callables, one for the entering update and one for a pulse; Channel
 * decides when they run. The proof made on entering holds the domain, and SummonClear takes it
 * away, called from Channel on exit or interrupt and from Clear on removal. Between updates
 * tempFloat4Params.x keeps the stateTimer value at which the next pulse is due.
 */
#include "battle/abilities/ChannelDomains.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

struct ChannelTimes {
    float castTime;
    float radius;
    float period;
    // Counted from the start of the cast: 0 lets the entering update pulse, a full period holds
    // the first pulse back by that long.
    float firstPulse;
};

// The frame of both channels: clearing on exit or interrupt, the proof and its domain on entering (then
// `onEnter(proof, P)`), at most one pulse `pulse(P)` per update when it is due, the finish.
template <class OnEnter, class Pulse>
void Channel(Entity self, bool isFriend, const PropertyComp& mPropertyComp, uint8_t elementType,
             AbilityInstance& instance, const AbilitySetting& setting, BaseComponentData& data,
             Ecs::CommandBuffer& ecb, const ChannelTimes& times, OnEnter&& onEnter, Pulse&& pulse) {
    // Comes before the state test so that a pass that has left Spelling still clears, and before
    // the entering block so that a proof made in this update is not among what it clears.
    if (instance.isInterrupt || instance.isExitSpelling)
        F::SummonClear(data, ecb, setting, self);
    if (!F::InSpelling(instance))
        return;
    // Read anew in each update, so the pulses follow a caster that moves while the domain keeps
    // the place it was built at.
    const float2 p = F::PositionOf(data, self);
    if (instance.isEnterSpelling) {
        instance.tempFloat4Params.x = times.firstPulse;
        // Made first, since the domain and whatever onEnter builds are tied to it.
        const Entity proof = F::LifetimeToken(data, ecb, F::Source(setting), self);
        DomainBuilder::Create(EDomainType::Area, elementType, isFriend, p, mPropertyComp.finalProperty)
            .Circle(times.radius)
            .DependWith(proof)
            .Build(ecb);
        onEnter(proof, p);
    }
    // An `if`, not a loop, so a long frame gives one pulse and the rest catch up in later updates.
    // Adding the period to the due time, not to the timer, keeps the rhythm: with period 0.5 and a
    // pulse due at 0.5, an update at 0.52 pulses and sets 1.0, not 1.02.
    if (instance.stateTimer >= instance.tempFloat4Params.x) {
        pulse(p);
        instance.tempFloat4Params.x += times.period;
    }
    // Tested after the pulse, so a pulse that falls due together with the end of the cast is still
    // given.
    if (instance.stateTimer >= times.castTime)
        AbilityInstanceExtensions::Finish(instance);
}

}  // namespace

void ChannelDomains::Euler_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    const float testRadius = F::Fp(setting, p, 4);
    // The first pulse is due at 0: with fp3 = 2 and fp5 = 0.5 pulses fall due at 0, 0.5, 1, 1.5
    // and 2, the last in the finishing update.
    const ChannelTimes times{F::Fp(setting, p, 3), testRadius, F::Fp(setting, p, 5), 0.0f};
    Channel(
        self, isFriend, mPropertyComp, elementType, instance, setting, data, ecb, times,
        [](Entity, float2) {},
        [&](float2 center) {
            // The lists are named from one fixed side, so a caster with isFriend false finds its
            // allies in validEnemyTargets.
            const auto& allies = isFriend ? data.validFriendTargets : data.validEnemyTargets;
            if (!allies.IsCreated() || allies.Length() == 0)
                return;
            const EffectValue strikeValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0));
            const EffectValue allyValue(F::Fp(setting, p, 7), F::Fp(setting, p, 8), F::Fp(setting, p, 0));
            const ShapeComp strikeCircle(F::Fp(setting, p, 6));
            const ShapeComp testCircle(testRadius);
            // Taken once per pulse: the allies of one pulse get the buff on the same numbers, and
            // the next pulse reads the caster's property again.
            const BuffProperty snapshot = BuffProperty::Build(mPropertyComp.finalProperty);
            const int32_t allyBuffId = F::Ip(setting, p, 0), hitBuffId = F::Ip(setting, p, 1);
            const Ecs::BlobRef<BuffSetting> allyBuff = F::LookUpBuff(data, allyBuffId);
            const int32_t effectId = F::Pf(setting, p, 0);
            const SourceData source = F::Source(setting);
            for (int i = 0; i < allies.Length(); ++i) {
                const ValidTargetData ally = allies[i];
                // The caster does not count as its own ally, so a caster alone gives no strike at
                // all. The overlap uses the ally's own shape, so an ally centred outside the
                // circle can still be in.
                if (ally.entity == self ||
                    ECSUtility::IsSeparate(testCircle, center, 0.0f, ally.shape, ally.pos, ally.eulerAngle))
                    continue;
                // Each ally brings its own strike, so an opponent standing within fp6 of two
                // allies can be hit twice in one pulse.
                F::Strike(data, setting, self, isFriend, mPropertyComp,
                          mPropertyComp.finalProperty.elementType, strikeValue, source, ally.pos,
                          strikeCircle, {true, hitBuffId, false, {}});
                // Given whether or not the strike hit anyone. It takes the elementType argument,
                // while the strike takes the element in finalProperty.
                F::StampValuedBuff(data, self, source, allyBuffId, allyBuff, snapshot, elementType, allyValue,
                                   ally.entity);
                F::RequestEffect(ecb, effectId, ally.pos, 0.0f);
            }
        });
}

void ChannelDomains::FrozenWarrior_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                              uint8_t elementType, AbilityInstance& instance,
                                              const AbilitySetting& setting, const AbilityParams& p,
                                              BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random&) {
    const float radius = F::Fp(setting, p, 3), period = F::Fp(setting, p, 4);
    // The period serves as first due time too, so nothing pulses on entering: with fp4 = 1 and fp5
    // = 3 pulses fall due at 1, 2 and 3.
    const ChannelTimes times{F::Fp(setting, p, 5), radius, period, period};
    const SourceData source = F::Source(setting);
    // Both callables capture locals of this function by reference; Channel runs them before it
    // returns and keeps neither.
    Channel(
        self, isFriend, mPropertyComp, elementType, instance, setting, data, ecb, times,
        [&](Entity proof, float2 center) {
            const int32_t casterBuffId = F::Ip(setting, p, 2);
            F::StampPlainBuff(data, self, source, casterBuffId, F::LookUpBuff(data, casterBuffId), self);
            EffectBuilder::Create(F::Pf(setting, p, 0), center, 0.0f).Recycle_Depend(proof).Build(ecb);
        },
        [&](float2 center) {
            const EffectValue value(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0));
            const auto& enemies = isFriend ? data.validEnemyTargets : data.validFriendTargets;
            if (!enemies.IsCreated() || enemies.Length() == 0)
                return;
            // Named in the order of stamping, not of the parameters: ip1 goes on before ip0.
            const int32_t firstBuffId = F::Ip(setting, p, 1), secondBuffId = F::Ip(setting, p, 0);
            const Ecs::BlobRef<BuffSetting> firstBuff = F::LookUpBuff(data, firstBuffId);
            const Ecs::BlobRef<BuffSetting> secondBuff = F::LookUpBuff(data, secondBuffId);
            F::ForEachTarget(
                data, isFriend, false, center, ShapeComp(radius), 0.0f, [&](const ValidTargetData& target) {
                    // A target on which the hit reports false gets neither buff.
                    if (!F::StandardHit(data, setting, self, mPropertyComp,
                                        mPropertyComp.finalProperty.elementType, value, source,
                                        target.entity))
                        return;
                    F::StampPlainBuff(data, self, source, firstBuffId, firstBuff, target.entity);
                    F::StampPlainBuff(data, self, source, secondBuffId, secondBuff, target.entity);
                });
        });
}

void ChannelDomains::Clear(float, Entity self, bool, PropertyComp&, uint8_t, AbilityInstance&,
                           const AbilitySetting& setting, const AbilityParams&, BaseComponentData& data,
                           Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // The same call as the exit branch of Channel, for an ability removed while its proof still
    // stands.
    F::SummonClear(data, ecb, setting, self);
}
