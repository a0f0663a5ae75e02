#include "battle/linkage/effects/OmenOfLight.h"

namespace {

// i0 buff; f0 courier speed, f1 refund chance, f2 refund ratio; p0 courier, p1 arrival effect.
enum Param : int { CourierSpeed, Chance, RefundRatio };
enum Prefab : int { Courier, ArrivalEffect };

using S = BuffEffect::ESpread;
using C = BuffEffect::ECouriers;

constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, CourierSpeed, Courier,
                                     ArrivalEffect};
constexpr BuffEffect::Variant kVariants[] = {
    {ELinkageEffectType::OmenOfLight1, false, S::None, C::None},
    {ELinkageEffectType::OmenOfLight3, false, S::None, C::Action},
    {ELinkageEffectType::OmenOfLight5, true, S::None, C::BuffAndUpdater},
};

}  // namespace

void OmenOfLight::Register() {
    RegisterEffects<kFamily, kVariants>();
    LinkageEffectFactory::SetUpdate<&Update<&Watch>>(LinkageEffectFactory::EFamily::OmenOfLight);
}

void OmenOfLight::Watch(const UpdateFrame& frame) {
    const WatchedBuff watched = WatchBuff(frame, true);
    if (watched.index < 0)
        return;
    const Ecs::BlobRef<AbilitySetting> cast = SpellReaction(frame, watched.unit);
    if (!cast.IsCreated() || !ECSExtensions::IsFinalAbility(EAbilityType(cast->abilityType)))
        return;
    if (frame.random.NextFloat() >= frame.F(Chance))
        return;
    GrantEnergy(frame, watched.unit, frame.F(RefundRatio) * cast->costEnergy);
}
