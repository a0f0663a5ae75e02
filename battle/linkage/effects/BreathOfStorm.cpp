/*
 * One Fire function serves all three ids and looks its variant up again from the frame's linkage
 * id. It records a damaging zone summon first, then adds the pull and, for the last variant, a
 * closing strike to that recorded entity.
 */
#include "battle/linkage/effects/BreathOfStorm.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"

namespace {

// f0 life, f1 pull radius, f2 pull speed, f3 effect rate, f4 element rate, f5 damage radius, f6 interval,
// p0 template; the closing strike: f7 effect rate, f8 element rate, f9 radius.
enum Param : int {
    // The enumerators are the fN indices themselves, so their order is tied to the settings:
    // DamageInterval reads f6 and ClosingRadius f9. Inserting one in the middle shifts all that
    // follow.
    Life,
    PullRadius,
    PullSpeed,
    EffectRate,
    ElementRate,
    DamageRadius,
    DamageInterval,
    ClosingEffectRate,
    ClosingElementRate,
    ClosingRadius
};
enum Prefab : int { VortexTemplate };

struct Variant {
    ELinkageEffectType id;
    bool closingStrike;
};
constexpr Variant kVariants[] = {
    {ELinkageEffectType::BreathOfStorm1, false},
    {ELinkageEffectType::BreathOfStorm3, false},
    {ELinkageEffectType::BreathOfStorm5, true},
};

}  // namespace

void BreathOfStorm::Register() {
    for (const Variant& variant : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Fire>>(variant.id);
}

BreathOfStorm::Entity BreathOfStorm::Fire(const EffectFrame& frame) {
    const Variant& variant = VariantOf(kVariants, frame.linkageId);
    const uint8_t element = uint8_t(frame.elementType);
    const ActionData damage =
        ActionBuilder::Create(ActionData::ETargetType::Enemy)
            .Shape(ShapeComp(frame.F(DamageRadius)))
            .Damage(EffectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f), element)
            .Build();
    const Entity vortex = ZoneSummon(frame, frame.P(VortexTemplate), frame.domainPos, frame.F(Life), damage,
                                     frame.F(DamageInterval));
    // Without an entity there is nothing to carry the components below, so the null goes back to
    // the caller at once.
    if (vortex.IsNull())
        return vortex;
    // One shape serves both as the vortex's own shape and as the area of the pull, which keeps the
    // two equal. The damage radius is a separate number.
    const ShapeComp pull(frame.F(PullRadius));
    frame.ecb.AddComponent(vortex, pull);
    DurativeAttractComp attract;
    attract.stopMode = uint8_t(EDurativeStopMode::Resident);
    attract.effectShape = pull;
    attract.isSpiral = true;
    attract.speed = frame.F(PullSpeed);
    frame.ecb.AddComponent(vortex, attract);
    if (variant.closingStrike) {
        const ActionData closing =
            ActionBuilder::Create(ActionData::ETargetType::Enemy)
                .Shape(ShapeComp(frame.F(ClosingRadius)))
                .Damage(EffectValue(frame.F(ClosingEffectRate), frame.F(ClosingElementRate), 0.0f), element)
                .Build();
        // The buffer has to be recorded before the append, which needs it to exist at playback.
        frame.ecb.AddBuffer<ActionAfterDestroyBuffer>(vortex);
        frame.ecb.AppendToBuffer(vortex,
                                 ActionAfterDestroyBuffer{ActionDataAfterDestroy{frame.Source(), closing}});
    }
    return vortex;
}
