#pragma once

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/IListenerSystem.h"

// A battle system whose actions search the target grid: it copies the collider area at battle entry.
class TargetGridSystem : public BattleSystem, public IListenerSystem {
public:
    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override {}
    void OnResetGame() override {}

protected:
    explicit TargetGridSystem(StepGuard guard) : BattleSystem(guard) {}
    const Area& ColliderArea() const { return m_colliderArea; }

private:
    Area m_colliderArea;
};
