/*
 * Declares a battle system with default step settings, placed in BeforeCoreSystemGroup so that it
 * runs after TavrixSystem.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class TavrixSystem;

// The unit state machine.
class StateSystem final : public BattleSystem {
public:
    StateSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<BeforeCoreSystemGroup>().After<TavrixSystem>();
    }
};
