#pragma once

namespace Ecs {
class World;
}
namespace Engine {
class Application;
}
class ClientReport;

namespace BattleTemplates {

// The kinds the battle's records and templates use, and the camera the battle takes at entry, before
// the battlefield loads.
void Prepare(Engine::Application& application);
// Enters the client's battle through the game manager in the normal mode, whose state finds the scene's
// spawners: the entry loads the settings asset, builds the animation and settings records and converts
// every template of the data folder into a template entity of the world, which stay until Release. False,
// with the failure reported, when the settings asset is missing or the entry fails.
bool Enter(ClientReport& report);
// The report's "battle templates" section: the template entities made per kind and the animated role
// templates of the entered battle.
void Report(Ecs::World& world, ClientReport& report);
// Leaves the battle and releases the game manager.
void Release();

}  // namespace BattleTemplates
