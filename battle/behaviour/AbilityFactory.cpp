/*
 * Turns an ability's template value and the requested state into one call through a static table
 * of function pointers. SetBehaviour fills the table and RefreshAbility reads it, both through
 * SlotOf, so they agree on the index. A value without a slot, an empty entry and a std::exception
 * from the entry each end in a log line and a normal return, which lets the caller go on with its
 * next ability.
 */
#include "battle/behaviour/AbilityFactory.h"

#include <cassert>
#include <exception>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

std::array<AbilityFactory::Behaviour, AbilityFactory::kHeroCount + AbilityFactory::kMonsterCount>
    AbilityFactory::s_behaviours{};

// Packs the two ranges end to end: 1 gives 0, 86 gives 85, 1001 gives 86 and 1021 gives 106, the
// last slot. 0, 87 and 1022 give −1.
int AbilityFactory::SlotOf(uint16_t templateValue) {
    if (templateValue >= 1 && templateValue <= kHeroCount)
        return templateValue - 1;
    if (templateValue >= kMonsterFirst && templateValue < kMonsterFirst + kMonsterCount)
        return kHeroCount + (templateValue - kMonsterFirst);
    return -1;
}

// Replaces the whole slot, so an entry left null here empties one set earlier. The type must lie
// in one of the two ranges.
void AbilityFactory::SetBehaviour(EAbilityTemplateType type, const Behaviour& behaviour) {
    const int slot = SlotOf(uint16_t(type));
    assert(slot >= 0 && "a behaviour for a template value outside the catalogue");
    s_behaviours[size_t(slot)] = behaviour;
}

void AbilityFactory::RefreshAbility(EAbilityState state, float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random) {
    const uint16_t t = uint16_t(setting.abilityTemplate);
    const int slot = SlotOf(t);
    if (slot < 0) {
        Engine::Debug::LogError(Runtime::Format("找不到对应的技能枚举: {0}!", int(t)));
        return;
    }
    const Behaviour& behaviour = s_behaviours[size_t(slot)];
    Entry entry = nullptr;
    const char* name = "";
    switch (state) {
        case EAbilityState::Init:
            entry = behaviour.init;
            name = "Init";
            break;
        case EAbilityState::Destroy:
            entry = behaviour.destroy;
            name = "Destroy";
            break;
        case EAbilityState::Update:
            entry = behaviour.update;
            name = "Update";
            break;
    }
    // A state that matches no case also ends here, with an empty name in the log.
    if (!entry) {
        Engine::Debug::LogError(Runtime::Format("AbilityFactory: ability template {0} has no {1} entry",
                                                int(t), std::string_view(name)));
        return;
    }
    // A faulty behaviour costs its own call only: the caster's other abilities still run.
    try {
        // The instance is passed by reference, so what the entry changed before throwing stays
        // changed.
        entry(deltaTime, self, isFriend, mPropertyComp, elementType, instance, setting, abilityParams, data,
              ecb, random);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(Runtime::Format("AbilityFactory: ability {0} (template {1}) {2} failed: {3}",
                                                setting.id, int(t), std::string_view(name),
                                                std::string_view(error.what())));
    }
}
