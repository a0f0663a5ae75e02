#pragma once

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/ValidTargetTables.h"
#include "platform/ecs/Query.h"

// The combat event hub: the first game system after the playback of the previous frame's commands.
// Of its step this holds what the battle world relies on: the per-side target tables, rebuilt in every
// unpaused battle frame, and the upkeep of the path service's existing paths.
class AfterBeginSimulationSystem final : public BattleSystem, public IListenerSystem {
public:
    AfterBeginSimulationSystem() : BattleSystem({.stopsWhilePaused = false}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>().First().After<Ecs::FixedStepGroup>().AlwaysUpdate();
    }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    void OnResetGame() override;

    // Power-saver mode, set by the interpreted code: the bar and animation views stop.
    static inline bool s_inSuperPowerSaver = false;
    // This frame's target tables (those of the last unpaused frame while paused).
    static inline ValidTargetTables s_validTargetTables;
    // Set by the interpreted code: dead friendly units that are not buildings wait to be revived.
    static inline bool s_reviveWhenFriendHeroDead = false;

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Area m_colliderArea;
    Ecs::Query m_friendTargetQuery;
    Ecs::Query m_enemyTargetQuery;
};
