#pragma once

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "platform/ecs/Query.h"

// The actions a carrier performs once, in the frame in which the summon upkeep marks it as ending. They
// reach other units, so one job runs every carrier on one worker.
class DestroyActionSystem final : public BattleSystem, public IListenerSystem {
public:
    DestroyActionSystem() : BattleSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<AfterCoreSystemGroup>().After<DurativeEffectSystemGroup>();
    }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override {}
    void OnResetGame() override {}

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Area m_colliderArea;
    Ecs::Query m_carrierQuery;
};
