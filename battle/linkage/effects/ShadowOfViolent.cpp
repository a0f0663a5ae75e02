#include "battle/linkage/effects/ShadowOfViolent.h"

namespace {

// i0 buff; b0 energy is restored; f0 reaction chance, f1 energy.
enum Param : int { Chance, Energy };
enum Flag : int { RestoresEnergy };

using S = BuffEffect::ESpread;
using C = BuffEffect::ECouriers;

// No variant sends couriers.
constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, 0, 0, 0};
// Variants 1, 3 and 5.
constexpr BuffEffect::Variants kVariants{{
    {true, S::None, C::None},
    {true, S::WithUpdaters, C::None},
    {true, S::WithUpdaters, C::None},
}};

}  // namespace

void ShadowOfViolent::Register() {
    BuffEffect::Register<kFamily, kVariants, &Watch>(LinkageEffectFactory::EFamily::ShadowOfViolent);
}

// The cooldown is reset in place, in the unit's ability list, the moment the reaction passes.
void ShadowOfViolent::Watch(const UpdateFrame& frame) {
    CastReaction reaction;
    if (!ReactToCast(frame, &ECSExtensions::IsBasicAttack, reaction) ||
        frame.random.NextFloat() >= frame.F(Chance))
        return;
    Ecs::DynamicBuffer<AbilityBuffer> abilities;
    if (frame.data.abilityBufferFromEntity.TryGetBuffer(reaction.unit, abilities)) {
        const auto instances = abilities.Reinterpret<AbilityInstance>();
        const int found = ECSExtensions::IndexOf(instances, reaction.cast->id);
        if (found >= 0)
            instances[found].currentCooldown = 0.0f;
    }
    if (frame.B(RestoresEnergy))
        GrantEnergy(frame, reaction.unit, frame.F(Energy));
}
