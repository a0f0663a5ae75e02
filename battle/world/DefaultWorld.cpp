#include "battle/world/DefaultWorld.h"

#include "battle/world/ComponentCatalogue.h"

std::unique_ptr<Ecs::World> DefaultWorld::Create(std::unique_ptr<Ecs::JobExecutor> executor) {
    RegisterBattleComponents();
    auto world = std::make_unique<Ecs::World>(kName, std::move(executor));
    CreateSystems(*world, DefaultWorldSystems{});
    world->SortSystems();
    return world;
}
