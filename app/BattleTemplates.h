#pragma once

namespace Ecs {
class World;
}
class ClientReport;

namespace BattleTemplates {

// Stands in for a battle entry until the game manager exists: loads the settings asset, builds the
// animation and settings records and converts every template of the data folder into a template entity
// of the world; the records and maps stay until Release (the template entities stay in the world).
// Fills the report's "battle templates" section with the template entities made per kind and the
// animated role templates; false, with the failure reported, when the settings asset is missing.
bool Run(Ecs::World& world, ClientReport& report);
// Frees the records and maps of Run.
void Release();

}  // namespace BattleTemplates
