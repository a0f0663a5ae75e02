#include "startup/WebRequest.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/runtime/Errors.h"
#include "startup/WebRequestThread.h"
#include "startup/WebResponse.h"

namespace NsHttpClient {

namespace {

std::mutex s_settingsLock;
std::string s_caFile;
std::atomic<int> s_defaultConnectionLimit{2};
std::atomic<bool> s_defaultExpect100Continue{true};

constexpr long cMaxRedirects = 50;

bool IsEndOfHeaders(std::string_view line) {
    return line == "\r\n" || line == "\n";
}

bool IsLocationHeader(std::string_view line) {
    constexpr std::string_view name = "location:";
    return line.size() >= name.size() &&
           std::equal(name.begin(), name.end(), line.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The first byte of "Content-Range: bytes S-E/T", or -1 when the answer names none.
int64_t RangeStartOf(CURL* handle) {
    curl_header* header = nullptr;
    if (curl_easy_header(handle, "Content-Range", 0, CURLH_HEADER, -1, &header) != CURLHE_OK) {
        return -1;
    }
    std::string_view value(header->value);
    constexpr std::string_view unit = "bytes ";
    if (!value.starts_with(unit)) {
        return -1;
    }
    value.remove_prefix(unit.size());
    int64_t start = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), start);
    return error == std::errc() && end != value.data() + value.size() && *end == '-' ? start : -1;
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Create(const std::string& url) {
    CURLU* parsed = curl_url();
    const CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    std::string scheme;
    if (code == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
            scheme = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(parsed);
    if (code != CURLUE_OK && code != CURLUE_UNSUPPORTED_SCHEME) {
        throw Runtime::FormatException("Invalid URI: " + url);
    }
    if (scheme != "http" && scheme != "https") {
        throw Runtime::NotSupportedException("The URI prefix is not recognized.");
    }
    return std::make_shared<WebRequest>(url);
}

WebRequest::WebRequest(const std::string& url)
    : m_handle(curl_easy_init()),
      m_url(url),
      m_connectionLimit(DefaultConnectionLimit()),
      m_expect100Continue(DefaultExpect100Continue()) {
    // The thread is made first, so it outlives every request.
    WebRequestThread::Instance();
    curl_easy_setopt(m_handle, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(m_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(m_handle, CURLOPT_PRIVATE, this);
    curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &WebRequest::OnWrite);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
}

WebRequest::~WebRequest() {
    curl_easy_cleanup(m_handle);
    curl_slist_free_all(m_headers);
}

void WebRequest::SetCaFile(std::string path) {
    std::lock_guard lock(s_settingsLock);
    s_caFile = std::move(path);
}

std::string WebRequest::CaFile() {
    std::lock_guard lock(s_settingsLock);
    return s_caFile;
}

void WebRequest::SetDefaultConnectionLimit(int limit) {
    s_defaultConnectionLimit = limit;
}

int WebRequest::DefaultConnectionLimit() {
    return s_defaultConnectionLimit;
}

void WebRequest::SetDefaultExpect100Continue(bool expect) {
    s_defaultExpect100Continue = expect;
}

bool WebRequest::DefaultExpect100Continue() {
    return s_defaultExpect100Continue;
}

void WebRequest::SetAllowAutoRedirect(bool allow) {
    m_followRedirects = allow;
    curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, allow ? 1L : 0L);
    curl_easy_setopt(m_handle, CURLOPT_MAXREDIRS, cMaxRedirects);
}

void WebRequest::SetKeepAlive(bool keepAlive) {
    m_keepAlive = keepAlive;
}

void WebRequest::AddClientCertificate(const ClientCertificate& certificate) {
    m_certificates.push_back(certificate);
}

void WebRequest::SetConnectionLimit(int limit) {
    m_connectionLimit = limit;
}

void WebRequest::SetExpect100Continue(bool expect) {
    m_expect100Continue = expect;
}

void WebRequest::SetTimeout(int milliseconds) {
    curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(milliseconds, 1)));
}

void WebRequest::SetReadWriteTimeout(int milliseconds) {
    // A transfer slower than one byte per second for that long is stalled.
    curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max((milliseconds + 999) / 1000, 1)));
}

