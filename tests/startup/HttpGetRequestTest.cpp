#include "startup/HttpGetRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/HttpTesting.h"

namespace NsHttpClient {
namespace {

using StartupTesting::TestHttpsServer;

class HttpGetRequestTest : public StartupTesting::HttpTest {
protected:
    struct Completion {
        HttpRequestStates state = HttpRequestStates::Initial;
        std::shared_ptr<HttpGetResponse> response;
        int calls = 0;
        bool onMainThread = false;
    };

    void TearDown() override {
        m_app.reset();
        HttpTest::TearDown();
    }

    std::shared_ptr<HttpGetRequest> Make(const std::string& uri) {
        return std::make_shared<HttpGetRequest>(uri, [this](const auto& request, const auto& response) {
            ++m_done.calls;
            m_done.state = request->State();
            m_done.response = response;
            m_done.onMainThread = std::this_thread::get_id() == m_mainThread;
        });
    }

    // Frames of `dt` until the callback ran; the frames it took.
    int RunToEnd(float dt = 0.016f, int limit = 3000) {
        int frames = 0;
        while (m_done.calls == 0 && frames < limit) {
            m_app->Step(dt);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app =
        std::make_unique<Engine::Application>(Engine::Testing::TestSettings(m_folder.Path()));
    std::thread::id m_mainThread = std::this_thread::get_id();
    Completion m_done;
};

TEST_F(HttpGetRequestTest, AnswersEndOnTheMainThreadWithTheirStateAndBody) {
    struct Case {
        const char* name;
        std::string path;  // below the server, or a whole URI when it has a scheme
        HttpRequestStates state;
        std::optional<int> status;  // none: no response
        std::string text;
        bool logged;
    };
    const Case cases[] = {
        {"a document", "/files/doc", HttpRequestStates::Finished, 200, "[1, 2]", false},
        {"an empty body", "/empty", HttpRequestStates::Finished, 200, "", false},
        {"a status other than 200", "/status/404", HttpRequestStates::Error, 404, "", false},
        {"a missing file", "/files/none", HttpRequestStates::Error, 404, "", false},
        {"nobody listening", "https://127.0.0.1:1/doc", HttpRequestStates::Error, std::nullopt, "", false},
        {"no URL at all", "svrlist.game_config.json", HttpRequestStates::Error, std::nullopt, "", true},
    };
    TestHttpsServer& server = Serve();
    server.SetFile("doc", "[1, 2]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_done = {};
        m_log->Clear();
        const bool whole = c.path.find(':') != std::string::npos || c.path.front() != '/';
        const auto request = Make(whole ? c.path : server.Url(c.path));
        request->Send();
        EXPECT_EQ(request->State(), HttpRequestStates::Processing);
        RunToEnd();
        ASSERT_EQ(m_done.calls, 1);
        EXPECT_TRUE(m_done.onMainThread);
        EXPECT_EQ(m_done.state, c.state);
        ASSERT_EQ(m_done.response != nullptr, c.status.has_value());
        if (c.status) {
            EXPECT_EQ(m_done.response->StatusCode(), *c.status);
            EXPECT_EQ(m_done.response->DataAsText(), c.text);
        }
        EXPECT_EQ(m_log->Count(Engine::LogType::Error), c.logged ? 1u : 0u);
        m_app->Step(0.016f);
        EXPECT_EQ(m_done.calls, 1) << "called back once";
    }
}

TEST_F(HttpGetRequestTest, ServersFailingVerificationAreRefusedAndLogged) {
    struct Case {
        const char* certificate;
        bool trustTestCa;
    };
    for (const Case c : {Case{"expired", true}, Case{"other-host", true}, Case{"good", false}}) {
        SCOPED_TRACE(c.certificate);
        m_done = {};
        m_log->Clear();
        WebRequest::SetCaFile(c.trustTestCa ? StartupTesting::CertPath("ca.pem") : "");
        const TestHttpsServer& server = Serve(c.certificate);
        const auto request = Make(server.Url("/text"));
        request->Send();
        RunToEnd();
        EXPECT_EQ(m_done.state, HttpRequestStates::Error);
        EXPECT_EQ(m_done.response, nullptr);
        EXPECT_EQ(server.RequestCount(), 0u);
        ASSERT_EQ(m_log->Count(Engine::LogType::Error), 1u);
        EXPECT_NE(m_log->Entries().back().line.find("certificate failed verification"), std::string::npos);
    }
}

TEST_F(HttpGetRequestTest, TimeOutsCountTheFramesUnscaledTime) {
    m_app->GetTime().SetTimeScale(0);
    {
        SCOPED_TRACE("no answer");
        const auto request = Make(Serve().Url("/silent"));
        request->SetConnectTimeout(2);
        request->Send();
        EXPECT_EQ(RunToEnd(0.5f), 4);
        EXPECT_EQ(m_done.state, HttpRequestStates::ConnectionTimedOut);
        EXPECT_EQ(m_done.response, nullptr);
    }
    {
        SCOPED_TRACE("an answer that stalls");
        m_done = {};
        const TestHttpsServer& server = Serve();
        const auto request = Make(server.Url("/stall"));
        request->SetConnectTimeout(2);
        request->SetTimeout(3);
        request->Send();
        ASSERT_TRUE(Testing::WaitFor([&] { return server.RequestCount() == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(RunToEnd(1.0f), 3);
        EXPECT_EQ(m_done.state, HttpRequestStates::TimedOut);
    }
}

TEST_F(HttpGetRequestTest, AnAbortedRequestReportsAbortedInTheNextFrame) {
    const TestHttpsServer& server = Serve();
    const auto request = Make(server.Url("/silent"));
    request->Send();
    m_app->Step(0.016f);
    request->Abort();
    EXPECT_EQ(m_done.calls, 0);
    m_app->Step(0.016f);
    EXPECT_EQ(m_done.calls, 1);
    EXPECT_EQ(m_done.state, HttpRequestStates::Aborted);
    request->Abort();
    m_app->Step(0.016f);
    EXPECT_EQ(m_done.calls, 1);
}

}  // namespace
}  // namespace NsHttpClient
