#pragma once

#include <memory>

#include "platform/ecs/World.h"

template <class... Ts>
struct SystemList {};

// The battle's world.
class DefaultWorld {
public:
    static constexpr const char* kName = "Default World";

    // The world with the listed groups and systems created in the list's order, then placed. The
    // order decides ties between systems without ordering constraints.
    template <class... Ts>
    static std::unique_ptr<Ecs::World> Create(
        SystemList<Ts...>,
        std::unique_ptr<Ecs::JobExecutor> executor = std::make_unique<Ecs::InlineExecutor>()) {
        auto world = Open(std::move(executor));
        (world->CreateSystem<Ts>(), ...);
        world->SortSystems();
        return world;
    }

    // The world with its component catalogue registered and no battle system yet.
    static std::unique_ptr<Ecs::World> Open(std::unique_ptr<Ecs::JobExecutor> executor);
};
