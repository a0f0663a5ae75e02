/*
 * Launches a ball that strikes as it flies and, for the variant with beams, attaches an updater
 * that remembers the ball. Beams then runs on that updater: it looks the ball up, waits until the
 * next beam is due, strikes along a random direction and moves the due time on. When the ball is
 * gone the updater ends itself.
 */
#include "battle/linkage/effects/ThunderBall.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/world/ECSUtility.h"
#include "battle/presentation/EffectBuilder.h"

namespace {

// f0 effect rate, f1 element rate, f2 strike radius, f3 speed, f4 life, f5 strike interval; the beams:
// f6 interval, f7 effect rate, f8 element rate, f9 width, f10 length; p0 ball template, p1 beam effect.
enum Param : int {
    EffectRate,
    ElementRate,
    StrikeRadius,
    Speed,
    Life,
    StrikeInterval,
    BeamInterval,
    BeamEffectRate,
    BeamElementRate,
    BeamWidth,
    BeamLength
};
enum Prefab : int { BallTemplate, BeamEffect };

constexpr float kRadiansToDegrees = 57.29578f;

struct Variant {
    ELinkageEffectType id;
    bool beams;
};
constexpr Variant kVariants[] = {{ELinkageEffectType::ThunderBall1, false},
                                 {ELinkageEffectType::ThunderBall3, false},
                                 {ELinkageEffectType::ThunderBall5, true}};

}  // namespace

void ThunderBall::Register() {
    for (const Variant& variant : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Ball>>(variant.id);
    // The update is set once for the whole family, but Ball creates an updater only for a row with
    // beams, so variants 1 and 3 never give it one to run on.
    LinkageEffectFactory::SetUpdate<&Update<&Beams>>(LinkageEffectFactory::EFamily::ThunderBall);
}

ThunderBall::Entity ThunderBall::Ball(const EffectFrame& frame) {
    const Entity owner = frame.Owner();
    const float2 direction = RandomDirection(frame.random);
    const ActionData strike =
        ActionBuilder::Create(ActionData::ETargetType::Enemy)
            .Shape(ShapeComp(frame.F(StrikeRadius)))
            .Damage(EffectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f), uint8_t(frame.elementType))
            .Build();
    const Entity ball =
        FlyingStrikeSummon(frame, frame.P(BallTemplate), frame.triggerPos, direction, frame.F(Speed),
                           frame.F(Life), owner, strike, false, frame.F(StrikeInterval));
    // The updater is tied to the ball, so none is made when the summon returned null.
    if (VariantOf(kVariants, frame.linkageId).beams && !ball.IsNull())
        CreateBuffUpdater(frame, ball, owner);
    return ball;
}

void ThunderBall::Beams(const UpdateFrame& frame) {
    LinkageEffectUpdateComp& updateComp = frame.updateComp;
    const Entity ball = CachedEntity(frame);
    Ecs::Translation position;
    // A ball without a position no longer exists, and the beams have nowhere to start from.
    if (!frame.data.posFromEntity.TryGetComponent(ball, position)) {
        updateComp.Destroy();
        return;
    }
    // tempFloat4Params.z holds the timer value at which the next beam is due.
    if (updateComp.timer < updateComp.tempFloat4Params.z)
        return;
    const float2 from = position.Value.xy();
    const float2 direction = RandomDirection(frame.random);
    const float heading = ECSUtility::VectorToRadians(direction) * kRadiansToDegrees;
    const float length = frame.F(BeamLength);
    // The strike shape is given by half sizes around its centre, so the centre lies half a length
    // ahead of the ball. With width 1 and length 6 the half sizes are 0.5 and 3 and the centre is
    // 3 away, so the beam reaches from the ball to 6.
    LinkageStrike(frame, frame.updater, frame.mPropertyComp.finalProperty, from + direction * (length * 0.5f),
                  ShapeComp(float2(frame.F(BeamWidth) * 0.5f, length * 0.5f)), heading,
                  EffectValue(frame.F(BeamEffectRate), frame.F(BeamElementRate), 0.0f));
    EffectBuilder::Create(frame.P(BeamEffect), from, heading).Follow(ball).Build(frame.ecb);
    // Adding to the due time instead of the current timer keeps the rhythm: due at 1.0, fired at
    // 1.03 with interval 0.5, the next is due at 1.5, not 1.53.
    updateComp.tempFloat4Params.z += frame.F(BeamInterval);
}
