#include "battle/world/DefaultWorld.h"

std::unique_ptr<Ecs::World> DefaultWorld::Create(std::unique_ptr<Ecs::JobExecutor> executor) {
    auto world = std::make_unique<Ecs::World>(kName, std::move(executor));
    CreateSystems(*world, DefaultWorldSystems{});
    world->SortSystems();
    return world;
}
