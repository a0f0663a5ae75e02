#pragma once

#include <cstdint>

#include "platform/ecs/System.h"

// Which frame time a battle system's step advances by.
enum class StepTime : uint8_t { None, Scaled, Plain };

// The guard a battle system's step begins with.
struct StepGuard {
    bool needsInGame = true;
    bool stopsWhilePaused = true;
    bool stopsInPowerSaver = false;
    StepTime time = StepTime::Scaled;
};

// A battle system: each frame its update tests its guard on the battle flags, then runs its step
// with the frame time its guard names (scaled: the world's frame time × the game speed; plain: the
// world's frame time; none: 0).
class BattleSystem : public Ecs::System {
public:
    const StepGuard& Guard() const { return m_guard; }
    // Frames whose step ran, and the time the last one was given.
    int StepCount() const { return m_stepCount; }
    float LastStepTime() const { return m_lastStepTime; }

protected:
    explicit BattleSystem(StepGuard guard) : m_guard(guard) {}

    void OnUpdate() override;
    virtual void OnStep(float deltaTime) { static_cast<void>(deltaTime); }

private:
    StepGuard m_guard;
    int m_stepCount = 0;
    float m_lastStepTime = 0.0f;
};
