#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "platform/ecs/Query.h"

// Floating numbers: floats every live number up from its unit, pulses it, lets it fall back under
// gravity and fades it, by the plain frame time and paused or not; a number whose life is over goes
// back to its pool, disabled from the next frame on. The end-of-frame upkeep makes the numbers.
class DamageTextSystem final : public BattleSystem, public IListenerSystem {
public:
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float DAMAGE_LIFE_TIME = 0.48f;
    static constexpr float HEAL_LIFE_TIME = 0.48f;
    static constexpr float MISS_LIFE_TIME = 0.28f;
    static constexpr float DISAPPEAR_DELAY = 0.24f;
    static constexpr float ATTACK_DAMAGE_SCALE = 0.36f;
    static constexpr float ABILITY_DAMAGE_SCALE = 0.52f;
    static constexpr float MISS_DAMAGE_SCALE = 0.36f;
    static constexpr float CRIT_DAMAGE_SCALE_RATIO = 1.6f;
    static constexpr float CRIT_DAMAGE_EXTRA_SCALE = 0.45f;
    static constexpr float INIT_DAMAGE_EXTRA_SCALE = 0.25f;
    // Width of a critical glyph relative to its height.
    static constexpr float CRIT_PIXEL_RATIO = 0.79166f;
    static constexpr float kGravity = 5.0f;

    // Pools of disabled normal (damage, heal, miss) and critical numbers, from battle entry to exit.
    static inline SimpleEntityRecycler s_damageTextRecycler;
    static inline SimpleEntityRecycler s_critDamageTextRecycler;

    DamageTextSystem() : BattleSystem({.stopsWhilePaused = false, .time = StepTime::Plain}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<WorldRenderSystemGroup>(); }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    void OnResetGame() override {}

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    Ecs::Query m_textQuery;
};
