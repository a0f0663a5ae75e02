#include "startup/HttpHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "startup/HttpClientStrResponse.h"
#include "tests/startup/HttpTesting.h"

namespace NsHttpClient {
namespace {

using StartupTesting::HttpTest;
using StartupTesting::TestHttpsServer;
using Testing::WaitFor;

class HttpHelperTest : public HttpTest {
protected:
    // Records each callback as "process N" or "end N status".
    std::shared_ptr<HttpClient> OpenRecorded(const std::string& url,
                                             const std::shared_ptr<HttpClientResponse>& listener,
                                             bool withEnd = true) {
        const int index = static_cast<int>(m_index.size());
        auto client = HttpHelper::OpenUrl(
            url, listener,
            withEnd ? HttpHelper::OnEndCallback([this, index](HttpClient&, HttpListenerStatus status) {
                m_events.push_back("end " + std::to_string(index) + " " +
                                   std::to_string(static_cast<int>(status)));
            })
                    : HttpHelper::OnEndCallback(),
            [this, index](HttpClient&) { m_events.push_back("process " + std::to_string(index)); });
        m_index.push_back(client.get());
        return client;
    }

    static void DispatcherTick() { TimerMgr::Instance().UnScaleTick(0.033f); }

    std::vector<HttpClient*> m_index;
    std::vector<std::string> m_events;
};

TEST_F(HttpHelperTest, SevenRunningRequestsAreVisitedFiveATickInListOrder) {
    const TestHttpsServer& server = Serve();
    for (int i = 0; i < 7; ++i) {
        OpenRecorded(server.Url("/silent"), std::make_shared<HttpClientStrResponse>(16));
    }
    EXPECT_EQ(HttpHelper::RunCount(), 7);
    DispatcherTick();
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"process 0", "process 1", "process 2", "process 3", "process 4"}));
    m_events.clear();
    DispatcherTick();
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"process 5", "process 6", "process 0", "process 1", "process 2"}));
}

TEST_F(HttpHelperTest, AnEndedRequestReportsProcessThenEndAndGoesBackToThePool) {
    const TestHttpsServer& server = Serve();
    const auto listener = std::make_shared<HttpClientStrResponse>(16);
    OpenRecorded(server.Url("/text"), listener);
    ASSERT_TRUE(WaitForEnd(*listener));
    DispatcherTick();
    EXPECT_EQ(m_events, (std::vector<std::string>{"process 0", "end 0 6"}));
    EXPECT_EQ(listener->Txt(), "hello, world");
    EXPECT_EQ(listener->Status(), HttpListenerStatus::hsNone);
    EXPECT_EQ(HttpHelper::RunCount(), 0);
    EXPECT_EQ(HttpHelper::PoolCount(), 1);

    // The pooled client serves the next request.
    const auto next = std::make_shared<HttpClientStrResponse>(16);
    const auto client = OpenRecorded(server.Url("/text"), next);
    EXPECT_EQ(client.get(), m_index[0]);
    EXPECT_EQ(HttpHelper::PoolCount(), 0);
}

TEST_F(HttpHelperTest, ADisposedClientEndsAsClosedAndAHolderWithoutEndHearsNothing) {
    const TestHttpsServer& server = Serve();
    const auto withEnd = OpenRecorded(server.Url("/silent"), std::make_shared<HttpClientStrResponse>(16));
    const auto processOnly =
        OpenRecorded(server.Url("/silent"), std::make_shared<HttpClientStrResponse>(16), false);
    withEnd->Dispose();
    processOnly->Dispose();
    EXPECT_TRUE(withEnd->IsUsedPool());
    DispatcherTick();
    EXPECT_EQ(m_events, std::vector<std::string>{"end 0 7"});
    EXPECT_EQ(HttpHelper::RunCount(), 0);
    EXPECT_EQ(HttpHelper::PoolCount(), 2);
}

TEST_F(HttpHelperTest, BadArgumentsOpenNothing) {
    const auto listener = std::make_shared<HttpClientStrResponse>(16);
    EXPECT_EQ(HttpHelper::OpenUrl("https://127.0.0.1/x", listener, -1, {}, {}), nullptr);
    EXPECT_EQ(HttpHelper::OpenUrl("https://127.0.0.1/x", nullptr, {}, {}), nullptr);
    EXPECT_EQ(HttpHelper::OpenUrl("", listener, {}, {}), nullptr);
    EXPECT_EQ(HttpHelper::RunCount(), 0);
}

TEST_F(HttpHelperTest, AnUnusableUrlRaisesAndLeavesTheClientOutOfListAndPool) {
    EXPECT_THROW(
        HttpHelper::OpenUrl("ftp://127.0.0.1/x", std::make_shared<HttpClientStrResponse>(16), {}, {}),
        Runtime::NotSupportedException);
    EXPECT_EQ(HttpHelper::RunCount(), 0);
    EXPECT_EQ(HttpHelper::PoolCount(), 0);
}

TEST_F(HttpHelperTest, AppExitReturnsEveryRunningClientToThePool) {
    const TestHttpsServer& server = Serve();
    const auto listener = std::make_shared<HttpClientStrResponse>(16);
    OpenRecorded(server.Url("/silent"), listener);
    OpenRecorded(server.Url("/silent"), std::make_shared<HttpClientStrResponse>(16));
    HttpHelper::OnAppExit();
    EXPECT_EQ(HttpHelper::RunCount(), 0);
    EXPECT_EQ(HttpHelper::PoolCount(), 2);
    EXPECT_EQ(listener->Status(), HttpListenerStatus::hsNone);
    DispatcherTick();
    EXPECT_TRUE(m_events.empty());
}

TEST(HttpHelperTimeStampTest, PlainHttpUrlsGetATimeStampAndHttpsOnesComeBackUnchanged) {
    const std::string ticks = HttpHelper::GetTimeStampStr();
    ASSERT_EQ(ticks.size(), 18u);
    // After 2020-01-01 (637134336000000000) in 100-ns ticks since the year 1.
    EXPECT_GT(ticks, "637134336000000000");
    EXPECT_EQ(HttpHelper::AddTimeStamp("https://a/v.txt"), "https://a/v.txt");
    EXPECT_EQ(HttpHelper::AddTimeStamp("HTTPS://a/v.txt?x=1"), "HTTPS://a/v.txt?x=1");
    EXPECT_EQ(HttpHelper::AddTimeStamp("http://a/v.txt").substr(0, 17), "http://a/v.txt?t=");
    EXPECT_EQ(HttpHelper::AddTimeStamp("http://a/v.txt?x=1").substr(0, 21), "http://a/v.txt?x=1&t=");
    EXPECT_EQ(HttpHelper::AddTimeStamp("?a").substr(0, 5), "?a?t=");
}

TEST(HttpHelperPostStringTest, PairsAreJoinedAndFormEncoded) {
    using List = std::vector<std::string>;
    const std::pair<std::optional<List>, std::string> cases[] = {
        {std::nullopt, ""},
        {List{"a"}, ""},
        {List{"a", "1", "b", "2"}, "a=1&b=2"},
        {List{"a", "1", "b"}, "a=1"},
        // A value cannot add a field or change a key.
        {List{"a", "1&admin=1", "k=v", "x y"}, "a=1%26admin%3D1&k%3Dv=x+y"},
        {List{"name", "\xC3\xA9"}, "name=%C3%A9"},
    };
    for (const auto& [keyValues, expected] : cases) {
        EXPECT_EQ(HttpHelper::GeneratorPostString(keyValues), expected);
    }
}

}  // namespace
}  // namespace NsHttpClient
