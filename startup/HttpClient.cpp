#include "startup/HttpClient.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/Timer.h"
#include "foundation/TimerMgr.h"
#include "platform/engine/Log.h"
#include "startup/HttpClientFileStream.h"
#include "startup/WebResponse.h"

namespace NsHttpClient {

namespace {

// A count-down step per tick, whatever the frame time.
constexpr float cTickTime = 0.033f;
constexpr float cDefaultTimeOut = 5;

bool RunOut(float remaining) {
    return remaining <= std::numeric_limits<float>::denorm_min();
}

// A count-down ticks on every unscaled tick of the timer manager.
std::shared_ptr<ITimer> StartCountDown(const OnTimerEvent& tick) {
    std::shared_ptr<ITimer> timer = TimerMgr::Instance().CreateTimer(0, true, true);
    timer->AddListener(tick);
    return timer;
}

void StopCountDown(std::shared_ptr<ITimer>& timer) {
    if (const std::shared_ptr<ITimer> stopped = std::exchange(timer, nullptr)) {
        stopped->Dispose();
    }
}

}  // namespace

HttpClient::HttpClient() {
    if (hotfix_ctor_0) {
        hotfix_ctor_0.Invoke<void>(this);
    }
}

HttpClient::HttpClient(const std::string& url, const std::shared_ptr<IHttpClientListener>& listener,
                       float connectTimeOut, float readTimeOut, HttpClientType clientType,
                       const std::string& postStr, bool isKeepAlive, const Certificates& certs) {
    Init(url, listener, 0, connectTimeOut, readTimeOut, clientType, GeneratorPostBuf(clientType, postStr),
         isKeepAlive, certs);
    if (hotfix_ctor_2) {
        hotfix_ctor_2.Invoke<void>(this, url, listener, connectTimeOut, readTimeOut, clientType, postStr,
                                   isKeepAlive, certs);
    }
}

HttpClient::HttpClient(const std::string& url, const std::shared_ptr<IHttpClientListener>& listener,
                       int64_t filePos, float connectTimeOut, float readTimeOut) {
    Init(url, listener, filePos, connectTimeOut, readTimeOut, HttpClientType::httpGet, std::nullopt, true,
         std::nullopt);
    if (hotfix_ctor_1) {
        hotfix_ctor_1.Invoke<void>(this, url, listener, filePos, connectTimeOut, readTimeOut);
    }
}

HttpClient::~HttpClient() {
    Finalize();
}

HttpClient::Bytes HttpClient::GeneratorPostBuf(HttpClientType clientType, const std::string& postStr) {
    if (hotfix_GeneratorPostBuf) {
        return hotfix_GeneratorPostBuf.Invoke<Bytes>(clientType, postStr);
    }
    if (clientType != HttpClientType::httpPost || postStr.empty()) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(postStr.begin(), postStr.end());
}

void HttpClient::Init(const std::string& url, const std::shared_ptr<IHttpClientListener>& listener,
                      int64_t filePos, float connectTimeOut, float readTimeOut, HttpClientType clientType,
                      const Bytes& postBuf, bool isKeepAlive, const Certificates& certs) {
    if (hotfix_Init) {
        return hotfix_Init.Invoke<void>(this, url, listener, filePos, connectTimeOut, readTimeOut, clientType,
                                        postBuf, isKeepAlive, certs);
    }
    m_Url = url;
    m_Listener = listener;
    m_FilePos = filePos;
    m_TimeOut = connectTimeOut;
    m_ReadTimeOut = readTimeOut;
    m_ClientType = clientType;
    m_PostBuf = postBuf;
    m_IsKeppAlive = isKeepAlive;
    m_Certs = certs;
    ResetConnectTimeOut();
    ResetReadTimeOut();
    CheckServicePoint();
    Start();
}

std::string HttpClient::Url() const {
    if (hotfix_get_Url) {
        return hotfix_get_Url.Invoke<std::string>(this);
    }
    return m_Url;
}

float HttpClient::Timeout() const {
    if (hotfix_get_Timeout) {
        return hotfix_get_Timeout.Invoke<float>(this);
    }
    return m_TimeOut;
}

float HttpClient::ReadTimeout() const {
    if (hotfix_get_ReadTimeout) {
        return hotfix_get_ReadTimeout.Invoke<float>(this);
    }
    return m_ReadTimeOut;
}

std::shared_ptr<IHttpClientListener> HttpClient::Listener() const {
    if (hotfix_get_Listener) {
        return hotfix_get_Listener.Invoke<std::shared_ptr<IHttpClientListener>>(this);
    }
    return m_Listener;
}

std::shared_ptr<HttpClient::ListNode> HttpClient::LinkNode() {
    if (hotfix_get_LinkNode) {
        return hotfix_get_LinkNode.Invoke<std::shared_ptr<ListNode>>(this);
    }
    if (!m_LinkNode) {
        m_LinkNode = std::make_shared<ListNode>();
    }
    return m_LinkNode;
}

Runtime::Value HttpClient::UserData() const {
    if (hotfix_get_UserData) {
        return hotfix_get_UserData.Invoke<Runtime::Value>(this);
    }
    return m_UserData;
}

void HttpClient::SetUserData(Runtime::Value value) {
    if (hotfix_set_UserData) {
        return hotfix_set_UserData.Invoke<void>(this, value);
    }
    m_UserData = std::move(value);
}

bool HttpClient::IsUsedPool() const {
    if (hotfix_get_IsUsedPool) {
        return hotfix_get_IsUsedPool.Invoke<bool>(this);
    }
    return m_IsUsedPool;
}

void HttpClient::SetIsUsedPool(bool value) {
    if (hotfix_set_IsUsedPool) {
        return hotfix_set_IsUsedPool.Invoke<void>(this, value);
    }
    m_IsUsedPool = value;
}

void HttpClient::Close() {
    if (hotfix_Close) {
        return hotfix_Close.Invoke<void>(this);
    }
    StopTimeOutTime();
    StopReadTimeOutTime();
    // Aborted first: once the abort returns no I/O callback of the request runs, so the listener's
    // close is the last thing it hears.
    if (const std::shared_ptr<WebRequest> req = std::exchange(m_Req, nullptr)) {
        req->Abort();
    }
    if (m_Listener) {
        m_Listener->OnClose();
    }
}

void HttpClient::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    Close();
    m_Certs.reset();
    m_ClientType = HttpClientType::httpGet;
    m_Listener = nullptr;
    m_FilePos = 0;
    m_PostBuf.reset();
    m_IsKeppAlive = false;
    m_TimeOut = cDefaultTimeOut;
    m_ReadTimeOut = cDefaultTimeOut;
    m_Url.clear();
    ResetConnectTimeOut();
    ResetReadTimeOut();
}

