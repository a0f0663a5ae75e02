#pragma once

#include "battle/behaviour/AbilityFactory.h"

// The client's test behaviour until the ability catalogue exists: an attack that, as the cast enters
// its spelling state, deals the caster's attack damage to the ability's target through a damage
// event, so the hub's callbacks, statistics and death decision see it, and finishes the cast.
class FightBehaviour {
public:
    // Main thread, before the battle: the attack in the dispatch slot of `type`.
    static void Install(EAbilityTemplateType type);
    // The slot of `type` empty again.
    static void Uninstall(EAbilityTemplateType type) { AbilityFactory::SetBehaviour(type, {}); }

private:
    static void Attack(float deltaTime, Ecs::Entity self, bool isFriend, PropertyComp& mPropertyComp,
                       uint8_t elementType, AbilityInstance& instance, const AbilitySetting& setting,
                       const AbilityParams& abilityParams, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                       Ecs::Math::Random& random);
    static void Nothing(float, Ecs::Entity, bool, PropertyComp&, uint8_t, AbilityInstance&,
                        const AbilitySetting&, const AbilityParams&, BaseComponentData&, Ecs::CommandBuffer&,
                        Ecs::Math::Random&) {}
};
