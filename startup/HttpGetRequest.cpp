/*
 * Runs one GET whose transfer ends on the I/O thread and whose callback runs in a frame of the
 * application. Send ties two listener events to a shared block of atomics and registers a frame
 * phase. Poll reads that block in each frame, together with the abort flag and the two time
 * limits, and passes the first result that applies to Complete, which releases the client and the
 * phase before it calls back.
 */
#include "startup/HttpGetRequest.h"

#include <atomic>
#include <cassert>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "startup/HttpClient.h"

namespace NsHttpClient {

namespace {

constexpr int cBufSize = 4096;

}  // namespace

// Written on the I/O thread by the listener's events, read by the frames; the flags are set after
// the text and the status are in place.
struct HttpGetRequest::Outcome {
    std::atomic<bool> ended{false};
    std::atomic<bool> failed{false};
    std::atomic<int> status{0};
};

HttpGetRequest::HttpGetRequest(std::string uri, OnRequestFinished callback)
    : m_uri(std::move(uri)), m_callback(std::move(callback)) {}

HttpGetRequest::~HttpGetRequest() {
    if (m_client) {
        m_client->Dispose();
    }
}

void HttpGetRequest::Send() {
    assert(m_state == HttpRequestStates::Initial && "a request is sent once");
    m_application = Engine::Application::Current();
    assert(m_application && "requests complete in the frames of an application");
    m_state = HttpRequestStates::Processing;
    m_outcome = std::make_shared<Outcome>();
    m_listener = std::make_shared<HttpClientStrResponse>(cBufSize);
    // The handlers capture the outcome and not the request, so a late event cannot reach a
    // destroyed request, and the listener does not keep its owner alive.
    m_listener->SetOnEndEvt([outcome = m_outcome](HttpClientResponse&) {
        outcome->ended.store(true, std::memory_order_release);
    });
    m_listener->SetOnErrorEvt([outcome = m_outcome](HttpClientResponse&, int status) {
        outcome->status.store(status, std::memory_order_relaxed);
        // This release pairs with the acquire in Poll: a frame that sees the flag also sees the
        // status stored before it.
        outcome->failed.store(true, std::memory_order_release);
    });
    // The phase's own pointer keeps the request alive until Complete removes the phase, even if
    // the caller drops its copy.
    m_phase = m_application->AddFramePhase([self = shared_from_this()] { self->Poll(); });
    try {
        m_client = std::make_shared<HttpClient>(m_uri, m_listener, m_connectTimeout, m_timeout,
                                                HttpClientType::httpGet, std::string(), true, std::nullopt);
    } catch (const Runtime::Exception& error) {
        Engine::Debug::LogError("HttpGetRequest: " + m_uri + " cannot be requested: " + error.what());
        // The status stays 0, so Poll reports Error without a response, and the callback still
        // runs in a frame rather than inside Send.
        m_outcome->failed.store(true, std::memory_order_release);
    }
}

void HttpGetRequest::Abort() {
    if (m_state != HttpRequestStates::Processing || m_abortAsked) {
        return;
    }
    m_abortAsked = true;
    if (const std::shared_ptr<HttpClient> client = std::exchange(m_client, nullptr)) {
        client->Dispose();
    }
}

void HttpGetRequest::Poll() {
    // Tested before the outcome, so an abort wins over a result that arrived since the last frame.
    if (m_abortAsked) {
        return Complete(HttpRequestStates::Aborted, nullptr);
    }
    if (m_outcome->ended.load(std::memory_order_acquire)) {
        // The client hands only 200 and 206 to its listener, and this request asks for no range.
        return Complete(HttpRequestStates::Finished,
                        std::make_shared<HttpGetResponse>(200, m_listener->Txt()));
    }
    if (m_outcome->failed.load(std::memory_order_acquire)) {
        const int status = m_outcome->status.load(std::memory_order_relaxed);
        return Complete(HttpRequestStates::Error,
                        status > 0 ? std::make_shared<HttpGetResponse>(status, std::string()) : nullptr);
    }
    m_elapsed += m_application->GetTime().UnscaledDeltaTime();
    const HttpListenerStatus status = m_listener->Status();
    // With the default limits, a request without an answer ends as ConnectionTimedOut at 20
    // seconds; one answered at 5 seconds may run until 60.
    const bool answered = status == HttpListenerStatus::hsDoing || status == HttpListenerStatus::hsDone;
    if (!answered && m_elapsed >= m_connectTimeout) {
        Complete(HttpRequestStates::ConnectionTimedOut, nullptr);
    } else if (m_elapsed >= m_timeout) {
        Complete(HttpRequestStates::TimedOut, nullptr);
    }
}

void HttpGetRequest::Complete(HttpRequestStates state, std::shared_ptr<HttpGetResponse> response) {
    // The frame phase holds the last reference; removing it must not end this call.
    const std::shared_ptr<HttpGetRequest> self = shared_from_this();
    m_state = state;
    m_response = std::move(response);
    if (const std::shared_ptr<HttpClient> client = std::exchange(m_client, nullptr)) {
        client->Dispose();
    }
    m_listener.reset();
    m_application->RemoveFramePhase(m_phase);
    if (const OnRequestFinished callback = std::exchange(m_callback, nullptr)) {
        callback(self, m_response);
    }
}

}  // namespace NsHttpClient
