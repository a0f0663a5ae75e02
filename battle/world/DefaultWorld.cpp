/*
 * Registers the battle components before creating the named world, which takes ownership of the
 * executor.
 */
#include "battle/world/DefaultWorld.h"

#include "battle/world/ComponentCatalogue.h"

std::unique_ptr<Ecs::World> DefaultWorld::Open(std::unique_ptr<Ecs::JobExecutor> executor) {
    RegisterBattleComponents();
    return std::make_unique<Ecs::World>(kName, std::move(executor));
}