void WebRequest::SetDirectConnection() {
    // An empty proxy also keeps the proxy variables of the environment out.
    curl_easy_setopt(m_handle, CURLOPT_PROXY, "");
}

void WebRequest::AddRange(int64_t from) {
    const std::string range = std::to_string(from) + "-";
    curl_easy_setopt(m_handle, CURLOPT_RANGE, range.c_str());
}

void WebRequest::SetMethod(const std::string& method) {
    m_method = method;
}

void WebRequest::SetContentType(const std::string& type) {
    m_contentType = type;
}

void WebRequest::SetContentLength(int64_t length) {
    m_contentLengthSent = length;
}

void WebRequest::BeginGetRequestStream(RequestStreamCallback callback) {
    m_onRequestStream = std::move(callback);
    WebRequestThread::Instance().Post([self = shared_from_this()] {
        if (self->m_closed) {
            self->m_onRequestStream = nullptr;
            return;
        }
        const RequestStreamCallback callback = std::move(self->m_onRequestStream);
        callback(*self);
    });
}

bool WebRequest::WriteRequestStream(std::span<const uint8_t> body) {
    if (m_closed) {
        return false;
    }
    curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(m_handle, CURLOPT_COPYPOSTFIELDS,
                     body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
    return true;
}

void WebRequest::BeginGetResponse(ResponseCallback callback) {
    m_onResponse = std::move(callback);
    WebRequestThread::Instance().Post([self = shared_from_this()] { self->Begin(); });
}

void WebRequest::Begin() {
    if (m_closed) {
        m_onResponse = nullptr;
        return;
    }
    if (m_method == "POST") {
        curl_easy_setopt(m_handle, CURLOPT_POST, 1L);
        if (m_contentLengthSent >= 0) {
            curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(m_contentLengthSent));
        }
    } else {
        curl_easy_setopt(m_handle, CURLOPT_HTTPGET, 1L);
    }
    if (!m_contentType.empty()) {
        m_headers = curl_slist_append(m_headers, ("Content-Type: " + m_contentType).c_str());
    }
    if (!m_expect100Continue) {
        m_headers = curl_slist_append(m_headers, "Expect:");
    }
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(m_handle, CURLOPT_FORBID_REUSE, m_keepAlive ? 0L : 1L);
    // libcurl presents one certificate; the first one given is it.
    if (!m_certificates.empty()) {
        curl_easy_setopt(m_handle, CURLOPT_SSLCERT, m_certificates.front().certificateFile.c_str());
        curl_easy_setopt(m_handle, CURLOPT_SSLCERTTYPE, "PEM");
        curl_easy_setopt(m_handle, CURLOPT_SSLKEY, m_certificates.front().keyFile.c_str());
    }
    const std::string caFile = CaFile();
    if (!caFile.empty()) {
        curl_easy_setopt(m_handle, CURLOPT_CAINFO, caFile.c_str());
    }
    WebRequestThread::Instance().Add(shared_from_this(), m_connectionLimit);
}

void WebRequest::Abort() {
    WebRequestThread& thread = WebRequestThread::Instance();
    m_closed = true;
    if (thread.IsCurrent()) {
        thread.Post([self = shared_from_this()] { self->AbortNow(); });
    } else {
        thread.Run([this] { AbortNow(); });
    }
}

void WebRequest::Close() {
    m_closed = true;
    WebRequestThread::Instance().Post([self = shared_from_this()] { self->AbortNow(); });
}

