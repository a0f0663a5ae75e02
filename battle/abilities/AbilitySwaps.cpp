/*
 * Exchanges one ability of the caster for another while a cast runs and puts the first one back
 * afterwards. Both skill updates hand their pass to Swap, which calls SwapBack on exit or
 * interrupt, and add only their own effect and the finish at fp0. The destroy entry goes straight
 * to SwapBack. The flag in tempBool2Params.x links these calls: SwapBack does nothing while it is
 * clear.
 */
#include "battle/abilities/AbilitySwaps.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/behaviour/CommonHelper.h"

using Ecs::Entity;
using F = AbilityFrame;

void AbilitySwaps::FurFighter_FinalSkill(float, Entity self, bool, PropertyComp&, uint8_t,
                                         AbilityInstance& instance, const AbilitySetting& setting,
                                         const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer&,
                                         Ecs::Math::Random&) {
    if (!Swap(self, instance, setting, p, data))
        return;
    // With fp0 = 8 and updates at 7.98 and 8.02, the second one finishes.
    if (instance.stateTimer >= F::Fp(setting, p, 0))
        AbilityInstanceExtensions::Finish(instance);
}

void AbilitySwaps::FurFighter_FinalSkill_Destroy(float, Entity self, bool, PropertyComp&, uint8_t,
                                                 AbilityInstance& instance, const AbilitySetting& setting,
                                                 const AbilityParams& p, BaseComponentData& data,
                                                 Ecs::CommandBuffer&, Ecs::Math::Random&) {
    // After an exit pass that gave the ability back, the flag is clear and this does nothing; if
    // that exchange failed, this is another try.
    SwapBack(self, instance, setting, p, data);
}

bool AbilitySwaps::Swap(Entity self, AbilityInstance& instance, const AbilitySetting& setting,
                        const AbilityParams& p, BaseComponentData& data) {
    // Comes before the state test, because an exit or interrupt pass may no longer be in Spelling
    // and would return without giving the ability back.
    if (instance.isInterrupt || instance.isExitSpelling)
        SwapBack(self, instance, setting, p, data);
    if (!F::InSpelling(instance))
        return false;
    // A failed swap leaves the flag clear: the cast still runs its time and nothing comes back.
    if (instance.isEnterSpelling &&
        CommonHelper::ChangeAbility(self, data, F::Ip(setting, p, 1), F::Ip(setting, p, 0)))
        instance.tempBool2Params.x = true;
    return true;
}

// Passes the ids in the opposite order to Swap: with ip0 = 10 and ip1 = 20, Swap asks for (20, 10)
// and this for (10, 20).
void AbilitySwaps::SwapBack(Entity self, AbilityInstance& instance, const AbilitySetting& setting,
                            const AbilityParams& p, BaseComponentData& data) {
    // While the lent ability is gone (swapped away by something else) the flag stays for the next try.
    if (instance.tempBool2Params.x &&
        CommonHelper::ChangeAbility(self, data, F::Ip(setting, p, 0), F::Ip(setting, p, 1)))
        instance.tempBool2Params.x = false;
}

void AbilitySwaps::Marksman_FinalSkill(float, Entity self, bool, PropertyComp&, uint8_t,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& p, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (!Swap(self, instance, setting, p, data))
        return;
    // Shown whether or not the swap found the basic attack.
    if (instance.isEnterSpelling)
        F::RequestEffect(ecb, F::Pf(setting, p, 0), F::PositionOf(data, self), 0.0f);
    if (instance.stateTimer >= F::Fp(setting, p, 0))
        AbilityInstanceExtensions::Finish(instance);
}
