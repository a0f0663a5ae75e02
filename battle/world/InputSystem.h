#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Query.h"

// Turns the on-screen joystick into the friendly captain's move command each frame. The interpreted
// user interface writes the stick into the two statics; nothing here writes them.
class InputSystem final : public BattleSystem {
public:
    // The player holds the stick.
    static inline bool s_moving = false;
    // The stick's direction, not normalised: its length scales the captain's speed.
    static inline Ecs::Math::float2 s_moveDir;

    InputSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<InputCollectSystemGroup>(); }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Ecs::Query m_commandQuery;
};
