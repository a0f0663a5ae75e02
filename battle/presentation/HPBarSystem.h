#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/Query.h"

// Keeps the world-space HP and MP bars in step with their units: places them above the unit (or parks
// them far away while it is off screen) and eases their fill toward its life or energy; tints monsters
// redder as they lose life and fades them out when they die. Bars follow and fill while paused, by the
// plain frame time; tints stand still. Nothing runs in power-saver mode.
class HPBarSystem final : public BattleSystem {
public:
    static constexpr float kBarEaseRate = 10.0f;  // per second
    static constexpr float kTintEaseRate = 4.0f;  // per second
    static constexpr float kParkingPosition = 10000.0f;

    HPBarSystem()
        : BattleSystem({.stopsWhilePaused = false, .stopsInPowerSaver = true, .time = StepTime::Plain}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<WorldRenderSystemGroup>(); }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Ecs::Query m_hpBarQuery;
    Ecs::Query m_mpBarQuery;
    Ecs::Query m_livingMonsterQuery;
    Ecs::Query m_deadMonsterQuery;
};
