#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BattleFight.h"
#include "app/ClientReport.h"
#include "game/GameManager.h"
#include "platform/runtime/Delegate.h"

namespace Ecs {
class World;
class WorldFrameHook;
}  // namespace Ecs
namespace Engine {
class Application;
}
namespace Manager {
class GameStateManager;
}
namespace GameState::NormalMode {
class GameState;
}

// The client's game flow: the battle world, the natives that the hot-update assembly's game-flow calls
// bind to, and the one battle, driven by the assembly (whose entry's "Start" hands the game manager a
// manager of its own and starts the battle) or, when the assembly did not start it, by the native driver:
// the normal mode on map 1, stage 1 with hero 1001 and a team of it. Either way the client ticks the
// game manager every frame before the world, records the fight and, once the battle has its result
// (or reaches the frame limit) and its driver has had a frame to leave it, leaves it itself.
class GameFlow {
public:
    static constexpr int32_t kHeroId = 1001;
    static constexpr int32_t kMapId = 1;
    static constexpr int32_t kStage = 1;
    // Frames after which a battle that cannot end is stopped: two minutes at 60 frames a second.
    static constexpr int kFrameLimit = 7200;

    // Registers the natives the sample assembly's game-flow calls bind to, installs the catalogues and
    // makes the battle world (GameInitializer::Initialize on a worker pool of `workers`). The world stays
    // the world initialiser's: the assembly's views keep battle objects, whose containers belong to the
    // world, until its domain unloads, so the client disposes it (GameInitializer::DisposeWorld) after that.
    GameFlow(Engine::Application& application, ClientReport& report, int workers);
    ~GameFlow();
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // Call once "Main" is the active scene and the entry's "Start" has had its chance: when the assembly
    // did not take the battle over, the native driver starts it (and the report says so). False, reported,
    // when the battle cannot start.
    bool Begin();
    // True once the battle was left: its driver leaves it in the frame after its result, or the client does
    // then (and in the frame after the frame limit, or after a failure of the managers' update), so the
    // client steps frames until then.
    bool Ended() const;
    // Fills the report's "game flow", "battle" and "result" sections.
    void Report();

    Ecs::World& World() const { return m_world; }

    // For the natives: the hot-update assembly started the mode, set a result callback, left the battle.
    void OnStartedByAssembly();
    void SetResultCallback(GameState::NormalMode::GameState& state, bool pass,
                           Runtime::Delegate<void()> managed);
    void OnExitByAssembly();

private:
    class SeededBattle;

    void OnEnterGame();
    void OnStarted();
    void BeforeWorld();
    void AfterWorld();
    void Leave();
    bool Decided() const;
    bool NativeDriver();
    void LogFailure(const std::string& what, const std::exception& error);

    Engine::Application& m_application;
    ClientReport& m_report;
    std::unique_ptr<SeededBattle> m_seeded;
    int m_beforeWorld = 0;
    Ecs::World& m_world;
    std::unique_ptr<Ecs::WorldFrameHook> m_worldFrame;
    int m_afterWorld = 0;
    Manager::GameManager::EnterGameEvent::Handler m_enterHandler;
    Manager::GameManager::Event::Handler m_exitHandler;

    std::shared_ptr<Manager::GameStateManager> m_states;
    std::unique_ptr<BattleFight> m_fight;
    bool m_started = false;
    bool m_startedByAssembly = false;
    bool m_exited = false;
    bool m_exitedByAssembly = false;
    bool m_recording = false;
    bool m_stopped = false;
    int m_frames = 0;
    double m_seconds = 0.0;
    std::vector<std::string> m_callbacks;
    std::vector<std::string> m_failures;
    std::string m_driver;
};
