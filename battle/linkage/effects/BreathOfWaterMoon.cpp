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
// Variants 1, 3 and 5.
constexpr BuffEffect::Variants kVariants{{
    {false, S::None, C::None},
    {true, S::None, C::None},
    {true, S::WithUpdaters, C::None},
}};

}  // namespace

void BreathOfWaterMoon::Register() {
    BuffEffect::Register<kFamily, kVariants, &Watch>(LinkageEffectFactory::EFamily::BreathOfWaterMoon);
}

void BreathOfWaterMoon::Watch(const UpdateFrame& frame) {
    const ActionData wave = ActionBuilder::Create(ActionData::ETargetType::Enemy)
                                .Shape(ShapeComp(frame.F(WaveRadius)))
                                .DamageAndAddBuff(EffectValue(0.0f, frame.F(ElementRate), 0.0f),
                                                  uint8_t(frame.updateComp.elementType), frame.I(WaveBuff))
                                .Build();
    LaunchOnCast(frame, &ECSExtensions::IsFinalAbility, wave);
}
