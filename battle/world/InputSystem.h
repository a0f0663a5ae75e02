#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

// The joystick command of the captain.
class InputSystem final : public BattleSystem {
public:
    InputSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<InputCollectSystemGroup>(); }
};
