#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// A monster's channel that links itself, when it begins, to up to ip0 living enemies and drains them
// while it lasts. Link i is two entries of index i in the caster's storage: the target, stored at once,
// and a living proof, which the link effect pf0 lives as long as.
class DrainLinks {
public:
    // Lasts fp0; every fp3 from the start each complete link strikes (fp1, 0, 0) and heals the caster by
    // fp2 of its maximum life, hit or miss, with the untinted effect pf1 on the target; a target without
    // life (dead) loses its link. The links go when the cast ends.
    static void Monster_DurativeLink(float deltaTime, Ecs::Entity self, bool isFriend,
                                     PropertyComp& mPropertyComp, uint8_t elementType,
                                     AbilityInstance& instance, const AbilitySetting& setting,
                                     const AbilityParams& abilityParams, BaseComponentData& data,
                                     Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Its destroy entry: every link of the ability gone.
    static void Monster_DurativeLink_Destroy(float deltaTime, Ecs::Entity self, bool isFriend,
                                             PropertyComp& mPropertyComp, uint8_t elementType,
                                             AbilityInstance& instance, const AbilitySetting& setting,
                                             const AbilityParams& abilityParams, BaseComponentData& data,
                                             Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};
