#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "startup/ClientCertificate.h"

namespace NsHttpClient {

class WebResponse;

// How an asynchronous step ended: empty for success, else the platform's reason.
struct WebResult {
    std::string error;
    // The server's certificate chain or host name failed verification.
    bool certificateRejected = false;

    bool Failed() const { return !error.empty(); }
};

// The platform request under HttpClient: one libcurl transfer run by the I/O thread. Configured on
// the creating thread, then begun; every completion callback runs on the I/O thread. TLS always
// verifies the server's chain and host name; the one setting is the CA file.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using RequestStreamCallback = std::function<void(WebRequest&)>;
    using ResponseCallback = std::function<void(const std::shared_ptr<WebResponse>&, const WebResult&)>;
    using ReadCallback = std::function<void(int64_t, const WebResult&)>;

    // Raises NotSupportedException for a scheme other than http and https, FormatException for text
    // that is no URL.
    static std::shared_ptr<WebRequest> Create(const std::string& url);

    explicit WebRequest(const std::string& url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Process-wide settings, read by every request when it begins. An empty CA file means the
    // system's store.
    static void SetCaFile(std::string path);
    static std::string CaFile();
    static void SetDefaultConnectionLimit(int limit);
    static int DefaultConnectionLimit();
    static void SetDefaultExpect100Continue(bool expect);
    static bool DefaultExpect100Continue();

    // Before the request begins.
    void SetAllowAutoRedirect(bool allow);
    void SetKeepAlive(bool keepAlive);
    void AddClientCertificate(const ClientCertificate& certificate);
    void SetConnectionLimit(int limit);
    void SetExpect100Continue(bool expect);
    void SetTimeout(int milliseconds);
    void SetReadWriteTimeout(int milliseconds);
    void SetDirectConnection();
    void AddRange(int64_t from);
    void SetMethod(const std::string& method);
    void SetContentType(const std::string& type);
    void SetContentLength(int64_t length);
    const std::string& Url() const { return m_url; }

    // The callback gets the request, whose body it then writes with WriteRequestStream.
    void BeginGetRequestStream(RequestStreamCallback callback);
    // I/O thread, inside the request-stream callback; false once the request was aborted.
    bool WriteRequestStream(std::span<const uint8_t> body);
    // The callback gets the answer once its status line and headers are in, or the failure.
    void BeginGetResponse(ResponseCallback callback);
    // Ends the request. From another thread it waits until no callback of the request runs.
    void Abort();

    // For the answer and its body stream.
    int StatusCode() const { return m_statusCode; }
    int64_t ContentLength() const { return m_contentLength; }
    // The first byte of the range the answer carries, -1 when it names none.
    int64_t ContentRangeStart() const { return m_contentRangeStart; }
    // I/O thread: one read at a time; the callback gets the byte count, 0 at the end of the body.
    void BeginRead(std::span<uint8_t> buffer, ReadCallback callback);
    void SetStreamReadTimeout(int milliseconds);
    // Any thread, without waiting: ends the transfer on the I/O thread's next turn.
    void Close();

    // For the I/O thread's loop.
    CURL* Handle() const { return m_handle; }
    void OnDone(CURLcode result);
    void CheckReadTimeout();

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    void Begin();
    void AbortNow();
    void Respond(const WebResult& result);
    void Pump();
    WebResult ResultOf(CURLcode result) const;

    CURL* m_handle;
    std::string m_url;
    curl_slist* m_headers = nullptr;
    std::vector<ClientCertificate> m_certificates;
    std::string m_method = "GET";
    std::string m_contentType;
    int64_t m_contentLengthSent = -1;
    int m_connectionLimit;
    bool m_expect100Continue;
    bool m_keepAlive = true;
    bool m_followRedirects = false;
    char m_errorText[CURL_ERROR_SIZE] = {};

    // I/O thread from here on.
    std::atomic<bool> m_closed{false};
    RequestStreamCallback m_onRequestStream;
    ResponseCallback m_onResponse;
    bool m_responded = false;
    bool m_sawLocation = false;
    int m_statusCode = 0;
    int64_t m_contentLength = -1;
    int64_t m_contentRangeStart = -1;
    // Body bytes received but not yet read; the consumed front is skipped, not erased.
    std::string m_pending;
    size_t m_pendingPos = 0;
    bool m_ended = false;
    WebResult m_endResult;
    std::span<uint8_t> m_readBuffer;
    ReadCallback m_onRead;
    bool m_pumping = false;
    int m_streamReadTimeout = 0;
    std::chrono::steady_clock::time_point m_readSince;
};

}  // namespace NsHttpClient
