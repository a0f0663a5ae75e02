#include "battle/linkage/effects/BladeOfStorm.h"

#include "battle/combat/ActionBuilder.h"

namespace {

// i0 buff; b0 the blade turns back; f0 blade radius, f1 element rate, f2 speed, f3 life, f4 courier
// speed; p0 blade, p1 courier, p2 arrival effect.
enum Param : int { BladeRadius, ElementRate, CourierSpeed = 4 };
enum Prefab : int { Courier = 1, ArrivalEffect };
enum Flag : int { TurnBack };

using S = BuffEffect::ESpread;
using C = BuffEffect::ECouriers;

constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, CourierSpeed, Courier,
                                     ArrivalEffect};
// Variants 1, 3 and 5.
constexpr BuffEffect::Variants kVariants{{
    {true, S::None, C::None},
    {true, S::None, C::None},
    {true, S::None, C::BuffAndUpdater},
}};

}  // namespace

void BladeOfStorm::Register() {
    BuffEffect::Register<kFamily, kVariants, &Watch>(LinkageEffectFactory::EFamily::BladeOfStorm);
}

void BladeOfStorm::Watch(const UpdateFrame& frame) {
    const ActionData blade =
        ActionBuilder::Create(ActionData::ETargetType::Enemy)
            .Shape(ShapeComp(frame.F(BladeRadius)))
            .Damage(EffectValue(0.0f, frame.F(ElementRate), 0.0f), uint8_t(frame.updateComp.elementType))
            .Build();
    const Entity summon = LaunchOnCast(frame, &ECSExtensions::IsBasicAttack, blade);
    if (!summon.IsNull() && frame.B(TurnBack))
        frame.ecb.AddComponent<TurnBackAndClearDamageWhenEndComp>(summon);
}
