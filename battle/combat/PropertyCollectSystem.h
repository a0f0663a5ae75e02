#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "battle/combat/IHeroManager.h"
#include "battle/combat/PropertyEnums.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "platform/ecs/Query.h"

// Rebuilds the units' final properties from their raw records and additions, a quarter of the units
// per frame by entity index plus those that ask for it, and keeps every unit's life and energy in
// proportion to their maxima. Keeps the team-effect, item and level-growth additions itself. Runs
// paused or not.
class PropertyCollectSystem final : public BattleSystem, public IListenerSystem {
public:
    PropertyCollectSystem() : BattleSystem({.stopsWhilePaused = false, .time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<BeforeCoreSystemGroup>().First(); }

    // The upper bounds of the capped property kinds; no kind has a lower bound.
    static const std::array<std::optional<float>, size_t(EPropertyType::COUNT)> s_propMaxValueMap;

    // The game manager's hero manager, handed over before battle entry; null stands for one without
    // team effects or upgrades.
    void SetHeroManager(IHeroManager* heroManager) { m_heroManager = heroManager; }

    // The frame counter of the last step: units whose entity index is this modulo 4 were rebuilt.
    static int32_t FrameCount() { return s_frameCnt; }

    void OnEnterGame(EGameMode) override {}
    void OnExitGame() override { m_heroManager = nullptr; }
    void OnResetGame() override {}

protected:
    void OnCreate() override;
    void OnStep(float) override;

private:
    // 0 to 3, carried from battle to battle.
    static inline int32_t s_frameCnt = 0;

    IHeroManager* m_heroManager = nullptr;
    Ecs::Query m_rebuildQuery;
    Ecs::Query m_lifeQuery;
    Ecs::Query m_energyQuery;
};
