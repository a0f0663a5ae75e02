#include "platform/ecs/CommandBufferSystem.h"

#include "platform/ecs/Jobs.h"

namespace Ecs {

void CommandBufferSystem::OnCreate() {
    m_queue.emplace(GetEntityManager());
}

CommandBuffer CommandBufferSystem::CreateCommandBuffer() {
    return m_queue->CreateCommandBuffer();
}

PlaybackReport CommandBufferSystem::Playback() {
    for (const JobHandle& producer : m_producers)
        producer.Complete();
    // Cleared, not replaced: the list keeps its memory for the next frame's producers.
    m_producers.clear();
    return m_queue->Playback(&GetJobs().Executor());
}

}  // namespace Ecs
