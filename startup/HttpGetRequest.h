#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/NativeType.h"
#include "startup/HttpClientStrResponse.h"

namespace Engine {
class Application;
}

namespace NsHttpClient {

class HttpClient;

enum class HttpRequestStates : int32_t {
    Initial = 0,
    Processing = 1,
    Finished = 2,
    Error = 3,
    Aborted = 4,
    ConnectionTimedOut = 5,
    TimedOut = 6,
};
TAVRIX_NATIVE_TYPE(HttpRequestStates, "NsHttpClient.HttpRequestStates");

// What the server answered: its status and, when it sent the body, the body as text.
class HttpGetResponse {
public:
    HttpGetResponse(int statusCode, std::string text) : m_statusCode(statusCode), m_text(std::move(text)) {}

    int StatusCode() const { return m_statusCode; }
    const std::string& DataAsText() const { return m_text; }

private:
    int m_statusCode;
    std::string m_text;
};

// One GET over the HTTP client whose completion runs on the main thread, in a frame of the
// application that sent it, so its receiver may touch the scene. It keeps time by those frames'
// unscaled time and leaves the timer manager alone: nothing needs to tick it during start-up.
// Finished means the server answered 200 and the whole body came; Error a failed transfer (no
// response) or another status (a response without body); TLS verifies chain and host as for every
// request.
class HttpGetRequest : public std::enable_shared_from_this<HttpGetRequest> {
public:
    using OnRequestFinished =
        std::function<void(const std::shared_ptr<HttpGetRequest>&, const std::shared_ptr<HttpGetResponse>&)>;

    static constexpr float cDefaultConnectTimeout = 20;
    static constexpr float cDefaultTimeout = 60;

    HttpGetRequest(std::string uri, OnRequestFinished callback);
    ~HttpGetRequest();
    HttpGetRequest(const HttpGetRequest&) = delete;
    HttpGetRequest& operator=(const HttpGetRequest&) = delete;

    // Seconds without an answer, and in all, before the request gives up; set before Send.
    void SetConnectTimeout(float seconds) { m_connectTimeout = seconds; }
    void SetTimeout(float seconds) { m_timeout = seconds; }

    // Starts the request on the current application; the callback runs once, in a later frame.
    void Send();
    // Ends a running request; its callback reports Aborted in the next frame.
    void Abort();

    HttpRequestStates State() const { return m_state; }
    const std::string& Uri() const { return m_uri; }
    const std::shared_ptr<HttpGetResponse>& Response() const { return m_response; }

private:
    struct Outcome;

    void Poll();
    void Complete(HttpRequestStates state, std::shared_ptr<HttpGetResponse> response);

    std::string m_uri;
    OnRequestFinished m_callback;
    float m_connectTimeout = cDefaultConnectTimeout;
    float m_timeout = cDefaultTimeout;
    HttpRequestStates m_state = HttpRequestStates::Initial;
    std::shared_ptr<HttpGetResponse> m_response;
    std::shared_ptr<Outcome> m_outcome;
    std::shared_ptr<HttpClientStrResponse> m_listener;
    std::shared_ptr<HttpClient> m_client;
    Engine::Application* m_application = nullptr;
    int m_phase = 0;
    float m_elapsed = 0;
    bool m_abortAsked = false;
};

TAVRIX_NATIVE_CLASS(HttpGetResponse, "NsHttpClient.HttpGetResponse");
TAVRIX_NATIVE_CLASS(HttpGetRequest, "NsHttpClient.HttpGetRequest");

}  // namespace NsHttpClient
