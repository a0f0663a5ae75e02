/*
 * Runs two casts that keep a pulling summon on the field while a series of growing area strikes
 * goes out. Both hand a planting step and a striking step to one shared frame, which clears the
 * summon, decides when a strike is due and finishes the cast. What must last between updates sits
 * in the ability instance: the strike counter in tempInt2Params.x and, for the rectangular skill,
 * the aim in tempFloat4Params. The entering update sets both, so it has to run before later ones.
 */
#include "battle/abilities/PullingSummons.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/StoredEntities.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/SummonComponents.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// 180 / π, to turn the result of VectorToRadians into the degrees that headings are passed in.
constexpr float kDegreesPerRadian = 57.29578f;

// Where the members keep their numbers, and how their strikes grow.
struct Member {
    bool growsByFactor;  // rates × (1 + fp3 k), else rates + fp3 k
    // This and pullSpeed are positions in the fp list, not seconds or speeds: the 4 of
    // kAtomSamurai makes F::Fp read fp4 as the interval.
    int interval;
    int pullSpeed;
};
constexpr Member kAtomSamurai{true, 4, 7};
constexpr Member kRanger{false, 6, 8};

// Strike 0 has the plain rates, and fp0 does not grow. With a rate of 1.2, fp3 = 0.5 and k = 2,
// growth is 1.0: by factor the rate becomes 2.4, by addition 2.2. A rate of 0 stays 0 by factor
// but rises by addition.
EffectValue StrikeValue(const AbilitySetting& setting, const AbilityParams& p, const Member& member, int k) {
    const float growth = F::Fp(setting, p, 3) * float(k);
    const float effectRate = F::Fp(setting, p, 1), elementRate = F::Fp(setting, p, 2);
    if (member.growsByFactor)
        return EffectValue(effectRate * (1.0f + growth), elementRate * (1.0f + growth), F::Fp(setting, p, 0));
    return EffectValue(effectRate + growth, elementRate + growth, F::Fp(setting, p, 0));
}

// The summon pf0 that pulls within `pull` for as long as it is stored.
void PlantSummon(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                 const AbilityParams& p, const Member& member, Entity self, const PropertyComp& mPropertyComp,
                 float2 pos, float heading, const ShapeComp& pull) {
    const Entity summon =
        F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), pos, heading, 0.0f);
    // Without a summon the pull and the stored record are skipped, but the strikes still run.
    if (summon.IsNull())
        return;
    DurativeAttractComp attract;
    attract.stopMode = uint8_t(EDurativeStopMode::Resident);
    attract.effectShape = pull;
    attract.speed = F::Fp(setting, p, member.pullSpeed);
    ecb.SetComponent(summon, attract);
    StoredEntities::Remember(ecb, self, F::Source(setting), summon, EStorageUseType::CacheEntity);
}

// The frame of both: the summon cleared when the cast ends, `plant()` on entering, at most one strike
// `strike(k, value)` per update once stateTimer reaches t × k, the finish with strike ip0 − 1 (or the
// first, when ip0 ≤ 0).
template <class Plant, class Strike>
void RepeatedStrikes(Entity self, AbilityInstance& instance, const AbilitySetting& setting,
                     const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                     const Member& member, Plant&& plant, Strike&& strike) {
    // Stands before the Spelling check, so that an ending cast clears its summon even when that
    // check returns early.
    if (instance.isInterrupt || instance.isExitSpelling)
        F::SummonClear(data, ecb, setting, self);
    if (!F::InSpelling(instance))
        return;
    if (instance.isEnterSpelling) {
        instance.tempInt2Params.x = 0;
        plant();
    }
    // Strike k is due at t × k from the start of the state, not t after the last strike, so a late
    // update does not shift the rest. With t = 0.5, strikes fall due at 0, 0.5 and 1.0; if the
    // timer jumps from 0.4 to 1.2, strike 1 goes out now and strike 2 in the next update.
    const int k = instance.tempInt2Params.x;
    if (instance.stateTimer < F::Fp(setting, p, member.interval) * float(k))
        return;
    strike(k, StrikeValue(setting, p, member, k));
    instance.tempInt2Params.x = k + 1;
    if (k + 1 >= F::Ip(setting, p, 0))
        AbilityInstanceExtensions::Finish(instance);
}

}  // namespace

