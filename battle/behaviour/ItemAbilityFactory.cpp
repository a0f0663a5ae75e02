/*
 * Runs the effect of an equipped item, chosen by its setting's template. The replacement acts only
 * on the equip and unequip flags and remembers its success in the item instance, so that
 * unequipping undoes just what equipping did.
 */
#include "battle/behaviour/ItemAbilityFactory.h"

#include "battle/behaviour/CommonHelper.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

void ItemAbilityFactory::UpdateItemAbility(float deltaTime, Ecs::Entity self, bool isFriend,
                                           PropertyComp& mPropertyComp, ItemInstance& instance,
                                           const ItemSetting& setting, BaseComponentData& data,
                                           Ecs::CommandBuffer& ecb, Ecs::Math::Random& random) {
    // An item with another template passes through with no effect.
    if (setting.abilityTemplate == EItemAbilityType::ReplaceAbility)
        ReplaceAbility(deltaTime, self, isFriend, mPropertyComp, instance, setting, data, ecb, random);
}

void ItemAbilityFactory::ReplaceAbility(float, Ecs::Entity self, bool, PropertyComp&, ItemInstance& instance,
                                        const ItemSetting& setting, BaseComponentData& data,
                                        Ecs::CommandBuffer&, Ecs::Math::Random&) {
    if (!instance.isBeginEquip && !instance.isBeginUnequip)
        return;
    // Both ids are needed, and the length must be checked before either is read.
    if (setting.intParams.Length() < 2) {
        Engine::Debug::LogError(
            Runtime::Format("item {0} replaces an ability but names {1} of the 2 abilities", setting.id,
                            setting.intParams.Length()));
        return;
    }
    const int32_t given = setting.intParams[0];
    const int32_t replaced = setting.intParams[1];
    // The mark is set only on success. With intParams {7, 3}, equipping turns ability 3 into 7; a
    // unit without ability 3 keeps the mark unset.
    if (instance.isBeginEquip && CommonHelper::ChangeAbility(self, data, given, replaced))
        instance.tempInt2Params.x = 1;
    // The ids are passed the other way round, turning 7 back into 3. If that fails the mark stays
    // 1.
    if (instance.isBeginUnequip && instance.tempInt2Params.x == 1 &&
        CommonHelper::ChangeAbility(self, data, replaced, given))
        instance.tempInt2Params.x = 0;
}
