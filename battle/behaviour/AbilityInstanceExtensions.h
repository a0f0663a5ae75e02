#pragma once

#include "battle/world/BaseComponentData.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// The operations of an ability's runtime record: the start test and the start, the per-frame
// bookkeeping, finishing, forced stop, the removal mark and the cooldown scaling. Each acts on the
// record in place.
class AbilityInstanceExtensions {
public:
    static bool IsSpelling(const AbilityInstance& instance);
    static bool CanSpell(const AbilityInstance& instance, const EnergyComp& energyComp);
    // Callers test CanSpell first.
    static bool TrySpell(AbilityInstance& instance, Ecs::Math::float2 aimPos, Ecs::Entity aimTarget);
    // The frame's bookkeeping: a cast started this frame sets the cooldown, pays its energy and
    // announces itself; then the one-frame flags clear, a begun cast whose wait is over enters
    // Spelling, and the cooldown and the state clock advance by the frame time.
    static void BaseUpdate(AbilityInstance& instance, BaseComponentData& data, Ecs::Entity owner,
                           const Property& property);
    static float GetCooldown(const AbilityInstance& instance, const Property& property);
    // Basic attacks scale by both attack speed powers, a final ability by its cooldown power, each
    // floored at 0; other kinds keep their cooldown.
    static float GetCooldown(EAbilityType abilityType, float cooldown, float attackPower,
                             float absAttackPower, float abilityPower);
    static void Finish(AbilityInstance& instance);
    static void ForceStop(AbilityInstance& instance);
    static void Destory(AbilityInstance& instance);
};
