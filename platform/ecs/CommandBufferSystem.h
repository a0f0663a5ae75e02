#pragma once

#include <optional>
#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/CommandBufferQueue.h"
#include "platform/ecs/SystemGroup.h"

namespace Ecs {

// A playback point. Each update completes the registered producer jobs, then plays back, in creation
// order, every buffer created from this system since its previous update.
class CommandBufferSystem : public System {
public:
    CommandBuffer CreateCommandBuffer();
    // A job that records into buffers of this system; it completes before the next playback.
    void AddProducer(JobHandle job) { m_producers.push_back(job); }
    // Plays back now; the frame calls it, and battle exit and reset call it on their own.
    PlaybackReport Playback();

protected:
    void OnCreate() override;
    void OnUpdate() override { Playback(); }

private:
    std::optional<CommandBufferQueue> m_queue;
    std::vector<JobHandle> m_producers;
};

class SimulationGroup;
class LateSimulationGroup;

// Plays back at the start of the simulation phase what was recorded since the previous frame.
class BeginSimulationCommandBufferSystem final : public CommandBufferSystem {
public:
    static Placement Place() { return Placement::In<SimulationGroup>().First(); }
};

// Plays back at the end of the simulation phase.
class EndSimulationCommandBufferSystem final : public CommandBufferSystem {
public:
    static Placement Place() { return Placement::In<SimulationGroup>().Last().After<LateSimulationGroup>(); }
};

}  // namespace Ecs
