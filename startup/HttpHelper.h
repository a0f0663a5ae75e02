#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectPool.h"
#include "foundation/Timer.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"
#include "resources/LinkedList.h"
#include "startup/HttpClient.h"

namespace NsHttpClient {

// Pooled requests whose callbacks run on the main thread: once per unscaled tick the dispatcher
// visits at most five running clients, reports their progress and, when one has ended, its end,
// and takes it back into the pool.
class HttpHelper {
public:
    using OnEndCallback = Runtime::Delegate<void(HttpClient&, HttpListenerStatus)>;
    using OnProcessCallback = Runtime::Delegate<void(HttpClient&)>;

    // Kept in a running client's UserData.
    class HttpClientCallBack {
    public:
        OnEndCallback OnEnd;
        OnProcessCallback OnProcess;

    private:
        TAVRIX_HOOKABLE(HttpClientCallBack, "NsHttpClient.HttpHelper+HttpClientCallBack");
    };

    HttpHelper() = delete;

    // None for an empty URL or a missing listener.
    static std::shared_ptr<HttpClient> OpenUrl(const std::string& url,
                                               const std::shared_ptr<IHttpClientListener>& listener,
                                               const OnEndCallback& OnEnd, const OnProcessCallback& OnProcess,
                                               float connectTimeOut = 5, float readTimeOut = 5,
                                               const std::string& postStr = "", bool isKeepAlive = true,
                                               const HttpClient::Certificates& certs = std::nullopt);
    // Also none for a negative offset.
    static std::shared_ptr<HttpClient> OpenUrl(const std::string& url,
                                               const std::shared_ptr<IHttpClientListener>& listener,
                                               int64_t filePos, const OnEndCallback& OnEnd,
                                               const OnProcessCallback& OnProcess, float connectTimeOut = 5,
                                               float readTimeOut = 5, const std::string& postStr = "",
                                               bool isKeepAlive = true,
                                               const HttpClient::Certificates& certs = std::nullopt);

    static std::shared_ptr<HttpClient> CreateHttpClient();
    static void InPool(const std::shared_ptr<HttpClient>& client);
    static void InitPool();
    static void InitTimer();
    static int PoolCount();
    static int RunCount();
    static void OnAppExit();

    static std::string GetTimeStampStr();
    static std::string AddTimeStamp(const std::string& url);
    // The URL's scheme is "https" in any case.
    static bool IsHttps(const std::string& url);
    // Pairs of keys and values as a form body, each form-encoded.
    static std::string GeneratorPostString(const std::optional<std::vector<std::string>>& keyValues);

protected:
    // For test fixtures only: an empty pool and running list, and no dispatcher timer.
    static void ResetStatics();

private:
    static void OnTimerEvent(Timer& timer, float elapsed);

    TAVRIX_HOOKABLE(HttpHelper, "NsHttpClient.HttpHelper");
    TAVRIX_HOTFIX_OVERLOAD(OpenUrl, 0,
                           std::shared_ptr<HttpClient>(const std::string&,
                                                       const std::shared_ptr<IHttpClientListener>&,
                                                       const OnEndCallback&, const OnProcessCallback&, float,
                                                       float, const std::string&, bool,
                                                       const HttpClient::Certificates&));
    TAVRIX_HOTFIX_OVERLOAD(OpenUrl, 1,
                           std::shared_ptr<HttpClient>(const std::string&,
                                                       const std::shared_ptr<IHttpClientListener>&, int64_t,
                                                       const OnEndCallback&, const OnProcessCallback&, float,
                                                       float, const std::string&, bool,
                                                       const HttpClient::Certificates&));
    TAVRIX_HOTFIX(CreateHttpClient);
    TAVRIX_HOTFIX(InPool);
    TAVRIX_HOTFIX(InitPool);
    TAVRIX_HOTFIX(InitTimer);
    TAVRIX_HOTFIX_GET(PoolCount);
    TAVRIX_HOTFIX_GET(RunCount);
    TAVRIX_HOTFIX(OnAppExit);
    TAVRIX_HOTFIX(GetTimeStampStr);
    TAVRIX_HOTFIX(AddTimeStamp);
    TAVRIX_HOTFIX(GeneratorPostString);
    TAVRIX_HOTFIX(OnTimerEvent);

    struct State;
    static State& Statics();
};

}  // namespace NsHttpClient
