/*
 * Shows the lunge by moving only the caster's material offset; the unit's own position is not
 * written here. The offset is worked out afresh from the state timer and both current positions,
 * so it follows a moving target and nothing adds up between frames. One flag in the instance
 * carries over from frame to frame: whether the blow of this cast has been dealt.
 */
#include "battle/abilities/LungingSlams.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/world/PresentationComponents.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// Only the offset (z, w) is the slam's; the scale (x, y) stays as it is.
void SetOffset(BaseComponentData& data, Entity self, float2 offset) {
    if (!data.materialScaleOffsetFromEntity.HasComponent(self))
        return;
    Ecs::Math::float4& value = data.materialScaleOffsetFromEntity[self].Value;
    value.z = offset.x;
    value.w = offset.y;
}

}  // namespace

void LungingSlams::Monster_SlamAttack(float, Entity self, bool, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer&, Ecs::Math::Random&) {
    // Stands before the spelling check so that the image is also put back in frames which that
    // check turns away.
    if (instance.isInterrupt || instance.isExitSpelling)
        SetOffset(data, self, float2(0.0f, 0.0f));
    if (!F::InSpelling(instance))
        return;
    const Entity target = instance.aimTarget;
    if (!data.lifeFromEntity.HasComponent(target)) {
        AbilityInstanceExtensions::Finish(instance);
        return;
    }
    if (instance.isEnterSpelling)
        instance.tempBool2Params.x = false;
    const float t = instance.stateTimer;
    const float lunge = F::Fp(setting, p, 2);
    // Leaving here keeps lunge above t for the divisions below; an fp2 of 0 ends the cast at once,
    // without a blow.
    if (t >= lunge) {
        AbilityInstanceExtensions::Finish(instance);
        return;
    }
    const float2 v = F::PositionOf(data, target) - F::PositionOf(data, self);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // With lunge = 0.8, t = 0.2 gives sin(45°), about 0.71 of the way; t = 0.4 gives 1, right on
    // the target; t = 0.6 is back at 0.71.
    const float s = float(std::sin(3.141592653589793 * double(t) / double(lunge)));
    // A target standing on the caster has no direction to lunge in.
    SetOffset(data, self, length > 0.0f ? v / length * (length * s) : float2(0.0f, 0.0f));
    if (t / lunge >= 0.5f && !instance.tempBool2Params.x) {
        F::StandardHit(data, setting, self, mPropertyComp, elementType,
                       EffectValue(F::Fp(setting, p, 0), F::Fp(setting, p, 1), 0.0f, 0.0f),
                       F::Source(setting), target);
        instance.tempBool2Params.x = true;
    }
}

void LungingSlams::Monster_SlamAttack_Destroy(float, Entity self, bool, PropertyComp&, uint8_t,
                                              AbilityInstance&, const AbilitySetting&, const AbilityParams&,
                                              BaseComponentData& data, Ecs::CommandBuffer&,
                                              Ecs::Math::Random&) {
    SetOffset(data, self, float2(0.0f, 0.0f));
}
