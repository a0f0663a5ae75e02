#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "startup/WebRequest.h"

namespace NsHttpClient {

class WebResponseStream;

// The platform's answer to a WebRequest: its status and announced length, and its body stream.
// Closing the answer or its stream ends the transfer.
class WebResponse {
public:
    explicit WebResponse(std::shared_ptr<WebRequest> request);

    int StatusCode() const;
    // -1 when the answer announces no length.
    int64_t ContentLength() const;
    // The first byte of the range a 206 carries, -1 when it names none.
    int64_t ContentRangeStart() const;
    std::shared_ptr<WebResponseStream> GetResponseStream() const;
    void Close();

private:
    std::shared_ptr<WebRequest> m_request;
};

// The body of an answer, read one chunk at a time on the I/O thread.
class WebResponseStream {
public:
    explicit WebResponseStream(std::shared_ptr<WebRequest> request);

    bool CanTimeout() const { return true; }
    void SetReadTimeout(int milliseconds);
    void BeginRead(std::span<uint8_t> buffer, WebRequest::ReadCallback callback);
    void Close();

private:
    std::shared_ptr<WebRequest> m_request;
};

}  // namespace NsHttpClient
