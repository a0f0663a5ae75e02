#include "battle/linkage/effects/ShadowOfViolent.h"

namespace {

// i0 buff; b0 energy is restored; f0 reaction chance, f1 energy.
enum Param : int { Chance, Energy };
enum Flag : int { RestoresEnergy };

using S = BuffEffect::ESpread;
using C = BuffEffect::ECouriers;

// No variant sends couriers.
constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, 0, 0, 0};
constexpr BuffEffect::Variant kVariants[] = {
    {ELinkageEffectType::ShadowOfViolent1, true, S::None, C::None},
    {ELinkageEffectType::ShadowOfViolent3, true, S::WithUpdaters, C::None},
    {ELinkageEffectType::ShadowOfViolent5, true, S::WithUpdaters, C::None},
};

}  // namespace

void ShadowOfViolent::Register() {
    RegisterEffects<kFamily, kVariants>();
    LinkageEffectFactory::SetUpdate<&Update<&Watch>>(LinkageEffectFactory::EFamily::ShadowOfViolent);
}

// The cooldown is reset in place, in the unit's ability list, the moment the reaction passes.
void ShadowOfViolent::Watch(const UpdateFrame& frame) {
    const WatchedBuff watched = WatchBuff(frame, true);
    if (watched.index < 0)
        return;
    const Ecs::BlobRef<AbilitySetting> cast = SpellReaction(frame, watched.unit);
    if (!cast.IsCreated() || !ECSExtensions::IsBasicAttack(EAbilityType(cast->abilityType)))
        return;
    if (frame.random.NextFloat() >= frame.F(Chance))
        return;
    Ecs::DynamicBuffer<AbilityBuffer> abilities;
    if (frame.data.abilityBufferFromEntity.TryGetBuffer(watched.unit, abilities)) {
        const auto instances = abilities.Reinterpret<AbilityInstance>();
        const int found = ECSExtensions::IndexOf(instances, cast->id);
        if (found >= 0)
            instances[found].currentCooldown = 0.0f;
    }
    if (frame.B(RestoresEnergy))
        GrantEnergy(frame, watched.unit, frame.F(Energy));
}