void WebRequest::AbortNow() {
    WebRequestThread::Instance().Remove(*this);
    m_onRequestStream = nullptr;
    m_onResponse = nullptr;
    m_onRead = nullptr;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const size_t length = size * count;
    if (request.m_closed) {
        return 0;
    }
    const std::string_view line(data, length);
    if (!IsEndOfHeaders(line)) {
        request.m_sawLocation = request.m_sawLocation || IsLocationHeader(line);
        return length;
    }
    long status = 0;
    curl_easy_getinfo(request.m_handle, CURLINFO_RESPONSE_CODE, &status);
    const bool followed =
        request.m_followRedirects && request.m_sawLocation && IsRedirect(static_cast<int>(status));
    request.m_sawLocation = false;
    // Interim answers and the redirects that libcurl follows are not the answer.
    if (status < 200 || followed) {
        return length;
    }
    curl_off_t contentLength = -1;
    curl_easy_getinfo(request.m_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
    request.m_statusCode = static_cast<int>(status);
    request.m_contentLength = contentLength;
    request.m_contentRangeStart = RangeStartOf(request.m_handle);
    request.Respond({});
    return request.m_closed ? 0 : length;
}

size_t WebRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto& request = *static_cast<WebRequest*>(self);
    const size_t length = size * count;
    if (request.m_closed) {
        return 0;
    }
    if (request.m_pendingPos == request.m_pending.size()) {
        request.m_pending.clear();
        request.m_pendingPos = 0;
    }
    request.m_pending.append(data, length);
    request.Pump();
    return request.m_closed ? 0 : length;
}

void WebRequest::Respond(const WebResult& result) {
    if (m_responded) {
        return;
    }
    m_responded = true;
    const ResponseCallback callback = std::move(m_onResponse);
    if (!callback) {
        return;
    }
    if (result.Failed()) {
        callback(nullptr, result);
    } else {
        callback(std::make_shared<WebResponse>(shared_from_this()), result);
    }
}

void WebRequest::OnDone(CURLcode result) {
    if (m_closed) {
        AbortNow();
        return;
    }
    m_ended = true;
    m_endResult = ResultOf(result);
    Respond(m_endResult);
    Pump();
}

WebResult WebRequest::ResultOf(CURLcode result) const {
    if (result == CURLE_OK) {
        return {};
    }
    const std::string reason = m_errorText[0] != '\0' ? m_errorText : curl_easy_strerror(result);
    return {reason, result == CURLE_PEER_FAILED_VERIFICATION};
}

void WebRequest::BeginRead(std::span<uint8_t> buffer, ReadCallback callback) {
    assert(WebRequestThread::Instance().IsCurrent() && !m_onRead);
    m_readBuffer = buffer;
    m_onRead = std::move(callback);
    m_readSince = std::chrono::steady_clock::now();
    Pump();
}

void WebRequest::SetStreamReadTimeout(int milliseconds) {
    m_streamReadTimeout = milliseconds;
}

void WebRequest::Pump() {
    // A read begun from a read callback is served by the loop below.
    if (m_pumping) {
        return;
    }
    m_pumping = true;
    while (m_onRead && !m_closed && (m_pendingPos < m_pending.size() || m_ended)) {
        const ReadCallback callback = std::move(m_onRead);
        m_onRead = nullptr;
        if (m_pendingPos < m_pending.size()) {
            const size_t n = std::min(m_readBuffer.size(), m_pending.size() - m_pendingPos);
            std::memcpy(m_readBuffer.data(), m_pending.data() + m_pendingPos, n);
            m_pendingPos += n;
            m_readSince = std::chrono::steady_clock::now();
            callback(static_cast<int64_t>(n), {});
        } else {
            callback(m_endResult.Failed() ? -1 : 0, m_endResult);
        }
    }
    m_pumping = false;
}

void WebRequest::CheckReadTimeout() {
    if (!m_onRead || m_ended || m_streamReadTimeout <= 0 ||
        std::chrono::steady_clock::now() - m_readSince < std::chrono::milliseconds(m_streamReadTimeout)) {
        return;
    }
    WebRequestThread::Instance().Remove(*this);
    m_ended = true;
    m_endResult = {"The operation has timed out.", false};
    Pump();
}

}  // namespace NsHttpClient
