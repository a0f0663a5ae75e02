/*
 * Moves an ability record from Idle through BeginSpell and Spelling back to Idle. TrySpell starts
 * a cast, BaseUpdate charges for it and opens Spelling when the wait is over, and Finish or
 * ForceStop returns it to Idle. Endings are reported in two steps: these methods set finishAbility
 * or interruptAbility, and AbilityUpdateSystem turns that into the one-frame flag the behaviour
 * reads. BaseUpdate has to run after the behaviour, since it clears those flags.
 */
#include "battle/behaviour/AbilityInstanceExtensions.h"

#include "battle/world/CoreDataRecords.h"
#include "battle/world/EventComponents.h"

using State = AbilityInstance::State;

bool AbilityInstanceExtensions::IsSpelling(const AbilityInstance& instance) {
    return instance.state == uint8_t(State::BeginSpell) || instance.state == uint8_t(State::Spelling);
}

// Energy is only compared here; BaseUpdate takes it. A cost of 0 or less needs none.
bool AbilityInstanceExtensions::CanSpell(const AbilityInstance& instance, const EnergyComp& energyComp) {
    const AbilitySetting& setting = instance.settingRef.Value();
    return !instance.isDestroy && !setting.isPassive && instance.state == uint8_t(State::Idle) &&
           instance.currentCooldown <= 0.0f &&
           (setting.costEnergy <= 0.0f || energyComp.point >= setting.costEnergy);
}

// Makes no test of its own and returns true. Setting isBeginSpell is what makes the next
// BaseUpdate charge for the cast.
bool AbilityInstanceExtensions::TrySpell(AbilityInstance& instance, Ecs::Math::float2 aimPos,
                                         Ecs::Entity aimTarget) {
    instance.aimPos = aimPos;
    instance.aimTarget = aimTarget;
    instance.stateTimer = 0.0f;
    instance.state = uint8_t(State::BeginSpell);
    instance.isBeginSpell = true;
    return true;
}

void AbilityInstanceExtensions::BaseUpdate(AbilityInstance& instance, BaseComponentData& data,
                                           Ecs::Entity owner, const Property& property) {
    const AbilitySetting& setting = instance.settingRef.Value();
    const float dt = data.deltaTime;
    if (instance.isBeginSpell) {
        // Set before the countdown below, so this frame already counts: a cooldown of 5 with a
        // frame of 0.02 leaves the call at 4.98.
        instance.currentCooldown = GetCooldown(instance, property);
        if (setting.costEnergy > 0.0f && data.energyFromEntity.HasComponent(owner))
            data.energyFromEntity[owner].point -= setting.costEnergy;
        const Ecs::Entity spell = data.ecb.CreateEntity(0);
        data.ecb.AddComponent(0, spell,
                              SpellEvent{instance.settingRef, owner, instance.aimTarget, instance.aimPos});
    }
    instance.isInit = true;
    instance.isBeginSpell = false;
    // Cleared before the step below may raise it again, so a flag raised there lasts until the
    // behaviour's next call.
    instance.isEnterSpelling = false;
    instance.isExitSpelling = false;
    instance.isInterrupt = false;
    // The wait is tested before this frame's time is added: a wait of 0 enters Spelling at once.
    if (instance.state == uint8_t(State::BeginSpell) && instance.stateTimer >= setting.beginSpellTime) {
        instance.stateTimer = 0.0f;
        instance.state = uint8_t(State::Spelling);
        instance.isEnterSpelling = true;
    }
    if (instance.currentCooldown > 0.0f) {
        instance.currentCooldown -= dt;
        if (instance.currentCooldown <= 0.0f)
            instance.currentCooldown = 0.0f;
    }
    instance.stateTimer += dt;
}

float AbilityInstanceExtensions::GetCooldown(const AbilityInstance& instance, const Property& property) {
    const AbilitySetting& setting = instance.settingRef.Value();
    return GetCooldown(EAbilityType(setting.abilityType), setting.cooldown, property.attackSpeedPower,
                       property.absAttackSpeedPower, property.abilityCooldownPower);
}

float AbilityInstanceExtensions::GetCooldown(EAbilityType abilityType, float cooldown, float attackPower,
                                             float absAttackPower, float abilityPower) {
    float scaled;
    switch (abilityType) {
        case EAbilityType::BasicAttack:
        case EAbilityType::BasicAttackEx:
            // A cooldown of 10 with powers 0.2 and 0.5 becomes 10 × 0.8 × 0.5 = 4.
            scaled = cooldown * (1.0f - attackPower) * (1.0f - absAttackPower);
            break;
        case EAbilityType::FinalAbility:
            // A power of 0.25 turns 10 into 7.5; a power of 1.5 gives −5, which the floor below
            // makes 0.
            scaled = cooldown * (1.0f - abilityPower);
            break;
        default:
            return cooldown;
    }
    // NaN included.
    return scaled > 0.0f ? scaled : 0.0f;
}

// An idle record is left alone, so a second call, or a ForceStop after this one, reports nothing
// more.
void AbilityInstanceExtensions::Finish(AbilityInstance& instance) {
    if (!IsSpelling(instance))
        return;
    instance.stateTimer = 0.0f;
    instance.finishAbility = true;
    instance.state = uint8_t(State::Idle);
}

void AbilityInstanceExtensions::ForceStop(AbilityInstance& instance) {
    if (!IsSpelling(instance))
        return;
    instance.interruptAbility = true;
    instance.state = uint8_t(State::Idle);
    instance.stateTimer = 0.0f;
}

// Only marks the record: the walk in AbilityUpdateSystem stops a running cast, calls the Destroy
// entry and then removes it.
void AbilityInstanceExtensions::Destory(AbilityInstance& instance) {
    instance.isDestroy = true;
}
