#include "startup/HttpClientPicResponse.h"

namespace NsHttpClient {

HttpClientPicResponse::HttpClientPicResponse(int width, int height, bool isCanRead, int bufSize)
    : HttpClientResponse(bufSize), m_Width(width), m_Height(height), m_CanRead(isCanRead) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, width, height, isCanRead, bufSize);
    }
}

HttpClientPicResponse::Bytes HttpClientPicResponse::PicBuf() const {
    if (hotfix_get_PicBuf) {
        return hotfix_get_PicBuf.Invoke<Bytes>(this);
    }
    std::lock_guard lock(m_Lock);
    return m_PicBuf;
}

void HttpClientPicResponse::DoClose() {
    HttpClientResponse::DoClose();
    std::lock_guard lock(m_Lock);
    m_Stream = {};
}

void HttpClientPicResponse::End() {
    std::lock_guard lock(m_Lock);
    if (m_Stream.empty()) {
        m_PicBuf.reset();
    } else {
        m_PicBuf = m_Stream;
    }
}

void HttpClientPicResponse::Flush(int n) {
    const std::span<const uint8_t> chunk = Chunk(n);
    std::lock_guard lock(m_Lock);
    m_Stream.insert(m_Stream.end(), chunk.begin(), chunk.end());
}

}  // namespace NsHttpClient
