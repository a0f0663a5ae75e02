/*
 * Screens the game speed before it can reach the battle systems' step times.
 */
#include "battle/world/BattleFlags.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"

void BattleFlags::SetGameSpeed(float speed) {
    // NaN compares false with everything, so the sign test alone would let it through; zero
    // passes.
    if (!std::isfinite(speed) || speed < 0.0f) {
        Engine::Debug::LogError("BattleFlags: refused game speed " + std::to_string(speed));
        return;
    }
    s_gameSpeed = speed;
}
