#include "platform/ecs/CommandBufferSystem.h"

#include <utility>

#include "platform/ecs/Jobs.h"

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
    return m_queue->Playback(&GetJobs().Executor());
}

}  // namespace Ecs
