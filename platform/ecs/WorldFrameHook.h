#pragma once

#include "platform/ecs/World.h"
#include "platform/engine/Application.h"

namespace Ecs {

// Runs a world's simulation and presentation phases as two frame phases of the engine, with the
// engine's scaled frame time, for as long as the hook lives.
class WorldFrameHook {
public:
    WorldFrameHook(Engine::Application& application, World& world);
    ~WorldFrameHook();
    WorldFrameHook(const WorldFrameHook&) = delete;
    WorldFrameHook& operator=(const WorldFrameHook&) = delete;

private:
    Engine::Application& m_application;
    int m_simulation;
    int m_presentation;
};

}  // namespace Ecs
