#include "battle/linkage/effects/OmenOfLight.h"

namespace {

// i0 buff; f0 courier speed, f1 refund chance, f2 refund ratio; p0 courier, p1 arrival effect.
enum Param : int { CourierSpeed, Chance, RefundRatio };
enum Prefab : int { Courier, ArrivalEffect };

constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, CourierSpeed, Courier,
                                     ArrivalEffect};

}  // namespace

void OmenOfLight::Register() {
    BuffEffect::Register<kFamily, kCourierVariants, &Watch>(LinkageEffectFactory::EFamily::OmenOfLight);
}

void OmenOfLight::Watch(const UpdateFrame& frame) {
    CastReaction reaction;
    if (!ReactToCast(frame, &ECSExtensions::IsFinalAbility, reaction) ||
        frame.random.NextFloat() >= frame.F(Chance))
        return;
    GrantEnergy(frame, reaction.unit, frame.F(RefundRatio) * reaction.cast->costEnergy);
}
