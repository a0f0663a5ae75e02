/*
 * Ties a world to the engine's frame by adding its simulation phase before its presentation phase.
 */
#include "platform/ecs/WorldFrameHook.h"

namespace Ecs {

// Both callbacks capture references, so the application and world must outlive this hook.
WorldFrameHook::WorldFrameHook(Engine::Application& application, World& world)
    : m_application(application),
      m_simulation(application.AddFramePhase(
          [&application, &world] { world.UpdateSimulation(application.GetTime().DeltaTime()); })),
      m_presentation(application.AddFramePhase([&world] { world.UpdatePresentation(); })) {}

WorldFrameHook::~WorldFrameHook() {
    m_application.RemoveFramePhase(m_presentation);
    m_application.RemoveFramePhase(m_simulation);
}

}  // namespace Ecs
