/*
 * Tests the handle through which a replacement runs the native body it replaces. Running through
 * the handle empties the method's slot, calls the body or a given function, and puts the handle's
 * bridge back. Some tests install replacements from the fixture assembly and look at the results
 * and run counts of Sample. Others build a Hotfix by hand over a slot to watch the slot, the
 * argument array or the messages.
 */
#include "hotupdate/runtime/Hotfix.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/Timer.h"
#include "hotupdate/hook/CallableMethod.h"
#include "hotupdate/hook/ObjectArrayPools.h"
#include "hotupdate/reflection/Help.h"
#include "tests/hotupdate/runtime/RuntimeTestSupport.h"

namespace {

using Engine::LogType;
using HotTests::Sample;
using qorm::Hotfix;
using qorm::IL::Help;

class HotfixTest : public RuntimeTest::InstallFixture {
protected:
    ~HotfixTest() override {
        // The current pool is shared beyond one test and a test below swaps it, so a fresh queue
        // pool is put in place afterwards.
        IL::ObjectArrayPools::SetCurrent(std::make_shared<IL::ObjectArrayPools::QueuePool>());
    }

    static std::shared_ptr<IL::DelegateBridge> Bridge(int answer) {
        return std::make_shared<IL::DelegateBridge>(std::make_shared<IL::CallableMethod>(
            [answer](std::span<Runtime::Value>) { return Runtime::Value(answer); }));
    }
};

TEST_F(HotfixTest, TheNativeBodyRunsWithTheSlotEmptiedAndTheBridgeComesBack) {
    Install({"HotTests.Through"});
    Sample sample;
    // The body gives 6 and the replacement answers 7. A single body run shows that the inner call
    // met an empty slot and didn't go back to the replacement.
    EXPECT_EQ(sample.Twice(3), 7);
    EXPECT_EQ(sample.BodyRuns(), 1);
    EXPECT_FALSE(sample.SlotFilledInBody());
    EXPECT_TRUE(Slot("__Hotfix_Twice"));
    EXPECT_EQ(sample.Twice(4), 9);
    EXPECT_EQ(sample.BodyRuns(), 2);

    // The handle of "__Hotfix_Foo_1" is the second Foo in overload order, the one of a text.
    EXPECT_EQ(sample.Foo("ab"), 4);
    EXPECT_EQ(log->Count(LogType::Error), 0u);
}

TEST_F(HotfixTest, AThrowingBodyIsLoggedAndGivesNull) {
    Install({"HotTests.Through"});
    Sample sample;
    // The body's error doesn't reach this caller, who gets -1, and the slot is filled again
    // although the body threw.
    EXPECT_EQ(sample.Fail(2), -1);
    EXPECT_EQ(sample.BodyRuns(), 1);
    EXPECT_FALSE(sample.SlotFilledInBody());
    EXPECT_TRUE(Slot("__Hotfix_Fail"));
    EXPECT_EQ(log->Count(LogType::Exception), 1u);
    EXPECT_TRUE(log->Contains("Fail 2"));
}

TEST_F(HotfixTest, ManagedActionsRunGuardedWithTheSlotEmptied) {
    Install({"HotTests.Through"});
    EXPECT_EQ(Sample::Square(3), 10);
    EXPECT_EQ(Sample::SquareRuns(), 1);
    EXPECT_TRUE(log->Contains("inside"));
    EXPECT_EQ(log->Count(LogType::Exception), 1u);
    EXPECT_TRUE(Slot("__Hotfix_Square"));
}

TEST_F(HotfixTest, TheHandlesBridgeGoesBackWhateverTheSlotHeldMeanwhile) {
    IL::HookSlot& slot = Slot("__Hotfix_Twice");
    const auto own = Bridge(1);
    const auto other = Bridge(2);
    slot.SetBridge(own);
    Hotfix handle(&slot, qorm::IL::MethodInfo(*Runtime::TypeOf<Sample>().FindMethodInfo("Twice")[0]), own);
    Sample sample;
    handle.Run([&] {
        EXPECT_FALSE(slot);
        EXPECT_EQ(sample.Twice(2), 4);
        // Leaves a foreign bridge in the slot; Run must still end with the handle's own one and
        // not keep what it finds.
        slot.SetBridge(other);
    });
    EXPECT_EQ(slot.Bridge(), own);

    const Runtime::Value result = handle.Run(std::function<Runtime::Value()>([&] {
        slot.SetBridge(nullptr);
        return Runtime::Value(sample.Twice(5));
    }));
    EXPECT_EQ(result.Cast<int>(), 10);
    EXPECT_EQ(slot.Bridge(), own);

    handle.Release();
    EXPECT_FALSE(slot);
}

TEST_F(HotfixTest, ObjectsTravelInAPooledArrayThatGoesBackAfterAnError) {
    auto pool = std::make_shared<IL::ObjectArrayPools::ListPool>();
    IL::ObjectArrayPools::SetCurrent(pool);
    IL::HookSlot& slot = Slot("__Hotfix_Sum");
    Hotfix handle(&slot, qorm::IL::MethodInfo(*Runtime::TypeOf<Sample>().FindMethodInfo("Sum")[0]), nullptr);
    Sample sample;
    const Runtime::Value self = Runtime::Value::Box(&sample);
    EXPECT_EQ(handle.Invoke(self, 1, 2, 3).Cast<int>(), 6);
    const IL::ObjectArray first = IL::ObjectArrayPools::New(3);
    // The elements must be null: arguments left over from the call above would otherwise show up
    // in the next user's array.
    for (const Runtime::Value& element : *first) {
        EXPECT_TRUE(element.IsNull());
    }
    IL::ObjectArrayPools::Delete(first);

    EXPECT_TRUE(handle.Invoke(self, -1, 2, 3).IsNull());
    EXPECT_EQ(log->Count(LogType::Exception), 1u);
    // The body threw on -1, yet the pool hands out the same array again, so the failed call didn't
    // keep it.
    EXPECT_EQ(IL::ObjectArrayPools::New(3), first);
    // Without a bridge the slot stays empty after each call.
    EXPECT_FALSE(slot);
}

TEST_F(HotfixTest, AHandleMadeByTypeAndNamesInstallsItsReplacement) {
    const qorm::IL::TypeInfo sample = Runtime::TypeOf<Sample>();
    const qorm::IL::TypeInfo maker = Help::GetType("HotTests.Maker");
    {
        Hotfix missing(sample, "__Hotfix_Square", "Square", maker, "Cube");
        EXPECT_TRUE(log->Contains("HotTests.Sample.Square Replace Maker.Cube"));
        EXPECT_EQ(log->Count(LogType::Error), 1u);
        EXPECT_FALSE(Slot("__Hotfix_Square"));
        // Without a slot the constructor just logs; the exception comes once the handle is run.
        Hotfix noSlot(sample, "__Hotfix_Cube", "Cube", maker, "Square");
        EXPECT_TRUE(log->Contains("type field:HotTests.Sample.__Hotfix_Cube not find!"));
        EXPECT_THROW(noSlot.Run([] {}), Runtime::NullReferenceException);
        Hotfix noMethod(sample, "__Hotfix_Square", "Cube", maker, "Square");
        EXPECT_TRUE(log->Contains("type method HotTests.Sample.Cube not find!"));
        // This form is given one name and the replacement's type. A method that isn't static is
        // refused, and the slot stays empty.
        Hotfix instance(sample, "Twice", Help::GetType("HotTests.Errors"));
        EXPECT_TRUE(log->Contains("Hotfix type:HotTests.Errors funName:Twice methodInfo is not static!"));
        EXPECT_FALSE(Slot("__Hotfix_Twice"));
    }

    // Made by interpreted code.
    Managed("HotTests.Maker").Invoke("Make", {});
    EXPECT_TRUE(log->Contains("HotTests.Sample.Square Replace Maker.Square"));
    // The native body runs once for its 9 and the call answers 90; after Release the same call
    // gives the plain 9.
    EXPECT_EQ(Sample::Square(3), 90);
    EXPECT_EQ(Sample::SquareRuns(), 1);
    Managed("HotTests.Maker").Invoke("Release", {});
    EXPECT_EQ(Sample::Square(3), 9);
}

TEST_F(HotfixTest, AReplacementInAClassOfTheSystemIsReachedThroughItsSlot) {
    Install({"HotTests.TimerPatch"});
    const auto timer = std::make_shared<Timer>();
    // The property is hooked through its getter, so the slot is named after get_IsPlaying, while
    // the replacement is called Playing.
    EXPECT_TRUE(timer->IsPlaying());
    timer->Start();
    EXPECT_FALSE(timer->IsPlaying());
    EXPECT_TRUE(log->Contains("type:TimerPatch method:Playing Replace Timer.__Hotfix_get_IsPlaying!"));
    EXPECT_EQ(log->Count(LogType::Error), 0u);
}

}  // namespace
