/*
 * Gathers the body's bytes chunk by chunk and turns them into a string only when the answer ends.
 * One lock covers both, so a reader on another thread is not handed a half-received body.
 */
#include "startup/HttpClientStrResponse.h"

namespace NsHttpClient {

HttpClientStrResponse::HttpClientStrResponse(int bufSize) : HttpClientResponse(bufSize) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, bufSize);
    }
}

std::string HttpClientStrResponse::Txt() const {
    if (hotfix_get_Txt) {
        return hotfix_get_Txt.Invoke<std::string>(this);
    }
    std::lock_guard lock(m_TxtLock);
    return m_Txt;
}

void HttpClientStrResponse::DoClose() {
    HttpClientResponse::DoClose();
    std::lock_guard lock(m_TxtLock);
    m_Stream.reset();
}

void HttpClientStrResponse::End() {
    std::lock_guard lock(m_TxtLock);
    // With no chunk flushed there is no buffer, and the text becomes empty.
    m_Txt = m_Stream ? std::string(m_Stream->begin(), m_Stream->end()) : std::string();
}

void HttpClientStrResponse::Flush(int n) {
    const std::span<const uint8_t> chunk = Chunk(n);
    std::lock_guard lock(m_TxtLock);
    if (!m_Stream) {
        m_Stream.emplace();
    }
    m_Stream->insert(m_Stream->end(), chunk.begin(), chunk.end());
}

}  // namespace NsHttpClient
