#include "battle/linkage/effects/MoonOfWriggle.h"

#include <cmath>

#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/world/ECSUtility.h"

namespace {

// f0 strike radius, f1 element rate, f2 speed, f3 life, f4 first angle offset, f5 spin (degrees per
// second); i0 moons; p0 template.
enum Param : int { StrikeRadius, ElementRate, Speed, Life, FirstOffset, Spin };
enum Int : int { Moons };
enum Prefab : int { MoonTemplate };

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kInterval = 0.05f;

// The three variants run the same procedure on their own data.
constexpr ELinkageEffectType kVariants[] = {ELinkageEffectType::MoonOfWriggle1,
                                            ELinkageEffectType::MoonOfWriggle3,
                                            ELinkageEffectType::MoonOfWriggle5};

}  // namespace

void MoonOfWriggle::Register() {
    for (const ELinkageEffectType id : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Fire>>(id);
}

void MoonOfWriggle::Fire(const EffectFrame& frame) {
    const BaseComponentData& data = frame.data;
    const Entity owner = frame.Owner();
    // An owner gone since it made the trigger has no place to launch from.
    if (!data.posFromEntity.HasComponent(owner))
        return;
    const float2 from = data.posFromEntity[owner].Value.xy();
    const int moons = frame.I(Moons);
    if (moons <= 0)
        return;
    const float2 v = frame.triggerPos - from;
    const float lengthSq = v.x * v.x + v.y * v.y;
    float heading = 0.0f;
    if (lengthSq > 0.0f) {
        heading = ECSUtility::VectorToRadians(v / std::sqrt(lengthSq)) * kRadiansToDegrees;
    } else {
        EulerAngle2D own;
        data.eulerAngleFromEntity.TryGetComponent(owner, own);
        heading = own.Value;
    }
    const ActionData strike =
        ActionBuilder::Create(ActionData::ETargetType::Enemy)
            .Shape(ShapeComp(frame.F(StrikeRadius)))
            .Damage(EffectValue(0.0f, frame.F(ElementRate), 0.0f), uint8_t(frame.elementType))
            .Build();
    const float step = 360.0f / float(moons);
    const float speed = frame.F(Speed);
    const float life = frame.F(Life);
    const AutoRotateComp spin{frame.F(Spin)};
    const int32_t key = frame.P(MoonTemplate);
    float offset = frame.F(FirstOffset);
    for (int i = 0; i < moons; ++i, offset += step) {
        float2 d;
        ECSUtility::DegreesToForward(heading + offset, d);
        const Entity moon =
            FlyingStrikeSummon(frame, key, from, d, speed, life, owner, strike, true, kInterval);
        if (moon.IsNull())
            return;
        frame.ecb.AddComponent(moon, spin);
    }
}
