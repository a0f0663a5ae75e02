#pragma once

#include <cstdint>

namespace Ecs {
class World;
}
namespace Engine {
class Application;
}
class ClientReport;

// Stands in for the game modes until they exist: in the battle the game manager entered, spawns one hero
// and one monster from the role templates, lets them fight with the test behaviour
// until one side has no living unit (or the frame limit ends it), and reports the fight.
class BattleFight {
public:
    static constexpr int32_t kHeroId = 1001;
    static constexpr int32_t kMonsterId = 2002;
    // Frames after which a battle that cannot end is stopped: two minutes at 60 frames a second.
    static constexpr int kFrameLimit = 7200;

    // Needs the battle entered (BattleTemplates::Run); steps frames of `frameTime`. Fills the
    // report's "battle" section; false, with the failure reported, when a unit cannot be spawned.
    static bool Run(Ecs::World& world, Engine::Application& application, ClientReport& report,
                    float frameTime, int frameLimit = kFrameLimit);
};
