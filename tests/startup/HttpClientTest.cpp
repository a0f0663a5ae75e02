#include "startup/HttpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>

#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "startup/HttpClientFileStream.h"
#include "startup/HttpClientPicResponse.h"
#include "startup/HttpClientStrResponse.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/startup/HttpTesting.h"

namespace NsHttpClient {
namespace {

using StartupTesting::HttpTest;
using StartupTesting::TestHttpsServer;
using Testing::WaitFor;

class HttpClientTest : public HttpTest {
protected:
    std::shared_ptr<HttpClientStrResponse> Text() {
        auto listener = std::make_shared<HttpClientStrResponse>(16);
        m_errors.Attach(*listener);
        return listener;
    }

    std::shared_ptr<HttpClientFileStream> File(int64_t offset) {
        auto listener = std::make_shared<HttpClientFileStream>(m_path.string(), offset, 16);
        m_errors.Attach(*listener);
        return listener;
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    Engine::Testing::TempFolder m_folder;
    std::filesystem::path m_path = m_folder.Path() / "download.bin";
};

TEST_F(HttpClientTest, TheTestChainIsAcceptedAndEveryBadOneRefusedWithItsReason) {
    struct Case {
        const char* certificate;
        const char* host;
        const char* reason;
    };
    const Case cases[] = {
        {"good", "127.0.0.1", nullptr},      {"good", "localhost", nullptr},
        {"expired", "127.0.0.1", "expired"}, {"other-host", "127.0.0.1", "127.0.0.1"},
        {"unknown", "127.0.0.1", "issuer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.certificate) + " " + c.host);
        m_log->Clear();
        const TestHttpsServer& server = Serve(c.certificate);
        const auto listener = Text();
        const std::string url = server.Url("/text", c.host);
        Open(url, listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
        ASSERT_TRUE(WaitForEnd(*listener));
        if (!c.reason) {
            EXPECT_EQ(listener->Status(), HttpListenerStatus::hsDone);
            EXPECT_EQ(listener->Txt(), "hello, world");
            EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
            continue;
        }
        EXPECT_EQ(listener->Status(), HttpListenerStatus::hsError);
        EXPECT_EQ(m_errors.Last(), -1);
        EXPECT_EQ(server.RequestCount(), 0u);
        const auto entries = m_log->Entries();
        ASSERT_EQ(m_log->Count(Engine::LogType::Error), 1u);
        EXPECT_NE(entries.back().line.find(url), std::string::npos) << entries.back().line;
        EXPECT_NE(entries.back().line.find(c.reason), std::string::npos) << entries.back().line;
    }
}

TEST_F(HttpClientTest, WithoutTheTestCaTheSystemStoreRefusesTheServer) {
    WebRequest::SetCaFile("");
    const TestHttpsServer& server = Serve();
    const auto listener = Text();
    Open(server.Url("/text"), listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
    ASSERT_TRUE(WaitForEnd(*listener));
    EXPECT_EQ(listener->Status(), HttpListenerStatus::hsError);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
}

TEST_F(HttpClientTest, ASilentServerRunsTheConnectCountDownOutOnItsTick) {
    const TestHttpsServer& server = Serve();
    for (const auto& [seconds, tick] : {std::pair{5.0f, 152}, {10.0f, 304}, {30.0f, 910}}) {
        SCOPED_TRACE(seconds);
        const auto listener = Text();
        const size_t before = m_errors.Codes().size();
        Open(server.Url("/silent"), listener, seconds, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
        ASSERT_TRUE(WaitFor([&] { return server.RequestCount() > 0; }));
        Tick(tick - 1);
        EXPECT_EQ(m_errors.Codes().size(), before);
        Tick(1);
        ASSERT_EQ(m_errors.Codes().size(), before + 1);
        EXPECT_EQ(m_errors.Last(), 408);
        // The ended listener stopped both count-downs: no read time-out follows.
        Tick(400);
        EXPECT_EQ(m_errors.Codes().size(), before + 1);
    }
}

TEST_F(HttpClientTest, AnswersOtherThan200And206EndWithTheirStatusAndBrokenBodiesWithMinusOne) {
    const TestHttpsServer& server = Serve();
    for (const auto& [path, code] :
         {std::pair{"/status/204", 204}, {"/status/404", 404}, {"/status/500", 500}, {"/drop", -1}}) {
        SCOPED_TRACE(path);
        const auto listener = Text();
        Open(server.Url(path), listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
        ASSERT_TRUE(WaitForEnd(*listener));
        EXPECT_EQ(listener->Status(), HttpListenerStatus::hsError);
        EXPECT_EQ(m_errors.Last(), code);
    }
}

TEST_F(HttpClientTest, AStalledBodyEndsWithMinusOneOnceTheReadCountDownRunsOut) {
    const TestHttpsServer& server = Serve();
    const auto listener = Text();
    Open(server.Url("/stall"), listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
    ASSERT_TRUE(WaitFor([&] { return listener->ReadBytes() == 10; }));
    // The connect count-down hands over to the read one, which runs out after its own 5 s.
    Tick(303);
    EXPECT_TRUE(m_errors.Codes().empty());
    Tick(1);
    EXPECT_EQ(m_errors.Codes(), std::vector<int>{-1});
    EXPECT_EQ(listener->Status(), HttpListenerStatus::hsError);
}

TEST_F(HttpClientTest, AFinishedRequestLeftOpenNeverReportsATimeOut) {
    const TestHttpsServer& server = Serve();
    const auto listener = Text();
    Open(server.Url("/text"), listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
    ASSERT_TRUE(WaitForEnd(*listener));
    Tick(1000);
    EXPECT_TRUE(m_errors.Codes().empty());
    EXPECT_EQ(listener->Status(), HttpListenerStatus::hsDone);
}

TEST_F(HttpClientTest, AThrottledBodyReportsGrowingProgressUpToTheWhole) {
    const TestHttpsServer& server = Serve();
    const auto listener = Text();
    std::mutex lock;
    std::vector<int64_t> totals;
    listener->SetOnReadEvt([&](HttpClientResponse&, int64_t total) {
        std::lock_guard guard(lock);
        totals.push_back(total);
    });
    Open(server.Url("/slow"), listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
    ASSERT_TRUE(WaitForEnd(*listener));
    EXPECT_EQ(listener->Txt(), TestHttpsServer::Body());
    EXPECT_EQ(listener->DownProcess(), 1.0f);
    EXPECT_EQ(listener->MaxReadBytes(), 100);
    std::lock_guard guard(lock);
    ASSERT_GE(totals.size(), 2u);
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
    EXPECT_EQ(totals.back(), 100);
}

TEST_F(HttpClientTest, AnEmptyBodyEndsAtOnceWithEmptyTextAndNoFile) {
    const TestHttpsServer& server = Serve();
    const auto text = Text();
    const auto file = File(0);
    Open(server.Url("/empty"), text, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
    Open(server.Url("/empty"), file, int64_t{0}, 5.0f, 5.0f);
    ASSERT_TRUE(WaitForEnd(*text));
    ASSERT_TRUE(WaitForEnd(*file));
    EXPECT_EQ(text->Status(), HttpListenerStatus::hsDone);
    EXPECT_EQ(text->Txt(), "");
    EXPECT_EQ(file->Status(), HttpListenerStatus::hsDone);
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

TEST_F(HttpClientTest, TheOffsetAsksForTheRangeFromItAndTheFileGrowsFromThere) {
    const TestHttpsServer& server = Serve();
    const std::string body = TestHttpsServer::Body();
    for (const int64_t offset : {0, 40}) {
        SCOPED_TRACE(offset);
        // A stale tail after the offset is cut.
        WriteFile(m_path, body.substr(0, static_cast<size_t>(offset)) + "stale tail");
        const auto listener = File(offset);
        EXPECT_EQ(listener->StartPos(), offset);
        Open(server.Url("/bytes"), listener, listener->StartPos(), 5.0f, 5.0f);
        ASSERT_TRUE(WaitForEnd(*listener));
        EXPECT_EQ(listener->Status(), HttpListenerStatus::hsDone);
        EXPECT_EQ(server.LastRequest().range, offset == 0 ? "" : "bytes=40-");
        EXPECT_EQ(ReadFile(m_path), body);
    }
}

TEST_F(HttpClientTest, A200ToARangedRequestWritesTheWholeBodyFromByteZero) {
    const TestHttpsServer& server = Serve();
    WriteFile(m_path, std::string(40, 'x'));
    const auto listener = File(40);
    Open(server.Url("/full"), listener, listener->StartPos(), 5.0f, 5.0f);
    ASSERT_TRUE(WaitForEnd(*listener));
    EXPECT_EQ(listener->Status(), HttpListenerStatus::hsDone);
    EXPECT_EQ(server.LastRequest().range, "bytes=40-");
    EXPECT_EQ(ReadFile(m_path), TestHttpsServer::Body());
    EXPECT_EQ(listener->StartPos(), 0);
}

TEST_F(HttpClientTest, AResumeOffsetBeyondTheFileFallsBackToItsLength) {
    EXPECT_EQ(File(1000)->StartPos(), 0);
    WriteFile(m_path, "0123456789");
    EXPECT_EQ(File(50)->StartPos(), 10);
    EXPECT_EQ(File(-5)->StartPos(), 0);
}

TEST_F(HttpClientTest, AResumeAsksFromTheOffsetTheFileCanTakeSoNoByteIsMisplaced) {
    const TestHttpsServer& server = Serve();
    const std::string body = TestHttpsServer::Body();
    struct Case {
        std::optional<size_t> fileLength;  // none: no file
        const char* range;
    };
    for (const Case& c : {Case{30, "bytes=30-"}, Case{std::nullopt, ""}}) {
        SCOPED_TRACE(c.range);
        std::filesystem::remove(m_path);
        if (c.fileLength) {
            WriteFile(m_path, body.substr(0, *c.fileLength));
        }
        const auto listener = File(1000);
        Open(server.Url("/bytes"), listener, int64_t{1000}, 5.0f, 5.0f);
        ASSERT_TRUE(WaitForEnd(*listener));
        EXPECT_EQ(listener->Status(), HttpListenerStatus::hsDone);
        EXPECT_EQ(server.LastRequest().range, c.range);
        EXPECT_EQ(ReadFile(m_path), body);
    }
}

TEST_F(HttpClientTest, A206FromAnotherByteThanTheOffsetIsRefusedAndTheFileKept) {
    const TestHttpsServer& server = Serve();
    const std::string before = TestHttpsServer::Body().substr(0, 40) + "stale tail";
    for (const char* path : {"/range/0", "/range/41", "/range/none"}) {
        SCOPED_TRACE(path);
        WriteFile(m_path, before);
        const auto listener = File(40);
        Open(server.Url(path), listener, int64_t{40}, 5.0f, 5.0f);
        ASSERT_TRUE(WaitForEnd(*listener));
        EXPECT_EQ(listener->Status(), HttpListenerStatus::hsError);
        EXPECT_EQ(m_errors.Last(), -1);
        EXPECT_EQ(ReadFile(m_path), before);
    }
}

TEST_F(HttpClientTest, AnEmptyBodyLeavesNoStaleBytesBehindWhereItBegins) {
    const TestHttpsServer& server = Serve();
    const std::string body = TestHttpsServer::Body();
    struct Case {
        const char* path;
        int64_t offset;
        std::string expected;
    };
    for (const Case& c : {Case{"/empty", 0, ""}, Case{"/range/100", 100, body}}) {
        SCOPED_TRACE(std::string(c.path) + " from " + std::to_string(c.offset));
        WriteFile(m_path, body + "stale tail");
        const auto listener = File(c.offset);
        Open(server.Url(c.path), listener, c.offset, 5.0f, 5.0f);
        ASSERT_TRUE(WaitForEnd(*listener));
        EXPECT_EQ(listener->Status(), HttpListenerStatus::hsDone);
        EXPECT_EQ(ReadFile(m_path), c.expected);
    }
}

TEST_F(HttpClientTest, APictureListenerKeepsTheImageBytesOnlyOnceABodyOfSomeEnded) {
    const TestHttpsServer& server = Serve();
    struct Case {
        const char* path;
        HttpClientPicResponse::Bytes expected;
    };
    const std::string body = TestHttpsServer::Body();
    for (const Case& c :
         {Case{"/slow", std::vector<uint8_t>(body.begin(), body.end())}, Case{"/empty", {}}}) {
        SCOPED_TRACE(c.path);
        const auto listener = std::make_shared<HttpClientPicResponse>(4, 2, true, 16);
        EXPECT_EQ(listener->PicBuf(), std::nullopt);
        Open(server.Url(c.path), listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
        ASSERT_TRUE(WaitForEnd(*listener));
        EXPECT_EQ(listener->Status(), HttpListenerStatus::hsDone);
        EXPECT_EQ(listener->PicBuf(), c.expected);
        EXPECT_EQ(std::tuple(listener->Width(), listener->Height(), listener->CanRead()),
                  std::tuple(4, 2, true));
    }
}

TEST_F(HttpClientTest, APostSendsItsFormBodyAndAnEmptyOneGoesOutAsAGet) {
    const TestHttpsServer& server = Serve();
    const auto post = Text();
    Open(server.Url("/echo"), post, 5.0f, 5.0f, HttpClientType::httpPost, "a=1&b=2", true, std::nullopt);
    // The answer is asked for on the first tick after the body was written.
    ASSERT_TRUE(WaitFor([&] { return post->Status() == HttpListenerStatus::hsRequested; }));
    EXPECT_EQ(server.RequestCount(), 0u);
    Tick(1);
    ASSERT_TRUE(WaitForEnd(*post));
    EXPECT_EQ(post->Txt(), "POST a=1&b=2");
    const auto seen = server.LastRequest();
    EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.expect, "");

    const auto empty = Text();
    Open(server.Url("/echo"), empty, 5.0f, 5.0f, HttpClientType::httpPost, "", true, std::nullopt);
    ASSERT_TRUE(WaitForEnd(*empty));
    EXPECT_EQ(empty->Txt(), "GET");
}

TEST_F(HttpClientTest, AUrlThatMakesNoHttpRequestFailsInitBeforeAnythingStarts) {
    const auto listener = Text();
    EXPECT_THROW(
        Open("ftp://127.0.0.1/x", listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt),
        Runtime::NotSupportedException);
    EXPECT_THROW(Open("https://[::1", listener, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt),
                 Runtime::FormatException);
    Tick(200);
    EXPECT_EQ(listener->Status(), HttpListenerStatus::hsNone);
    EXPECT_TRUE(m_errors.Codes().empty());
}

TEST_F(HttpClientTest, ResettingTheServicePointMakesTheNextInitInstallItAgain) {
    const TestHttpsServer& server = Serve();
    const auto first = Text();
    Open(server.Url("/text"), first, 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
    WebRequest::SetDefaultConnectionLimit(2);
    WebRequest::SetDefaultExpect100Continue(true);
    Open(server.Url("/text"), Text(), 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
    EXPECT_EQ(WebRequest::DefaultConnectionLimit(), 2);

    HttpClient::ResetServerPointCallBack();
    Open(server.Url("/text"), Text(), 5.0f, 5.0f, HttpClientType::httpGet, "", true, std::nullopt);
    EXPECT_EQ(WebRequest::DefaultConnectionLimit(), HttpClient::cMaxConnectionLimit);
    EXPECT_FALSE(WebRequest::DefaultExpect100Continue());
}

TEST_F(HttpClientTest, ClearingLeavesAnIdleClientWhoseListenerHeardTheClose) {
    const TestHttpsServer& server = Serve();
    const auto listener = Text();
    HttpClient& client =
        Open(server.Url("/silent"), listener, 7.0f, 9.0f, HttpClientType::httpGet, "", true, std::nullopt);
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount() > 0; }));
    client.Clear();
    EXPECT_EQ(listener->Status(), HttpListenerStatus::hsNone);
    EXPECT_FALSE(listener->IsEnd());
    EXPECT_EQ(client.Listener(), nullptr);
    EXPECT_EQ(client.Url(), "");
    EXPECT_EQ(client.Timeout(), 5.0f);
    Tick(400);
    EXPECT_TRUE(m_errors.Codes().empty());
}

}  // namespace
}  // namespace NsHttpClient
