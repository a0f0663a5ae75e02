#pragma once

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreDataRecords.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// The routines of items that carry an ability effect, run by the item loop once per frame for every
// equipped item whose setting names one.
class ItemAbilityFactory {
public:
    // The dispatch by the setting's ability template.
    static void UpdateItemAbility(float deltaTime, Ecs::Entity self, bool isFriend,
                                  PropertyComp& mPropertyComp, ItemInstance& instance,
                                  const ItemSetting& setting, BaseComponentData& data,
                                  Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // While equipped, the ability of intParams[1] is replaced by that of intParams[0];
    // tempInt2Params.x is 1 while the replacement holds.
    static void ReplaceAbility(float deltaTime, Ecs::Entity self, bool isFriend, PropertyComp& mPropertyComp,
                               ItemInstance& instance, const ItemSetting& setting, BaseComponentData& data,
                               Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};
