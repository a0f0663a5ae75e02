#include "battle/abilities/CircleStrikes.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/world/BattleEnums.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// The standard member's cast with its own rates, radius and buff.
void CircleCast(Entity self, bool isFriend, const PropertyComp& mPropertyComp, uint8_t elementType,
                const AbilitySetting& setting, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                const EffectValue& effectValue, float radius, int32_t buffId, int32_t effectId) {
    const float2 c = F::PositionOf(data, self);
    F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
              effectValue, F::Source(setting), c, ShapeComp(radius), {true, buffId, false, {}});
    F::RequestTintedEffect(ecb, setting, elementType, effectId, c, 0.0f);
}

}  // namespace

void CircleStrikes::DarkKnight_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    CircleCast(self, isFriend, mPropertyComp, elementType, setting, data, ecb,
               EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
               F::Fp(setting, p, 3), F::Ip(setting, p, 0), F::Pf(setting, p, 0));
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::WindSeeker_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    CircleCast(self, isFriend, mPropertyComp, elementType, setting, data, ecb,
               EffectValue(0.0f, F::Fp(setting, p, 0), 0.0f), F::Fp(setting, p, 1), F::Ip(setting, p, 0),
               F::Pf(setting, p, 0));
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::FrozenWarrior_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                              uint8_t elementType, AbilityInstance& instance,
                                              const AbilitySetting& setting, const AbilityParams& p,
                                              BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const int32_t selfBuffId = F::Ip(setting, p, 0);
    const Ecs::BlobRef<BuffSetting> selfBuff = F::LookUpBuff(data, selfBuffId);
    CircleCast(self, isFriend, mPropertyComp, elementType, setting, data, ecb,
               EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
               F::Fp(setting, p, 3), F::Ip(setting, p, 1), F::Pf(setting, p, 0));
    F::StampValuedBuff(
        data, self, F::Source(setting), selfBuffId, selfBuff,
        BuffProperty::Build(mPropertyComp.finalProperty), elementType,
        EffectValue(F::Fp(setting, p, 4), F::Fp(setting, p, 5), F::Fp(setting, p, 0), F::Fp(setting, p, 6)),
        self);
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::Monster_CircleRangeAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                              uint8_t elementType, AbilityInstance& instance,
                                              const AbilitySetting& setting, const AbilityParams& p,
                                              BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float centerEffect = F::Fp(setting, p, 0), rimEffect = F::Fp(setting, p, 1);
    const float centerElement = F::Fp(setting, p, 2), rimElement = F::Fp(setting, p, 3);
    const float radius = F::Fp(setting, p, 4);
    const float2 c = F::PositionOf(data, self);
    const SourceData source = F::Source(setting);
    F::ForEachTarget(data, isFriend, false, c, ShapeComp(radius), 0.0f, [&](const ValidTargetData& target) {
        const float2 d = target.pos - c;
        float t = (d.x * d.x + d.y * d.y) / (radius * radius);
        if (!(t <= 1.0f))
            t = 1.0f;
        const EffectValue value(centerEffect + (rimEffect - centerEffect) * t,
                                centerElement + (rimElement - centerElement) * t, 0.0f);
        F::StandardHit(data, setting, self, mPropertyComp, elementType, value, source, target.entity);
    });
    F::RequestEffect(ecb, F::Pf(setting, p, 0), c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::WolfOfDark_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const int32_t buffId = F::Ip(setting, p, 0);
    const EffectValue value(0.0f, F::Fp(setting, p, 0), 0.0f);
    const float2 c = F::PositionOf(data, self);
    const SourceData source = F::Source(setting);
    const auto& friends = isFriend ? data.validFriendTargets : data.validEnemyTargets;
    if (friends.IsCreated() && friends.Length() > 0) {
        const Ecs::BlobRef<BuffSetting> buff = F::LookUpBuff(data, buffId);
        const BuffProperty snapshot = BuffProperty::Build(mPropertyComp.finalProperty);
        F::ForEachTarget(data, isFriend, true, c, ShapeComp(F::Fp(setting, p, 1)), 0.0f,
                         [&](const ValidTargetData& target) {
                             F::StampValuedBuff(data, self, source, buffId, buff, snapshot,
                                                mPropertyComp.finalProperty.elementType, value,
                                                target.entity);
                         });
    }
    F::RequestTintedEffect(ecb, setting, elementType, F::Pf(setting, p, 0), c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void CircleStrikes::WaveDancer_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    const ShapeComp circle(F::Fp(setting, p, 3));
    const SourceData source = F::Source(setting);
    F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
              EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)), source, c,
              circle, {});
    F::SlashMark(data, source, self, isFriend, mPropertyComp, elementType, c, 0.0f, circle);
    F::RequestTintedEffect(ecb, setting, elementType, F::Pf(setting, p, 0), c, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}
