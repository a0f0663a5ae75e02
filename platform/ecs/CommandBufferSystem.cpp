#include "platform/ecs/CommandBufferSystem.h"

#include <utility>

namespace Ecs {

void CommandBufferSystem::OnCreate() {
    m_queue.emplace(GetEntityManager());
}

CommandBuffer CommandBufferSystem::CreateCommandBuffer() {
    return m_queue->CreateCommandBuffer();
}

PlaybackReport CommandBufferSystem::Playback() {
    for (const JobHandle& producer : std::exchange(m_producers, {}))
        producer.Complete();
    return m_queue->Playback();
}

}  // namespace Ecs
