#include "hotupdate/runtime/hotMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/Timer.h"
#include "hotupdate/reflection/Help.h"
#include "platform/runtime/Errors.h"
#include "tests/hotupdate/runtime/RuntimeTestSupport.h"

namespace {

using Engine::LogType;
using HotTests::Sample;
using qorm::hotMgr;
using qorm::IL::Help;

class hotMgrTest : public RuntimeTest::InstallFixture {};

TEST_F(hotMgrTest, EveryFormOfTheMarkerNamesItsSlot) {
    const struct {
        const char* type;
        const char* slot;
        std::function<int(Sample&)> call;
        int expected;
    } cases[] = {
        {"HotTests.Arity0", "__Hotfix_Twice", [](Sample& s) { return s.Twice(3); }, -1},
        {"HotTests.Arity1Type", "__Hotfix_Square", [](Sample&) { return Sample::Square(3); }, -2},
        {"HotTests.Arity1Slot", "__Hotfix_Foo_0", [](Sample& s) { return s.Foo(3); }, -3},
        {"HotTests.Arity1Name", "__Hotfix_Twice", [](Sample& s) { return s.Twice(3); }, -4},
        {"HotTests.Arity2Type", "__Hotfix_Foo_2", [](Sample& s) { return s.Foo(1, 2); }, -5},
        {"HotTests.Arity2Name", "__Hotfix_Foo_1", [](Sample& s) { return s.Foo("ab"); }, -6},
        {"HotTests.Arity3Type", "__Hotfix_Twice", [](Sample& s) { return s.Twice(3); }, 1006},
        {"HotTests.Arity3Name", "__Hotfix_Square", [](Sample&) { return Sample::Square(3); }, 10},
        {"HotTests.ArityNull", "__Hotfix_Twice", [](Sample& s) { return s.Twice(3); }, -7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Install({c.type});
        IL::HookSlot& slot = Slot(c.slot);
        EXPECT_TRUE(slot);
        EXPECT_TRUE(hotMgr::Fields().contains(&slot));
        Sample sample;
        EXPECT_EQ(c.call(sample), c.expected);
        slot.SetBridge(nullptr);
    }
    EXPECT_EQ(log->Count(LogType::Error), 0u);
    EXPECT_TRUE(log->Contains("type:Arity2Name method:Any Replace Sample.__Hotfix_Foo_1!"));
}

TEST_F(hotMgrTest, PlatformListsOfClassAndMethodAreReadApart) {
    Install({"HotTests.OtherPlatforms"});
    EXPECT_FALSE(Slot("__Hotfix_Twice"));
    EXPECT_TRUE(log->Contains("platorms:LinuxPlayer type:OtherPlatforms not hotfix!"));
    EXPECT_EQ(log->Count(LogType::Warning), 1u);

    Install({"HotTests.HerePlatforms"});
    EXPECT_EQ(Sample().Twice(1), -9);
    Slot("__Hotfix_Twice").SetBridge(nullptr);

    Install({"HotTests.MethodPlatforms"});
    EXPECT_FALSE(Slot("__Hotfix_Twice"));
    EXPECT_TRUE(log->Contains("platorms:LinuxPlayer type:MethodPlatforms.Twice not hotfix!"));
    EXPECT_EQ(Sample::Square(2), -11);
}

TEST_F(hotMgrTest, AnUnknownPlatformSkipsItsClassAndInstallationGoesOn) {
    Install({"HotTests.BadPlatformLater", "HotTests.BadPlatform", "HotTests.Arity2Type"});
    EXPECT_EQ(log->Count(LogType::Exception), 2u);
    // Filled before the error: stays filled.
    EXPECT_EQ(Sample::Square(2), -13);
    Sample sample;
    EXPECT_EQ(sample.Twice(2), 4);
    EXPECT_EQ(sample.Foo(1, 2), -5);
}

TEST_F(hotMgrTest, BrokenRulesAreLoggedAndSkipOneReplacement) {
    Install({"HotTests.NoType", "HotTests.Errors"});
    for (const char* line : {
             "type:NoType method:Twice not set srcType!",
             "type:Errors method:Twice is not static fun!",
             "hotType:Errors method:Missing not find srcType:HotTests.Sample.__Hotfix_Nothing hot field!",
             "hotType:Errors fieldName:__Hotfix_Square type:System.Int32 is not qorm.Hotfix!",
             "hotType:Errors fieldName:__Hotfix_Foo_0 set_hot_field_name:absent not find!",
         }) {
        EXPECT_TRUE(log->Contains(line)) << line;
    }
    EXPECT_EQ(log->Count(LogType::Error), 5u);
    Sample sample;
    EXPECT_EQ(sample.Twice(2), 4);
    // The slot is filled even where the handle is not given.
    EXPECT_EQ(Sample::Square(2), -18);
    EXPECT_EQ(sample.Foo(2), -19);
}

TEST_F(hotMgrTest, SlotNamesThatNameNoMethodGiveNoHandle) {
    Install({"HotTests.Unnamed"});
    // The name is the slot's without its first nine characters, as for "__Hotfix_".
    EXPECT_TRUE(log->Contains("type:Unnamed method:x_ctor not find by Field!"));
    EXPECT_TRUE(log->Contains("type:Unnamed method:Level not find by Field!"));
    EXPECT_TRUE(Managed("HotTests.Unnamed").GetStaticField("_c__Hotfix_ctor").IsNull());
    EXPECT_TRUE(Managed("HotTests.Unnamed").GetStaticField("__Hotfix_Level_5").IsNull());
    Sample sample;
    EXPECT_EQ(sample.Level_5(), -20);
}

TEST_F(hotMgrTest, TheLaterOfTwoReplacementsOfOneSlotWins) {
    Install({"HotTests.First", "HotTests.Second"});
    EXPECT_EQ(Sample().Twice(1), -22);
    EXPECT_TRUE(log->Contains("type:First method:Twice Replace Sample.__Hotfix_Twice!"));
    EXPECT_TRUE(log->Contains("type:Second method:Twice Replace Sample.__Hotfix_Twice!"));
    EXPECT_EQ(hotMgr::Fields().size(), 1u);
}

TEST_F(hotMgrTest, OverloadsAreNumberedByParameterCountThenKey) {
    const auto foo = hotMgr::FindMethodInfo(Runtime::TypeOf<Sample>(), "Foo");
    ASSERT_EQ(foo.size(), 3u);
    EXPECT_EQ(hotMgr::GetKey(*foo[0]), "System.Int32(System.Int32)");
    EXPECT_EQ(hotMgr::GetKey(*foo[1]), "System.Int32(System.String)");
    EXPECT_EQ(hotMgr::GetKey(*foo[2]), "System.Int32(System.Int32,System.Int32)");
}

// The installer finds every slot of the program by the name the slot declares, and the handle's
// method of each is the slot's own.
TEST_F(hotMgrTest, EveryDeclaredSlotIsFoundWithItsOwnMethod) {
    const Timer linked;  // its slots join the list
    std::size_t checked = 0;
    for (IL::HookSlot* slot : IL::HookSlot::All()) {
        const std::string name = slot->Name();
        const std::string& type = slot->DeclaringType().FullName();
        SCOPED_TRACE(type + " " + name);
        EXPECT_EQ(IL::HookSlot::Find(type, name), slot);
        hotMgr::NameToSorted sorted;
        std::string methodName;
        const auto method = hotMgr::MethodOfSlot(slot->DeclaringType(), name, sorted, methodName);
        if (slot->Method().IsConstructor() || name == "__Hotfix_Level_5") {
            EXPECT_FALSE(method);
        } else {
            ASSERT_TRUE(method);
            EXPECT_EQ(method->Native(), &slot->Method());
            ++checked;
        }
    }
    EXPECT_GT(checked, 20u);
}

TEST_F(hotMgrTest, ReplaceFieldFillsAndEmptiesOneSlot) {
    const qorm::IL::TypeInfo sample = Runtime::TypeOf<Sample>();
    const qorm::IL::MethodInfo* replacement = Help::GetMethod(Help::GetType("HotTests.Arity1Type"), "Square");
    const qorm::IL::MethodInfo* instance = Help::GetMethod(Help::GetType("HotTests.Errors"), "Twice");
    EXPECT_TRUE(hotMgr::ReplaceFunc(sample, "Square", replacement));
    EXPECT_EQ(Sample::Square(2), -2);
    EXPECT_TRUE(log->Contains("ReplaceFunction type:Sample fieldName:__Hotfix_Square"));
    EXPECT_FALSE(hotMgr::Fields().contains(&Slot("__Hotfix_Square")));

    EXPECT_FALSE(hotMgr::ReplaceField(sample, "__Hotfix_Twice", instance));
    EXPECT_TRUE(log->Contains("ReplaceField type:Sample fieldName:__Hotfix_Twice methodInfo is not static!"));
    EXPECT_FALSE(hotMgr::ReplaceField(sample, "__Hotfix_None", replacement));
    EXPECT_TRUE(log->Contains("ReplaceField type:Sample fieldName:__Hotfix_None not find!"));

    EXPECT_TRUE(hotMgr::ReplaceFunc(sample, "Square", nullptr));
    EXPECT_TRUE(log->Contains("ReplaceFunction type:Sample fieldName:__Hotfix_Square Cannel!"));
    EXPECT_EQ(Sample::Square(2), 4);
}

TEST_F(hotMgrTest, AttributeArgumentsNameTypesByFullName) {
    EXPECT_EQ(hotMgr::GetTypeByName("HotTests.Sample"), qorm::IL::TypeInfo(Runtime::TypeOf<Sample>()));
    EXPECT_FALSE(hotMgr::GetType(""));
    EXPECT_FALSE(hotMgr::GetType({}));
    EXPECT_FALSE(hotMgr::GetType(5));
    EXPECT_EQ(hotMgr::GetType("HotTests.Sample"), qorm::IL::TypeInfo(Runtime::TypeOf<Sample>()));
    EXPECT_EQ(hotMgr::GetCurrentPlatform(), Engine::RuntimePlatform::LinuxPlayer);
}

TEST_F(hotMgrTest, AutomaticInitsRunInListOrderEachInItsOwnGuard) {
    const std::vector<qorm::IL::TypeInfo> types =
        Types({"HotTests.AutoFirst", "HotTests.AutoFailing", "HotTests.AutoInstance", "HotTests.AutoWithout",
               "HotTests.AutoWithParameter", "HotTests.NotMarked", "HotTests.AutoLast"});
    const std::vector<std::string> ran =
        hotMgr::InitByProperty(Help::GetType("qorm.AutoInitAndRelease"), "Init", types);
    EXPECT_EQ(ran, (std::vector<std::string>{"HotTests.AutoFirst", "HotTests.AutoLast"}));
    EXPECT_EQ(Managed("HotTests.AutoFirst").GetStaticField("log").Cast<std::string>(), "first;last;");
    EXPECT_TRUE(log->Contains("hot type:HotTests.AutoInstance method:Init not static!"));
    EXPECT_EQ(log->Count(LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("auto failed"));
    EXPECT_EQ(log->Count(LogType::Exception), 1u);
}

}  // namespace
