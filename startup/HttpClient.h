#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DisposeObject.h"
#include "foundation/Timer.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Value.h"
#include "resources/LinkedList.h"
#include "startup/ClientCertificate.h"
#include "startup/IHttpClientListener.h"
#include "startup/WebRequest.h"

namespace NsHttpClient {

enum class HttpClientType : int32_t { httpGet = 0, httpPost = 1 };
TAVRIX_NATIVE_TYPE(HttpClientType, "NsHttpClient.HttpClientType");

// One GET or POST, optionally from a byte offset, reported to a listener. The request runs on the
// HTTP I/O thread; its connect and read count-downs run on the main thread in the timer manager's
// unscaled ticks, a fixed 0.033 s each.
class HttpClient : public Utils::DisposeObject, public std::enable_shared_from_this<HttpClient> {
public:
    using Bytes = std::optional<std::vector<uint8_t>>;
    using Certificates = std::optional<std::vector<ClientCertificate>>;
    using ListNode = NsLib::ResMgr::LinkedListNode<std::shared_ptr<HttpClient>>;

    static constexpr int cMaxConnectionLimit = 512;

    HttpClient();
    HttpClient(const std::string& url, const std::shared_ptr<IHttpClientListener>& listener,
               float connectTimeOut, float readTimeOut, HttpClientType clientType, const std::string& postStr,
               bool isKeepAlive, const Certificates& certs);
    HttpClient(const std::string& url, const std::shared_ptr<IHttpClientListener>& listener, int64_t filePos,
               float connectTimeOut, float readTimeOut);
    ~HttpClient() override;

    static Bytes GeneratorPostBuf(HttpClientType clientType, const std::string& postStr);
    // Raises the platform's error for a URL that makes no HTTP request, before anything starts.
    void Init(const std::string& url, const std::shared_ptr<IHttpClientListener>& listener, int64_t filePos,
              float connectTimeOut, float readTimeOut, HttpClientType clientType, const Bytes& postBuf,
              bool isKeepAlive, const Certificates& certs);

    std::string Url() const;
    float Timeout() const;
    float ReadTimeout() const;
    std::shared_ptr<IHttpClientListener> Listener() const;
    std::shared_ptr<ListNode> LinkNode();
    Runtime::Value UserData() const;
    void SetUserData(Runtime::Value value);
    bool IsUsedPool() const;
    void SetIsUsedPool(bool value);

    void Close();
    void Clear();
    // A pooled client is only cleared and stays usable.
    void Dispose() override;

    static void CheckServicePoint();
    static void ResetServerPointCallBack();

    void ResetConnectTimeOut();
    // Also called by the listener, on the I/O thread, for every chunk of body.
    void ResetReadTimeOut();
    bool DecConnectTimeOut(float delta);
    bool DecReadTimeOut(float delta);

protected:
    void OnFree(bool isManual) override;

private:
    void Start();
    void StartRequest();
    void StartResponse();
    // I/O thread.
    void OnRequest(WebRequest& req);
    void OnResponse(const std::shared_ptr<WebResponse>& rep, const WebResult& result);
    void StartTimeoutTime();
    void StopTimeOutTime();
    void StartReadTimeoutTime();
    void StopReadTimeOutTime();
    void OnTimeOutTime(Timer& timer, float elapsed);
    void OnReadTimeoutTime(Timer& timer, float elapsed);
    // An ended listener stops both count-downs, so a finished request never reports a late time-out.
    bool StopIfListenerEnded();

    TAVRIX_HOOKABLE(HttpClient, "NsHttpClient.HttpClient", Utils::DisposeObject);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(0);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(1, const std::string&, const std::shared_ptr<IHttpClientListener>&, int64_t,
                                float, float);
    TAVRIX_HOTFIX_CTOR_OVERLOAD(2, const std::string&, const std::shared_ptr<IHttpClientListener>&, float,
                                float, HttpClientType, const std::string&, bool, const Certificates&);
    TAVRIX_HOTFIX(GeneratorPostBuf);
    TAVRIX_HOTFIX(Init);
    TAVRIX_HOTFIX_GET(Url);
    TAVRIX_HOTFIX_GET(Timeout);
    TAVRIX_HOTFIX_GET(ReadTimeout);
    TAVRIX_HOTFIX_GET(Listener);
    TAVRIX_HOTFIX_GET(LinkNode);
    TAVRIX_HOTFIX_GET(UserData);
    TAVRIX_HOTFIX_SET(UserData);
    TAVRIX_HOTFIX_GET(IsUsedPool);
    TAVRIX_HOTFIX_SET(IsUsedPool);
    TAVRIX_HOTFIX(Close);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX_OVERLOAD(Dispose, 0, void());
    TAVRIX_HOTFIX(OnFree);
    TAVRIX_HOTFIX(CheckServicePoint);
    TAVRIX_HOTFIX(ResetServerPointCallBack);
    TAVRIX_HOTFIX(ResetConnectTimeOut);
    TAVRIX_HOTFIX(DecConnectTimeOut);
    TAVRIX_HOTFIX(DecReadTimeOut);
    TAVRIX_HOTFIX(Start);
    TAVRIX_HOTFIX(StartRequest);
    TAVRIX_HOTFIX(StartResponse);
    TAVRIX_HOTFIX(StartTimeoutTime);
    TAVRIX_HOTFIX(StopTimeOutTime);
    TAVRIX_HOTFIX(StartReadTimeoutTime);
    TAVRIX_HOTFIX(StopReadTimeOutTime);
    TAVRIX_HOTFIX(OnTimeOutTime);
    TAVRIX_HOTFIX(OnReadTimeoutTime);

    Runtime::Value m_UserData;
    bool m_IsUsedPool = false;
    std::string m_Url;
    float m_TimeOut = 5;
    float m_ReadTimeOut = 5;
    // Both remaining times are under m_Lock: the I/O thread resets the read one.
    mutable std::mutex m_Lock;
    float m_CurReadTime = 5;
    float m_CurConnectTime = 5;
    std::shared_ptr<ITimer> m_TimeOutTimer;
    std::shared_ptr<ITimer> m_ReadOutTimer;
    Certificates m_Certs;
    HttpClientType m_ClientType = HttpClientType::httpGet;
    std::shared_ptr<WebRequest> m_Req;
    std::shared_ptr<IHttpClientListener> m_Listener;
    int64_t m_FilePos = 0;
    Bytes m_PostBuf;
    bool m_IsKeppAlive = false;
    std::shared_ptr<ListNode> m_LinkNode;
    static inline bool m_IsServerPointInited = false;
};

TAVRIX_NATIVE_CLASS(HttpClient::ListNode,
                    "System.Collections.Generic.LinkedListNode`1[NsHttpClient.HttpClient]");

}  // namespace NsHttpClient
