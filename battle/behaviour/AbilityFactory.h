#pragma once

#include <array>
#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Random.h"

// The dispatch from an ability's template value to its behaviour: a closed table with one slot per
// value of the two ranges (1 to 86, 1001 to 1021), each holding the behaviour's Init, Destroy and
// Update entries. The ability catalogue fills the slots at start-up; an entry still empty when called
// is logged as a dispatch error, as is a value outside both ranges.
class AbilityFactory {
public:
    enum class EAbilityState : uint8_t { Init = 0, Destroy = 1, Update = 2 };

    using Entry = void (*)(float deltaTime, Ecs::Entity self, bool isFriend, PropertyComp& mPropertyComp,
                           uint8_t elementType, AbilityInstance& instance, const AbilitySetting& setting,
                           const AbilityParams& abilityParams, BaseComponentData& data,
                           Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    struct Behaviour {
        Entry init = nullptr;
        Entry destroy = nullptr;
        Entry update = nullptr;
    };

    static constexpr int kHeroCount = 86;
    static constexpr int kMonsterFirst = 1001;
    static constexpr int kMonsterCount = 21;

    // The slot of a template value, or −1 outside both ranges.
    static int SlotOf(uint16_t templateValue);
    // Main thread, before any battle runs.
    static void SetBehaviour(EAbilityTemplateType type, const Behaviour& behaviour);

    static void RefreshAbility(EAbilityState state, float deltaTime, Ecs::Entity self, bool isFriend,
                               PropertyComp& mPropertyComp, uint8_t elementType, AbilityInstance& instance,
                               const AbilitySetting& setting, const AbilityParams& abilityParams,
                               BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);

protected:
    // Tests only: every slot empty again.
    static void ResetBehaviours() { s_behaviours = {}; }

private:
    static std::array<Behaviour, kHeroCount + kMonsterCount> s_behaviours;
};
