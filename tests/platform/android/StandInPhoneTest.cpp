/*
 * Checks the Java bridge against a phone object that records calls and returns preset answers.
 * Each test starts with a fresh phone installed in PhoneLayer, makes calls through JavaClass and
 * JavaObject, and reads them back from the phone. Messages go the other way, from the phone to
 * components on a named world object.
 */
#include "platform/android/StandInPhone.h"

#include <gtest/gtest.h>

#include "platform/android/IMessageReceiver.h"
#include "platform/android/JavaClass.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Android {
namespace {

class Receiver final : public Engine::Behaviour, public IMessageReceiver {
public:
    bool ReceiveMessage(const std::string& message, const std::string& text) override {
        if (message != "OnPing") {
            return false;
        }
        // Only accepted messages are stored; returning false above is what makes SendMessage
        // report "OnOther" as undelivered.
        received.push_back(text);
        return true;
    }
    std::vector<std::string> received;
};

class StandInPhoneTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override { PhoneLayer::Install(m_phone); }
    // The installed phone is reached through static calls, so it is removed here to keep it from
    // the next test.
    void TearDown() override { PhoneLayer::Install(nullptr); }

    std::shared_ptr<StandInPhone> m_phone = std::make_shared<StandInPhone>();
};

TEST_F(StandInPhoneTest, CallsAreRecordedWithTheirArgumentsAndAnsweredAsSet) {
    m_phone->SetResult("hasAds", true);
    const JavaClass player(PhoneLayer::PlayerClassName());
    const JavaObject activity = player.CurrentActivity();
    EXPECT_TRUE(activity.Call("hasAds").Cast<bool>());
    // No result was set for this method, so the answer is null, yet the call is still recorded.
    EXPECT_TRUE(activity.Call("loginEnd", {Runtime::Value("u"), Runtime::Value(int32_t{7})}).IsNull());
    EXPECT_TRUE(JavaClass("app.Main").CallStatic("GetSDCardPath").IsNull());

    const auto calls = m_phone->Calls();
    // Fetching the current activity adds no entry of its own. The size is asserted before the
    // entries are indexed.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "hasAds");
    // Calls on an object carry no class name; the static call below does.
    EXPECT_TRUE(calls[0].className.empty());
    EXPECT_EQ(calls[1].method, "loginEnd");
    ASSERT_EQ(calls[1].args.size(), 2u);
    EXPECT_EQ(calls[1].args[0].Cast<std::string>(), "u");
    EXPECT_EQ(calls[1].args[1].Cast<int32_t>(), 7);
    EXPECT_EQ(calls[2].className, "app.Main");
}

TEST_F(StandInPhoneTest, OffAPhoneTheBridgeIsUnboundAndAnswersNull) {
    PhoneLayer::Install(nullptr);
    const JavaClass player(PhoneLayer::PlayerClassName());
    EXPECT_FALSE(player.IsBound());
    EXPECT_FALSE(player.CurrentActivity().IsBound());
    EXPECT_TRUE(player.CurrentActivity().Call("hasAds").IsNull());
    // The fixture still holds the phone it uninstalled, which lets it show that no call reached
    // it.
    EXPECT_TRUE(m_phone->Calls().empty());
}

TEST_F(StandInPhoneTest, AMessageReachesTheReceiversOfTheNamedObjectOnly) {
    const auto object = m_app->CreateWorldObject("SDK");
    const auto receiver = object->AddComponent<Receiver>();
    EXPECT_TRUE(StandInPhone::SendMessage("SDK", "OnPing", "a"));
    EXPECT_FALSE(StandInPhone::SendMessage("SDK", "OnOther", "b"));
    EXPECT_FALSE(StandInPhone::SendMessage("Nobody", "OnPing", "c"));
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace Android