void PullingSummons::AtomSamurai_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random&) {
    const float length = F::Fp(setting, p, 6);
    const ShapeComp rectangle(float2(F::Fp(setting, p, 5) * 0.5f, length * 0.5f));
    // Half a length along d puts the near edge of the rectangle at the caster. The position is
    // read at each call, so strikes follow a caster who moves, while the summon is placed once.
    const auto centre = [&](float2 d) { return F::PositionOf(data, self) + d * (length * 0.5f); };
    const auto direction = [&] { return float2(instance.tempFloat4Params.x, instance.tempFloat4Params.y); };
    RepeatedStrikes(
        self, instance, setting, p, data, ecb, kAtomSamurai,
        [&] {
            // The aim is fixed on entry and kept in the instance, because locals end with the
            // update; a later change of aimPos does not turn the rectangle.
            const float2 d = F::LaunchDirection(F::PositionOf(data, self), instance.aimPos);
            instance.tempFloat4Params.x = d.x;
            instance.tempFloat4Params.y = d.y;
            PlantSummon(data, ecb, setting, p, kAtomSamurai, self, mPropertyComp, centre(d),
                        ECSUtility::VectorToRadians(d) * kDegreesPerRadian, rectangle);
        },
        [&](int, const EffectValue& value) {
            const float2 d = direction();
            const float2 c = centre(d);
            const float h = ECSUtility::VectorToRadians(d) * kDegreesPerRadian;
            const SourceData source = F::Source(setting);
            F::ForEachTarget(data, isFriend, false, c, rectangle, h, [&](const ValidTargetData& target) {
                F::StandardHit(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType,
                               value, source, target.entity);
            });
            F::SlashMark(data, source, self, isFriend, mPropertyComp, elementType, c, h, rectangle);
            // Maps a draw of 0 to −15 degrees, 0.5 to 0 and 1 to 15. It turns the effect alone;
            // the hits and the slash keep h.
            const float spread = F::RandomNumber(data.random) * 30.0f - 15.0f;
            F::RequestEffect(ecb, F::Pf(setting, p, 1), c, h + spread);
        });
}

void PullingSummons::AtomSamurai_FinalSkill_Destroy(float, Entity self, bool, PropertyComp&, uint8_t,
                                                    AbilityInstance& instance, const AbilitySetting& setting,
                                                    const AbilityParams&, BaseComponentData& data,
                                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (instance.isInterrupt || instance.isExitSpelling)
        F::SummonClear(data, ecb, setting, self);
}

void PullingSummons::Ranger_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                       uint8_t elementType, AbilityInstance& instance,
                                       const AbilitySetting& setting, const AbilityParams& p,
                                       BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    RepeatedStrikes(
        self, instance, setting, p, data, ecb, kRanger,
        [&] {
            PlantSummon(data, ecb, setting, p, kRanger, self, mPropertyComp, F::PositionOf(data, self),
                        std::nanf(""), ShapeComp(F::Fp(setting, p, 7)));
        },
        [&](int k, const EffectValue& value) {
            const float2 at = F::PositionOf(data, self);
            const float baseRadius = F::Fp(setting, p, 4);
            // With fp4 = 2 and fp5 = 0.5 the radius is 3.5 at k = 3. The effect below is scaled by
            // baseRadius, so it stays at 2.
            const ShapeComp circle(baseRadius + F::Fp(setting, p, 5) * float(k));
            const SourceData source = F::Source(setting);
            F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
                      value, source, at, circle, {});
            const auto& allies = isFriend ? data.validFriendTargets : data.validEnemyTargets;
            // Spares the buff lookup and the snapshot when there is no ally; otherwise both are
            // made once and shared by the allies in the circle.
            if (allies.IsCreated() && allies.Length() > 0) {
                const int32_t buffId = F::Ip(setting, p, 1);
                const Ecs::BlobRef<BuffSetting> buff = F::LookUpBuff(data, buffId);
                const BuffProperty snapshot = BuffProperty::Build(mPropertyComp.finalProperty);
                const EffectValue buffValue(F::Fp(setting, p, 9), F::Fp(setting, p, 10),
                                            F::Fp(setting, p, 0));
                F::ForEachTarget(data, isFriend, true, at, circle, 0.0f, [&](const ValidTargetData& ally) {
                    F::StampValuedBuff(data, self, source, buffId, buff, snapshot,
                                       mPropertyComp.finalProperty.elementType, buffValue, ally.entity);
                });
            }
            F::BurstMark(data, source, self, isFriend, mPropertyComp, elementType, at);
            EffectBuilder::Create(F::Pf(setting, p, 1), at, 0.0f)
                .ScaleOffset(Ecs::Math::float4(baseRadius, baseRadius, 0.0f, 0.0f))
                .Build(ecb);
        });
}
