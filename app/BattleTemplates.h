#pragma once

namespace Ecs {
class World;
}
namespace Engine {
class Application;
}
class ClientReport;

namespace BattleTemplates {

// Enters the client's battle through the game manager in the normal mode, whose state finds the scene's
// spawners: the entry
// loads the settings asset, builds the animation and settings records and converts every template of
// the data folder into a template entity of the world, which stay until Release. Fills the report's
// "battle templates" section with the template entities made per kind and the animated role
// templates; false, with the failure reported, when the settings asset is missing or the entry fails.
bool Run(Ecs::World& world, Engine::Application& application, ClientReport& report);
// Leaves the battle and releases the game manager.
void Release();

}  // namespace BattleTemplates
