/*
 * Swaps one ability of a unit for another while keeping its cooldown progress. Whatever can fail
 * is looked up before the first write, so an early return leaves the list as it was.
 */
#include "battle/behaviour/CommonHelper.h"

#include <algorithm>

#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSExtensions.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

bool CommonHelper::ChangeAbility(Ecs::Entity& self, BaseComponentData& data, int32_t srcAbilityId,
                                 int32_t targetAbilityId) {
    Ecs::DynamicBuffer<AbilityBuffer> buffer;
    if (!data.abilityBufferFromEntity.TryGetBuffer(self, buffer))
        return false;
    const auto abilities = buffer.Reinterpret<AbilityInstance>();
    const int at = ECSExtensions::IndexOf(abilities, targetAbilityId);
    if (at < 0)
        return false;
    Ecs::BlobRef<AbilitySetting> setting;
    if (!data.abilitySettingMap.IsCreated() || !data.abilitySettingMap.TryGetValue(srcAbilityId, setting) ||
        !setting.IsCreated()) {
        Engine::Debug::LogError(Runtime::Format("{0}: ability {1} has no setting; ability {2} kept",
                                                self.index, srcAbilityId, targetAbilityId));
        return false;
    }
    // Units without a role, or with role id 0, keep the initial levels; the lookup may also miss
    // without stopping the swap.
    Ecs::Math::int2 levels;
    RoleData role;
    if (data.roleDataFromEntity.TryGetComponent(self, role) && role.roleId != 0 &&
        data.abilityLevelMap.IsCreated())
        data.abilityLevelMap.TryGetValue(role.roleId, levels);
    AbilityInstanceExtensions::Destory(abilities[at]);
    AbilityInstance fresh;
    fresh.settingRef = setting;
    fresh.level = ECSExtensions::GetLevel(levels, EAbilityType(setting->abilityType));
    // With 8 seconds left and a new full cooldown of 5 the result is 5; with 3 left it stays 3.
    fresh.currentCooldown = std::min(abilities[at].currentCooldown, setting->cooldown);
    // The fresh ability goes to the end, where Any2Spell's automatic choice looks first. The old
    // entry must be read before this call, as adding may move the buffer's storage.
    abilities.Add(fresh);
    return true;
}
