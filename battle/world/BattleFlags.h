#pragma once

// The battle flags every battle system's guard reads. The game manager owns them: it sets them on
// battle entry and exit, from its pause counter and from the product of its speed factors, and
// exposes them as GameManager.InGame, GamePaused and GameSpeed.
class BattleFlags {
public:
    // A battle is running.
    static bool InGame() { return s_inGame; }
    // Paused; never while no battle runs.
    static bool GamePaused() { return s_inGame && s_gamePaused; }
    // The factor battle systems multiply the engine's frame time by.
    static float GameSpeed() { return s_gameSpeed; }

    static void SetInGame(bool inGame) { s_inGame = inGame; }
    static void SetGamePaused(bool paused) { s_gamePaused = paused; }
    // A negative or non-finite speed is refused with a logged error and leaves the speed unchanged.
    static void SetGameSpeed(float speed);

private:
    static inline bool s_inGame = false;
    static inline bool s_gamePaused = false;
    static inline float s_gameSpeed = 1.0f;
};
