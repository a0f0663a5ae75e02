#pragma once

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "platform/ecs/Query.h"

// Integrates velocities and carriers: carriers first drag the other side's units inside their shapes,
// then every velocity moves its entity and decays by 0.9 per frame.
class MovementSystem final : public BattleSystem, public IListenerSystem {
public:
    static constexpr float SLEEP_THRESHOLD_SQUARE = 1e-4f;
    static constexpr float kDecay = 0.9f;

    MovementSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<PhysicsSystemGroup>().First(); }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override {}
    void OnResetGame() override {}

    void UpdateMovement(float deltaTime);
    void UpdateSimpleMovement(float deltaTime);

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    void UpdateCarriers();

    Area m_colliderArea;
    Ecs::Query m_movementCarrierQuery;
    Ecs::Query m_simpleCarrierQuery;
    Ecs::Query m_traceCarrierQuery;
    Ecs::Query m_movementQuery;
    Ecs::Query m_simpleMovementQuery;
};
