#pragma once

#include <array>

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "platform/ecs/Query.h"

class PathfindingSystem;

// Path following: turns each moving unit's PathInterpretState into a velocity and a heading. A unit
// walks a fixed direction, or to its destination: straight without a collider or inside the
// destination cell, else along its delivered path cells, steering around its last collision while on
// screen. It marks the moving state completed on arrival or when the path is used up.
class PathInterpretSystem final : public BattleSystem, public IListenerSystem {
public:
    static constexpr int CACHE_LENGTH = 5;
    // moveCoef climbs back to 1 at 1 / 0.5 per second.
    static constexpr float MOVE_COEF_RECOVER_TIME = 0.5f;

    PathInterpretSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<CoreSystemGroup>().After<PathfindingSystem>(); }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override {}
    void OnResetGame() override {}

    // sin and cos of i × 36 degrees and of its negative, i in [0, CACHE_LENGTH).
    using AngleTable = std::array<float, CACHE_LENGTH>;
    static const AngleTable s_sinCacheArr;
    static const AngleTable s_cosCacheArr;
    static const AngleTable s_nagSinCacheArr;
    static const AngleTable s_nagCosCacheArr;

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    template <bool Avoid>
    void ScheduleFollow(const char* name, const Ecs::Query& query, float deltaTime);

    Area m_pathArea;
    Ecs::Query m_onScreenQuery;
    Ecs::Query m_offScreenQuery;
    Ecs::Query m_noColliderQuery;
};
