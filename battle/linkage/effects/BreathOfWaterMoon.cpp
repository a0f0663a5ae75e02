#include "battle/linkage/effects/BreathOfWaterMoon.h"

#include "battle/combat/ActionBuilder.h"

namespace {

// i0 buff, i1 the wave's buff; f0 wave radius, f1 element rate, f2 speed, f3 life; p0 wave.
enum Param : int { WaveRadius, ElementRate };
enum IntParam : int { WaveBuff = 1 };

using S = BuffEffect::ESpread;
using C = BuffEffect::ECouriers;

// No variant sends couriers.
constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, 0, 0, 0};
constexpr BuffEffect::Variant kVariants[] = {
    {ELinkageEffectType::BreathOfWaterMoon1, false, S::None, C::None},
    {ELinkageEffectType::BreathOfWaterMoon3, true, S::None, C::None},
    {ELinkageEffectType::BreathOfWaterMoon5, true, S::WithUpdaters, C::None},
};

}  // namespace

void BreathOfWaterMoon::Register() {
    RegisterEffects<kFamily, kVariants>();
    LinkageEffectFactory::SetUpdate<&Update<&Watch>>(LinkageEffectFactory::EFamily::BreathOfWaterMoon);
}

void BreathOfWaterMoon::Watch(const UpdateFrame& frame) {
    const ActionData wave = ActionBuilder::Create(ActionData::ETargetType::Enemy)
                                .Shape(ShapeComp(frame.F(WaveRadius)))
                                .DamageAndAddBuff(EffectValue(0.0f, frame.F(ElementRate), 0.0f),
                                                  uint8_t(frame.updateComp.elementType), frame.I(WaveBuff))
                                .Build();
    LaunchOnCast(frame, &ECSExtensions::IsFinalAbility, wave);
}
