#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// The last system of the frame; parts of its step stop while paused.
class FinalSystem final : public BattleSystem {
public:
    FinalSystem() : BattleSystem({.stopsWhilePaused = false}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<Ecs::PresentationGroup>().Last(); }
};