void HttpClient::Dispose() {
    if (hotfix_Dispose_0) {
        return hotfix_Dispose_0.Invoke<void>(this);
    }
    if (m_IsUsedPool) {
        Clear();
        return;
    }
    DisposeObject::Dispose();
}

void HttpClient::OnFree(bool isManual) {
    if (hotfix_OnFree) {
        return hotfix_OnFree.Invoke<void>(this, isManual);
    }
    Close();
}

void HttpClient::CheckServicePoint() {
    if (hotfix_CheckServicePoint) {
        return hotfix_CheckServicePoint.Invoke<void>();
    }
    if (m_IsServerPointInited) {
        return;
    }
    m_IsServerPointInited = true;
    WebRequest::SetDefaultConnectionLimit(cMaxConnectionLimit);
    WebRequest::SetDefaultExpect100Continue(false);
}

void HttpClient::ResetServerPointCallBack() {
    if (hotfix_ResetServerPointCallBack) {
        return hotfix_ResetServerPointCallBack.Invoke<void>();
    }
    m_IsServerPointInited = false;
}

void HttpClient::ResetConnectTimeOut() {
    if (hotfix_ResetConnectTimeOut) {
        return hotfix_ResetConnectTimeOut.Invoke<void>(this);
    }
    std::lock_guard lock(m_Lock);
    m_CurConnectTime = m_TimeOut;
}

