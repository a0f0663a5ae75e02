#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/NativeType.h"

namespace NsHttpClient {

class HttpClient;
class WebResponse;

enum class HttpListenerStatus : int32_t {
    hsNone = 0,
    hsError = 1,
    hsRequesting = 2,
    hsRequested = 3,
    hsWating = 4,
    hsDoing = 5,
    hsDone = 6,
    hsClosed = 7,
};
TAVRIX_NATIVE_TYPE(HttpListenerStatus, "NsHttpClient.HttpListenerStatus");

// What an HttpClient reports to. OnResponse, OnRequested, OnEnd and most OnError calls come on the
// HTTP I/O thread; the rest where the client runs, the main thread.
class IHttpClientListener {
public:
    virtual ~IHttpClientListener() = default;

    virtual void OnStart() = 0;
    virtual void OnClose() = 0;
    // An HTTP status, 408 for a connect time-out, or -1.
    virtual void OnError(int status) = 0;
    // The listener takes over the answer: it reads the body and closes the answer.
    virtual void OnResponse(const std::shared_ptr<WebResponse>& rep, HttpClient& client) = 0;
    virtual void OnEnd() = 0;
    virtual void OnRequesting() = 0;
    virtual void OnRequested() = 0;
    virtual HttpListenerStatus Status() const = 0;
    virtual bool IsEnd() const = 0;
};
TAVRIX_NATIVE_CLASS(IHttpClientListener, "NsHttpClient.IHttpClientListener");

}  // namespace NsHttpClient
