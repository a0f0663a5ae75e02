/*
 * Turns the engine's frame update into a guarded step; the tests come first, so a refused frame
 * leaves the count and last step time untouched.
 */
#include "battle/world/BattleSystem.h"

#include "battle/world/BattleContext.h"
#include "battle/world/BattleFlags.h"

void BattleSystem::OnUpdate() {
    if (m_guard.needsInGame && !BattleFlags::InGame())
        return;
    if (m_guard.stopsWhilePaused && BattleFlags::GamePaused())
        return;
    if (m_guard.stopsInPowerSaver && BattleContext::s_inSuperPowerSaver)
        return;
    const float frameTime = GetTime().deltaTime;
    float deltaTime = 0.0f;
    // With StepTime::None neither branch runs and the step gets 0.
    if (m_guard.time == StepTime::Scaled)
        deltaTime = frameTime * BattleFlags::GameSpeed();
    else if (m_guard.time == StepTime::Plain)
        deltaTime = frameTime;
    // Recorded before OnStep, so a step that reads them sees its own values.
    ++m_stepCount;
    m_lastStepTime = deltaTime;
    OnStep(deltaTime);
}
