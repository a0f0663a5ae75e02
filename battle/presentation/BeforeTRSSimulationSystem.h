#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "platform/ecs/Query.h"

// Derives the render values from the logic's 2-D positions and headings just before the engine's
// transform update: stretches link effects between their ends, sets the depth of sorted sprites, turns
// headings into rotations or a mirror flag, and advances automatic rotation and growth (which alone stand
// still while paused).
class BeforeTRSSimulationSystem final : public BattleSystem {
public:
    BeforeTRSSimulationSystem() : BattleSystem({.stopsWhilePaused = false}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>().Before<Ecs::TransformUpdateSystem>();
    }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Ecs::Query m_linkQuery;
    Ecs::Query m_depthQuery;
    Ecs::Query m_autoRotateQuery;
    Ecs::Query m_autoUpScaleQuery;
    Ecs::Query m_rotationQuery;
    Ecs::Query m_flipQuery;
};
