#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TimerMgr.h"
#include "platform/engine/Log.h"
#include "startup/HttpClient.h"
#include "startup/HttpClientResponse.h"
#include "startup/HttpHelper.h"
#include "startup/WebRequest.h"
#include "tests/foundation/SingletonReset.h"
#include "tests/foundation/WaitFor.h"
#include "tests/startup/TestHttpsServer.h"

namespace StartupTesting {

// The error codes a listener reported, from whichever thread reported them.
class ErrorRecorder {
public:
    void Attach(NsHttpClient::HttpClientResponse& listener) {
        listener.SetOnErrorEvt([this](NsHttpClient::HttpClientResponse&, int status) {
            std::lock_guard lock(m_lock);
            m_codes.push_back(status);
        });
    }
    std::vector<int> Codes() const {
        std::lock_guard lock(m_lock);
        return m_codes;
    }
    // None before the first report, so that a check of it fails rather than reads past the end.
    std::optional<int> Last() const {
        std::lock_guard lock(m_lock);
        return m_codes.empty() ? std::nullopt : std::optional<int>(m_codes.back());
    }

private:
    mutable std::mutex m_lock;
    std::vector<int> m_codes;
};

// Fresh timers, process-wide HTTP settings and dispatcher for every case; the test CA trusted.
class HttpTest : public ::testing::Test {
protected:
    struct HelperAccess : NsHttpClient::HttpHelper {
        using HttpHelper::ResetStatics;
    };

    void SetUp() override {
        Testing::ResetSingleton<TimerMgr>();
        NsHttpClient::HttpClient::ResetServerPointCallBack();
        NsHttpClient::WebRequest::SetCaFile(CertPath("ca.pem"));
    }

    void TearDown() override {
        for (const auto& client : m_clients) {
            client->Dispose();
        }
        m_clients.clear();
        HelperAccess::ResetStatics();
        m_server.reset();
        NsHttpClient::WebRequest::SetCaFile("");
        Testing::ResetSingleton<TimerMgr>();
    }

    TestHttpsServer& Serve(const std::string& certificate = "good") {
        m_server = std::make_unique<TestHttpsServer>(certificate);
        return *m_server;
    }

    // Keeps the client for the tear-down, which closes it before the server stops.
    template <class... Args>
    NsHttpClient::HttpClient& Open(Args&&... args) {
        m_clients.push_back(std::make_shared<NsHttpClient::HttpClient>(std::forward<Args>(args)...));
        return *m_clients.back();
    }

    static void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            TimerMgr::Instance().UnScaleTick(0.033f);
        }
    }

    static bool WaitForEnd(const NsHttpClient::IHttpClientListener& listener) {
        return Testing::WaitFor([&] { return listener.IsEnd(); });
    }

    Engine::LogCapture m_log;
    ErrorRecorder m_errors;
    std::unique_ptr<TestHttpsServer> m_server;
    std::vector<std::shared_ptr<NsHttpClient::HttpClient>> m_clients;
};

}  // namespace StartupTesting
