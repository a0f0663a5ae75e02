/*
 * A buffer's handle moves from pending to playing at playback, then to spare if Reuse accepts it,
 * from where CreateCommandBuffer takes the last one first.
 */
#include "platform/ecs/CommandBufferQueue.h"

#include <cassert>
#include <utility>

namespace Ecs {

CommandBuffer CommandBufferQueue::CreateCommandBuffer() {
    if (m_spare.empty()) {
        m_pending.push_back(CommandBuffer::Create());
    } else {
        m_pending.push_back(std::move(m_spare.back()));
        m_spare.pop_back();
    }
    // The caller's copy shares the recording, so holding it through playback keeps the buffer from
    // being reused.
    return m_pending.back();
}

PlaybackReport CommandBufferQueue::Playback(JobExecutor* executor) {
    assert(m_playing.empty() && "a playback inside a playback");
    PlaybackReport report;
    // Taken first: the list is free again for buffers created after this point.
    std::swap(m_playing, m_pending);
    for (CommandBuffer& buffer : m_playing) {
        buffer.Playback(m_entities, report, executor);
        if (buffer.Reuse())
            m_spare.push_back(std::move(buffer));
        else
            buffer.Dispose();
    }
    m_playing.clear();
    return report;
}

}  // namespace Ecs
