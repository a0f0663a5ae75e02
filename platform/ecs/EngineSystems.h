#pragma once

#include "platform/ecs/SystemGroup.h"

// The engine's own phases and anchors, made by every world; game declarations may name them.
namespace Ecs {

class BeginSimulationCommandBufferSystem;
class EndSimulationCommandBufferSystem;

// The first phase of a frame.
class SimulationGroup final : public SystemGroup {};

// The second phase: the engine's rendering, then the game's run-last groups.
class PresentationGroup final : public SystemGroup {};

// The engine's fixed-step work; nothing of the game's runs in it.
class FixedStepGroup final : public SystemGroup {
public:
    static Placement Place() {
        return Placement::In<SimulationGroup>().First().After<BeginSimulationCommandBufferSystem>();
    }
};

// The engine's late-simulation work.
class LateSimulationGroup final : public SystemGroup {
public:
    static Placement Place() { return Placement::In<SimulationGroup>().Last(); }
};

// Where the engine renders: unbanded, so before every run-last group of the presentation phase.
class EngineRenderingSystem final : public System {
public:
    static Placement Place() { return Placement::In<PresentationGroup>(); }
};

}  // namespace Ecs
