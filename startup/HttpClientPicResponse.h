#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "startup/HttpClientResponse.h"

namespace NsHttpClient {

// Keeps the body as the bytes of an image of the given size; nothing here decodes them.
class HttpClientPicResponse : public HttpClientResponse {
public:
    using Bytes = std::optional<std::vector<uint8_t>>;

    HttpClientPicResponse(int width, int height, bool isCanRead, int bufSize);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool CanRead() const { return m_CanRead; }
    // None until a body of at least one byte has ended.
    Bytes PicBuf() const;

protected:
    void DoClose() override;
    void End() override;
    void Flush(int n) override;

private:
    TAVRIX_HOOKABLE(HttpClientPicResponse, "NsHttpClient.HttpClientPicResponse", HttpClientResponse);
    TAVRIX_HOTFIX_CTOR(int, int, bool, int);
    TAVRIX_HOTFIX_GET(PicBuf);

    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Stream;
    Bytes m_PicBuf;
    bool m_CanRead;
    mutable std::mutex m_Lock;
};

}  // namespace NsHttpClient