void HttpClient::ResetReadTimeOut() {
    std::lock_guard lock(m_Lock);
    m_CurReadTime = m_ReadTimeOut;
}

bool HttpClient::DecConnectTimeOut(float delta) {
    if (hotfix_DecConnectTimeOut) {
        return hotfix_DecConnectTimeOut.Invoke<bool>(this, delta);
    }
    if (delta <= 0) {
        return false;
    }
    std::lock_guard lock(m_Lock);
    m_CurConnectTime -= delta;
    return RunOut(m_CurConnectTime);
}

bool HttpClient::DecReadTimeOut(float delta) {
    if (hotfix_DecReadTimeOut) {
        return hotfix_DecReadTimeOut.Invoke<bool>(this, delta);
    }
    if (delta <= 0) {
        return false;
    }
    std::lock_guard lock(m_Lock);
    m_CurReadTime -= delta;
    return RunOut(m_CurReadTime);
}

void HttpClient::Start() {
    if (hotfix_Start) {
        return hotfix_Start.Invoke<void>(this);
    }
    m_Req = WebRequest::Create(m_Url);
    m_Req->SetAllowAutoRedirect(true);
    m_Req->SetKeepAlive(m_IsKeppAlive);
    if (m_Certs) {
        for (const ClientCertificate& cert : *m_Certs) {
            m_Req->AddClientCertificate(cert);
        }
    }
    m_Req->SetConnectionLimit(cMaxConnectionLimit);
    m_Req->SetExpect100Continue(false);
    m_Req->SetTimeout(static_cast<int>(m_TimeOut * 1000));
    m_Req->SetReadWriteTimeout(static_cast<int>(m_ReadTimeOut * 1000));
    m_Req->SetDirectConnection();
    // A file listener takes bytes only from the offset it could keep; a range from further on
    // would land there and misplace every byte.
    int64_t from = m_FilePos;
    if (const auto file = std::dynamic_pointer_cast<HttpClientFileStream>(m_Listener)) {
        from = std::min(from, file->StartPos());
    }
    if (from >= 1) {
        m_Req->AddRange(from);
    }
    if (!m_PostBuf || m_PostBuf->empty()) {
        m_PostBuf.reset();
        m_ClientType = HttpClientType::httpGet;
    }
    if (m_ClientType == HttpClientType::httpPost) {
        m_Req->SetMethod("POST");
        m_Req->SetContentType("application/x-www-form-urlencoded");
        m_Req->SetContentLength(static_cast<int64_t>(m_PostBuf->size()));
        StartRequest();
    } else {
        m_Req->SetMethod("GET");
        StartResponse();
    }
    StartTimeoutTime();
}

void HttpClient::StartRequest() {
    if (hotfix_StartRequest) {
        return hotfix_StartRequest.Invoke<void>(this);
    }
    if (m_Listener) {
        m_Listener->OnRequesting();
    }
    m_Req->BeginGetRequestStream([this](WebRequest& req) { OnRequest(req); });
}

void HttpClient::StartResponse() {
    if (hotfix_StartResponse) {
        return hotfix_StartResponse.Invoke<void>(this);
    }
    if (m_Listener) {
        m_Listener->OnStart();
    }
    m_Req->BeginGetResponse([this](const std::shared_ptr<WebResponse>& rep, const WebResult& result) {
        OnResponse(rep, result);
    });
}

