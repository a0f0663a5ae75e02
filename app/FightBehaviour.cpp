/*
 * Fills an ability type's dispatch slot with a plain attack and carries that attack out. The
 * damage is applied to the target's life and shields directly, while the event that tells of it is
 * queued in the command buffer as a new entity.
 */
#include "app/FightBehaviour.h"

#include <algorithm>

#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/PropertyUtility.h"
#include "battle/world/EventComponents.h"
#include "battle/world/SourceData.h"

void FightBehaviour::Install(EAbilityTemplateType type) {
    AbilityFactory::SetBehaviour(type, {&Nothing, &Nothing, &Attack});
}

void FightBehaviour::Attack(float, Ecs::Entity self, bool, PropertyComp& mPropertyComp, uint8_t,
                            AbilityInstance& instance, const AbilitySetting& setting, const AbilityParams&,
                            BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    const Ecs::Entity target = instance.aimTarget;
    // Without a life component on the target there is no damage, no event and no Finish.
    if (!instance.isEnterSpelling || !data.lifeFromEntity.HasComponent(target))
        return;
    // The property rebuild is not built: the base properties are the final ones.
    const Property& property = mPropertyComp.rawPropertyRef.Value();
    // An attackDamage of 0.4 deals 1, one of 25 deals 25.
    const float damage = std::max(1.0f, property.attackDamage);
    LifeStateComp& life = data.lifeFromEntity[target];
    DamageEvent event;
    event.murder = self;
    event.victim = target;
    // Read before ApplyDamage, so the event holds the life from before the hit.
    event.rawLife = life.currentLife;
    event.damage = damage;
    event.elementType = property.elementType;
    event.srcData = SourceData{uint8_t(EFromType::Ability), setting.id, 0};
    PropertyUtility::ApplyDamage(damage, life, data.shieldBufferFromEntity[target]);
    const Ecs::Entity eventEntity = ecb.CreateEntity(Ecs::Archetype::Of<DamageEvent>());
    ecb.SetComponent(eventEntity, event);
    AbilityInstanceExtensions::Finish(instance);
}
