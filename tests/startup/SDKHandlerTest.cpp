#include "startup/SDKHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/android/StandInPhone.h"
#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using Android::StandInPhone;

class SDKHandlerTest : public Engine::Testing::EngineTest {
protected:
    struct Access : SDKHandler {
        using SDKHandler::ResetStatics;
    };

    void SetUp() override {
        Access::ResetStatics();
        Android::PhoneLayer::Install(m_phone);
        m_app->CreateWorldObject("SDKHandler")->AddComponent<SDKHandler>();
        SDKHandler::OnLoginSuccess = [this](std::vector<std::string> info) {
            m_events.push_back("login " + info.at(0) + " " + info.at(1));
        };
        SDKHandler::OnLoginFail = [this](int code, std::string text) {
            m_events.push_back("login failed " + std::to_string(code) + " " + text);
        };
        SDKHandler::OnAdsLoadError = [this](int code, std::string text) {
            m_events.push_back("ads failed " + std::to_string(code) + " " + text);
        };
        SDKHandler::OnAdsLoadSuccess = [this] { m_events.push_back("ads loaded"); };
    }
    void TearDown() override {
        m_app.reset();
        Access::ResetStatics();
        Android::PhoneLayer::Install(nullptr);
    }

    static void Send(const std::string& message, const std::string& text) {
        ASSERT_TRUE(StandInPhone::SendMessage("SDKHandler", message, text));
    }
    // The events that the next frames delivered, one list per frame.
    std::vector<std::vector<std::string>> Frames(int count) {
        std::vector<std::vector<std::string>> frames;
        for (int i = 0; i < count; ++i) {
            m_events.clear();
            m_app->Step(0.016f);
            frames.push_back(m_events);
        }
        return frames;
    }

    std::shared_ptr<StandInPhone> m_phone = std::make_shared<StandInPhone>();
    std::vector<std::string> m_events;
};

TEST_F(SDKHandlerTest, MessagesAreParsedIntoTheirCallbacks) {
    struct Case {
        const char* message;
        const char* text;
        const char* delivered;  // empty: the handler is not called
    } const cases[] = {
        {"OnSDKLoginSuccess", "id7_&&_sig", "login id7 sig"},
        {"OnSDKLoginSuccess", "_&&_id7_&&_sig", "login id7 sig"},
        {"OnSDKLoginSuccess", "id7", ""},
        {"OnSDKLoginFail", "42_&&_denied", "login failed 42 denied"},
        {"OnSDKLoginFail", "x_&&_denied", "login failed -1 denied"},
        {"OnSDKLoginFail", "42", ""},
        {"OnSDKAdsLoadFail", "3_&&_none", "ads failed 3 none"},
        {"OnSDKAdsLoadFail", "x_&&_none", ""},
        {"OnSDKAdsLoadSuccess", "ignored", "ads loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + c.text);
        Send(c.message, c.text);
        const auto frames = Frames(2);
        const std::vector<std::string> expected =
            *c.delivered ? std::vector<std::string>{c.delivered} : std::vector<std::string>{};
        EXPECT_EQ(frames[0], expected);
        EXPECT_TRUE(frames[1].empty());
    }
}

TEST_F(SDKHandlerTest, ABurstIsDeliveredOneCallbackAFrameInArrivalOrder) {
    Send("OnSDKLoginSuccess", "a_&&_b");
    Send("OnSDKAdsLoadSuccess", "");
    Send("OnSDKLoginFail", "5_&&_c");
    EXPECT_EQ(Frames(4), (std::vector<std::vector<std::string>>{
                             {"login a b"}, {"ads loaded"}, {"login failed 5 c"}, {}}));
}

TEST_F(SDKHandlerTest, TheHandlerIsLookedUpWhenTheCallbackRuns) {
    SDKHandler::OnAdsLoadSuccess = {};
    Send("OnSDKAdsLoadSuccess", "");
    SDKHandler::OnAdsLoadSuccess = [this] { m_events.push_back("late handler"); };
    EXPECT_EQ(Frames(1), (std::vector<std::vector<std::string>>{{"late handler"}}));
}

TEST_F(SDKHandlerTest, AFinishedAdvertisementIsCachedAtOnceWithoutAHandler) {
    Send("OnSDKAdsFinish", "");
    EXPECT_TRUE(SDKHandler::s_adsFinishCache);
    EXPECT_EQ(Frames(1), (std::vector<std::vector<std::string>>{{}}));
}

TEST_F(SDKHandlerTest, CallsReachTheActivityByNameWithTheirArguments) {
    m_phone->SetResult("hasAds", true);
    SDKHandler::SdkInit();
    SDKHandler::LoginEnd("u1", "Ann", 3);
    EXPECT_TRUE(SDKHandler::hasAds());
    SDKHandler::showAds();
    const auto calls = m_phone->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method, "sdkInit");
    EXPECT_EQ(calls[1].method, "loginEnd");
    ASSERT_EQ(calls[1].args.size(), 3u);
    EXPECT_EQ(calls[1].args[0].Cast<std::string>(), "u1");
    EXPECT_EQ(calls[1].args[1].Cast<std::string>(), "Ann");
    EXPECT_EQ(calls[1].args[2].Cast<int32_t>(), 3);
    EXPECT_EQ(calls[2].method, "hasAds");
    EXPECT_EQ(calls[3].method, "showAds");
}

}  // namespace
