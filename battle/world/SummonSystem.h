/*
 * Declares a battle system whose placement ends a chain: PropertyCollectSystem, TavrixSystem,
 * StateSystem, then this one.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class StateSystem;

// Summon lifetimes; after the state machine.
class SummonSystem final : public BattleSystem {
public:
    SummonSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<BeforeCoreSystemGroup>().After<StateSystem>(); }
};
