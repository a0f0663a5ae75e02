/*
 * Heals the worst-off units of the caster's side in timed pulses and strikes the enemies round
 * each one healed. A pulse ranks the side afresh by life fraction, works down the list to its
 * limit, then advances the counter in tempInt2Params.x, which sets when the next pulse is due and
 * when the cast finishes.
 */
#include "battle/abilities/PulsedHeals.h"

#include <algorithm>
#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/world/ECSUtility.h"
#include "platform/ecs/NativeList.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// The most injured first. Exact ratios keep the order strict, which the truncating comparison of life
// fractions is not; ratios of units without a maximum life (NaN) go last.
bool MoreInjured(const EntityLifePercentSortData& a, const EntityLifePercentSortData& b) {
    // std::sort needs a strict weak ordering, which a bare < breaks once NaN is present. Here two
    // NaNs tie and any number precedes NaN: 0.7, NaN, 0.2 becomes 0.2, 0.7, NaN.
    if (std::isnan(a.percent))
        return false;
    return std::isnan(b.percent) || a.percent < b.percent;
}

// The own side's units, the most injured first.
Ecs::NativeList<EntityLifePercentSortData> Patients(const BaseComponentData& data, bool isFriend) {
    const auto& own = isFriend ? data.validFriendTargets : data.validEnemyTargets;
    const int length = own.IsCreated() ? own.Length() : 0;
    Ecs::NativeList<EntityLifePercentSortData> patients(length, Ecs::Allocator::Temp);
    for (int i = 0; i < length; ++i) {
        LifeStateComp life;
        // Units without a life component are left out, so the list can be shorter than the side.
        if (data.lifeFromEntity.TryGetComponent(own[i].entity, life))
            patients.Add(EntityLifePercentSortData(own[i].entity, life.currentLife / life.maxLife));
    }
    std::sort(patients.begin(), patients.end(), MoreInjured);
    return patients;
}

}  // namespace

void PulsedHeals::WaterKid_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    if (instance.isEnterSpelling)
        instance.tempInt2Params.x = 0;
    const int k = instance.tempInt2Params.x;
    if (instance.stateTimer < F::Fp(setting, p, 6) * float(k))
        return;
    Ecs::NativeList<EntityLifePercentSortData> patients = Patients(data, isFriend);
    // With ip1 = 2, five patients give 3 and two give 2; ip1 = −1 gives none. The sum is made in
    // 64 bits so that the largest ip1 cannot overflow.
    const int64_t most = std::min<int64_t>(patients.Length(), int64_t(F::Ip(setting, p, 1)) + 1);
    const SourceData source = F::Source(setting);
    const float abilityRatio = F::Fp(setting, p, 0);
    const EffectValue heal(F::Fp(setting, p, 1), F::Fp(setting, p, 2), abilityRatio, 0.0f);
    const EffectValue strike(F::Fp(setting, p, 3), F::Fp(setting, p, 4), abilityRatio, 0.0f);
    const ShapeComp circle(F::Fp(setting, p, 5));
    const int32_t effectId = F::Pf(setting, p, 0);
    for (int64_t i = 0; i < most; ++i) {
        const Entity patient = patients[int(i)].entity;
        const float2 q = F::PositionOf(data, patient);
        F::StandardHeal(data, setting, self, mPropertyComp, elementType, heal, source, patient);
        // One strike per patient, so an enemy standing where two circles overlap can be struck by
        // both.
        F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
                  strike, source, q, circle, {});
        F::BurstMark(data, source, self, isFriend, mPropertyComp, elementType, q);
        F::RequestEffect(ecb, effectId, q, 0.0f);
    }
    patients.Dispose();
    // A pulse counts even when nobody was healed, so a side without patients cannot hold the cast
    // open.
    instance.tempInt2Params.x = k + 1;
    if (k + 1 >= F::Ip(setting, p, 0))
        AbilityInstanceExtensions::Finish(instance);
}