void HttpClient::OnRequest(WebRequest& req) {
    if (!m_PostBuf || !req.WriteRequestStream(*m_PostBuf)) {
        if (m_Listener) {
            m_Listener->OnError(-1);
        }
        return;
    }
    m_PostBuf.reset();
    if (m_Listener) {
        m_Listener->OnRequested();
    }
}

void HttpClient::OnResponse(const std::shared_ptr<WebResponse>& rep, const WebResult& result) {
    ResetReadTimeOut();
    if (result.Failed()) {
        if (result.certificateRejected) {
            Engine::Debug::LogError(
                "HttpClient: " + m_Url +
                " refused, the server's certificate failed verification: " + result.error);
        }
        if (m_Listener) {
            m_Listener->OnError(-1);
        }
        return;
    }
    const int status = rep->StatusCode();
    if (status == 200 || status == 206) {
        if (m_Listener) {
            m_Listener->OnResponse(rep, *this);
        } else {
            rep->Close();
        }
        return;
    }
    rep->Close();
    if (m_Listener) {
        m_Listener->OnError(status);
    }
}

void HttpClient::StartTimeoutTime() {
    if (hotfix_StartTimeoutTime) {
        return hotfix_StartTimeoutTime.Invoke<void>(this);
    }
    StopTimeOutTime();
    ResetConnectTimeOut();
    m_TimeOutTimer = StartCountDown(OnTimerEvent(this, &HttpClient::OnTimeOutTime));
}

void HttpClient::StopTimeOutTime() {
    if (hotfix_StopTimeOutTime) {
        return hotfix_StopTimeOutTime.Invoke<void>(this);
    }
    StopCountDown(m_TimeOutTimer);
}

void HttpClient::StartReadTimeoutTime() {
    if (hotfix_StartReadTimeoutTime) {
        return hotfix_StartReadTimeoutTime.Invoke<void>(this);
    }
    StopReadTimeOutTime();
    ResetReadTimeOut();
    m_ReadOutTimer = StartCountDown(OnTimerEvent(this, &HttpClient::OnReadTimeoutTime));
}

void HttpClient::StopReadTimeOutTime() {
    if (hotfix_StopReadTimeOutTime) {
        return hotfix_StopReadTimeOutTime.Invoke<void>(this);
    }
    StopCountDown(m_ReadOutTimer);
}

bool HttpClient::StopIfListenerEnded() {
    if (!m_Listener || !m_Listener->IsEnd()) {
        return false;
    }
    StopTimeOutTime();
    StopReadTimeOutTime();
    return true;
}

void HttpClient::OnTimeOutTime(Timer& timer, float elapsed) {
    if (hotfix_OnTimeOutTime) {
        return hotfix_OnTimeOutTime.Invoke<void>(this, timer, elapsed);
    }
    if (StopIfListenerEnded()) {
        return;
    }
    if (m_ClientType == HttpClientType::httpPost && m_Listener &&
        m_Listener->Status() == HttpListenerStatus::hsRequested) {
        ResetConnectTimeOut();
        StartResponse();
        return;
    }
    if (!DecConnectTimeOut(cTickTime) || !m_Listener) {
        return;
    }
    const HttpListenerStatus status = m_Listener->Status();
    if (status == HttpListenerStatus::hsWating || status == HttpListenerStatus::hsRequesting) {
        m_Listener->OnError(408);
        return;
    }
    StopTimeOutTime();
    StartReadTimeoutTime();
}

void HttpClient::OnReadTimeoutTime(Timer& timer, float elapsed) {
    if (hotfix_OnReadTimeoutTime) {
        return hotfix_OnReadTimeoutTime.Invoke<void>(this, timer, elapsed);
    }
    if (StopIfListenerEnded()) {
        return;
    }
    if (DecReadTimeOut(cTickTime)) {
        StopReadTimeOutTime();
        if (m_Listener) {
            m_Listener->OnError(-1);
        }
    }
}

}  // namespace NsHttpClient
