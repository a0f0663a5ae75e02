#pragma once

#include <cstdint>

namespace Ecs {
class World;
}
namespace Engine {
class Application;
}
class ClientReport;

// The client's battle, driven as the hot-update code drives it: in the battle the game manager entered
// in the normal mode, it hands the hero manager the sample hero and a team of it, activates every linkage
// set of the tables, starts the mode on a map and stage of the sample tables and steps frames until the
// mode is won or lost (or the frame limit ends it), then reports the fight.
class BattleFight {
public:
    static constexpr int32_t kHeroId = 1001;
    static constexpr int32_t kMapId = 1;
    static constexpr int32_t kStage = 1;
    // Frames after which a battle that cannot end is stopped: two minutes at 60 frames a second.
    static constexpr int kFrameLimit = 7200;

    // Needs the battle entered (BattleTemplates::Run); steps frames of `frameTime`. Fills the
    // report's "battle" section; false, with the failure reported, when the mode cannot start.
    static bool Run(Ecs::World& world, Engine::Application& application, ClientReport& report,
                    float frameTime, int frameLimit = kFrameLimit);
};
