#pragma once

#include "battle/behaviour/StateFrame.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/EngineTypes.h"

// Whether a living idle or moving unit casts one of its abilities now, and at whom: the player's
// request for a hero's final ability, then the automatic choice of friends and of enemies. A cast
// starts as a new spell state aimed at the chosen target.
class Any2Spell {
public:
    // Lookups of the casting rows on top of the frame's.
    struct Lookups {
        Ecs::BufferLookup<AbilityBuffer> abilities;
        Ecs::ComponentLookup<EnergyComp> energy;
        Ecs::ComponentLookup<FollowAndPatrolBehaviour> followAndPatrol;
        Ecs::ComponentLookup<DisableAutoUseFinalAbilityTag> disableAutoFinal;
        Ecs::ComponentLookup<SpellState> spell;
    };

    static void TryUseFinalAbility(StateFrame& frame, const Lookups& lookups, Ecs::Entity e, int sortKey,
                                   SharedStateComp& shared, const Ecs::Translation& pos,
                                   const NegativeEffectComp& effects);
    static void Friend(StateFrame& frame, const Lookups& lookups, Ecs::Entity e, int sortKey,
                       SharedStateComp& shared, const Ecs::Translation& pos,
                       const NegativeEffectComp& effects);
    static void Enemy(StateFrame& frame, const Lookups& lookups, Ecs::Entity e, int sortKey,
                      SharedStateComp& shared, const Ecs::Translation& pos,
                      const NegativeEffectComp& effects);
};
