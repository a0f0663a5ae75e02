#pragma once

#include <vector>

#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/JobExecutor.h"

namespace Ecs {

// The buffers of one playback point. A command buffer system completes its producers' jobs, then calls
// Playback, which plays every buffer created since the previous playback in creation order and
// disposes of them. A played buffer that no one else holds is kept, with its memory, for a later
// CreateCommandBuffer, so a steady frame allocates nothing for its buffers.
class CommandBufferQueue {
public:
    explicit CommandBufferQueue(EntityManager entities) : m_entities(std::move(entities)) {}

    CommandBuffer CreateCommandBuffer();
    // Given an executor, each buffer's value writes spread over its workers.
    PlaybackReport Playback(JobExecutor* executor = nullptr);
    int PendingBufferCount() const { return int(m_pending.size()); }

private:
    EntityManager m_entities;
    std::vector<CommandBuffer> m_pending;
    // The buffers of the running playback, and the played ones kept for reuse.
    std::vector<CommandBuffer> m_playing;
    std::vector<CommandBuffer> m_spare;
};

}  // namespace Ecs
