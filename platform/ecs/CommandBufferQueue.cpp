#include "platform/ecs/CommandBufferQueue.h"

#include <utility>

namespace Ecs {

CommandBuffer CommandBufferQueue::CreateCommandBuffer() {
    m_pending.push_back(CommandBuffer::Create());
    return m_pending.back();
}

PlaybackReport CommandBufferQueue::Playback() {
    PlaybackReport report;
    // Taken first: the list is free again for buffers created after this point.
    std::vector<CommandBuffer> buffers = std::exchange(m_pending, {});
    for (CommandBuffer& buffer : buffers) {
        buffer.Playback(m_entities, report);
        buffer.Dispose();
    }
    return report;
}

}  // namespace Ecs
