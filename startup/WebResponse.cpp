/*
 * Passes calls straight to the WebRequest that an answer and its streams share; neither class
 * holds state beyond that pointer. The shared ownership lets a stream outlive the WebResponse that
 * made it, and Close on either one closes the same request.
 */
#include "startup/WebResponse.h"

#include <utility>

namespace NsHttpClient {

WebResponse::WebResponse(std::shared_ptr<WebRequest> request) : m_request(std::move(request)) {}

int WebResponse::StatusCode() const {
    return m_request->StatusCode();
}

int64_t WebResponse::ContentLength() const {
    return m_request->ContentLength();
}

int64_t WebResponse::ContentRangeStart() const {
    return m_request->ContentRangeStart();
}

// A new object per call, but over the same request, so two streams are not independent readers.
std::shared_ptr<WebResponseStream> WebResponse::GetResponseStream() const {
    return std::make_shared<WebResponseStream>(m_request);
}

void WebResponse::Close() {
    m_request->Close();
}

WebResponseStream::WebResponseStream(std::shared_ptr<WebRequest> request) : m_request(std::move(request)) {}

void WebResponseStream::SetReadTimeout(int milliseconds) {
    m_request->SetStreamReadTimeout(milliseconds);
}

void WebResponseStream::BeginRead(std::span<uint8_t> buffer, WebRequest::ReadCallback callback) {
    m_request->BeginRead(buffer, std::move(callback));
}

void WebResponseStream::Close() {
    m_request->Close();
}

}  // namespace NsHttpClient
