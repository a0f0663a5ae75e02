/*
 * Drives RefType handles against classes of the fixture assembly and checks both what comes back
 * and what is logged. A test builds a handle from a type name, an instance or a type, then reaches
 * fields, properties and methods by name through it. The base fixture sets up the registry that
 * Help searches before the test body starts. Its log collects entries over the whole test, so the
 * counts asserted here are running totals.
 */
#include "hotupdate/reflection/RefType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/reflection/RefMethodInfo.h"
#include "platform/engine/Log.h"
#include "platform/script/Object.h"
#include "tests/hotupdate/reflection/ReflectionTestSupport.h"

namespace {

using Engine::LogType;
using qorm::RefType;
using qorm::IL::Help;

class RefTypeTest : public ReflectionTest::Fixture {};

TEST_F(RefTypeTest, ReadsAndWritesMembersByName) {
    RefType calls("Reflect.Calls");
    ASSERT_FALSE(calls.Instance().IsNull());
    EXPECT_EQ(calls.InvokeMethodReturn("Add", 4).Cast<std::int32_t>(), 4);
    calls.SetField("total", 10);
    EXPECT_EQ(calls.GetField("total").Cast<std::int32_t>(), 10);
    // Both, ReadOnly and total work on the same number: the 12 written here replaces the 10, and
    // ReadOnly and total then read 12.
    calls.SetProperty("Both", 12);
    EXPECT_EQ(calls.GetProperty("ReadOnly").Cast<std::int32_t>(), 12);
    EXPECT_EQ(calls.InvokeMethodReturn("Echo", std::string("hi")).Cast<std::string>(), "hi");
    EXPECT_EQ(log->Count(LogType::Error), 0u);

    // Wrapping an instance makes no new object, so this handle sees the 12 written through the
    // first one.
    RefType wrapped(calls.Instance());
    EXPECT_EQ(wrapped.FullName(), "Reflect.Calls");
    EXPECT_EQ(wrapped.GetField("total").Cast<std::int32_t>(), 12);
}

TEST_F(RefTypeTest, MissingMembersLogOnEveryCallUnlessTried) {
    RefType calls("Reflect.Calls");
    // The Try forms keep a missing member out of the error log; the plain form adds one error per
    // call, so two calls give two.
    calls.TryInvokeMethod("Missing");
    EXPECT_TRUE(calls.TryGetField("missing").IsNull());
    EXPECT_EQ(log->Count(LogType::Error), 0u);
    calls.InvokeMethod("Missing");
    calls.InvokeMethod("Missing", 1, 2);
    EXPECT_EQ(log->Count(LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("type:Reflect.Calls field:Missing not find!"));
    calls.GetProperty("Missing");
    EXPECT_TRUE(log->Contains("type:Reflect.Calls Property:Missing not find!"));
}

TEST_F(RefTypeTest, FailuresAreLoggedTwiceAndAnswerNull) {
    RefType calls("Reflect.Calls");
    EXPECT_TRUE(calls.InvokeMethodReturn("Throw").IsNull());
    EXPECT_TRUE(log->Contains("InvokeMethodReturn type:Calls name:Throw"));
    EXPECT_EQ(log->Count(LogType::Exception), 1u);

    // Found by name alone: the first overload takes one argument, so two fail.
    EXPECT_TRUE(calls.InvokeMethodReturn("Add", 1, 2).IsNull());
    EXPECT_EQ(log->Count(LogType::Exception), 2u);

    // ReadOnly exists but can't be written, which counts as a failure and not as a miss, so the
    // Try form logs it too. Both types in its message are System.Int32, so the value's type isn't
    // what fails.
    calls.SetProperty("ReadOnly", 3);
    EXPECT_TRUE(log->Contains("SetProperty type:Calls name:ReadOnly"));
    calls.TrySetProperty("ReadOnly", 3);
    EXPECT_TRUE(
        log->Contains("TrySetProperty type:Calls name:ReadOnly type:System.Int32 propertyType:System.Int32"));
}

TEST_F(RefTypeTest, MissesOfOneKindLeaveTheOthersFindable) {
    RefType calls("Reflect.Calls");
    // The failed property lookup has to come first: a miss remembered by name alone would then
    // hide the method Probe.
    EXPECT_TRUE(calls.TryGetProperty("Probe").IsNull());
    EXPECT_EQ(calls.InvokeMethodReturn("Probe").Cast<std::int32_t>(), 7);
}

TEST_F(RefTypeTest, UnknownTypeNameGivesAHandleWithoutInstance) {
    RefType missing("Reflect.Nothing");
    EXPECT_TRUE(log->Contains("type:Reflect.Nothing not find!"));
    EXPECT_TRUE(missing.Instance().IsNull());
    EXPECT_TRUE(missing.GetField("x").IsNull());
    EXPECT_TRUE(log->Contains("type:Reflect.Nothing field:x not find!"));
}

TEST_F(RefTypeTest, StaticHandleAndParentConstructor) {
    // There is no object behind this handle, and the call below succeeds because Echo needs none.
    RefType statics(true, Help::GetType("Reflect.Calls"));
    EXPECT_TRUE(statics.Instance().IsNull());
    EXPECT_EQ(statics.InvokeMethodReturn("Echo", std::string("s")).Cast<std::string>(), "s");

    RefType parent("Reflect.DerivedArg");
    RefType holder("Reflect.Holder", parent.Instance());
    EXPECT_EQ(holder.GetField("made").Cast<std::string>(), "base");
}

TEST_F(RefTypeTest, RefMethodInfoLogsTheTargetsType) {
    RefType calls("Reflect.Calls");
    const qorm::IL::MethodInfo* method = Help::GetMethod(calls.Type(), "Throw");
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(qorm::RefMethodInfo::InvokeMethod(*method, calls.Instance()).IsNull());
    EXPECT_TRUE(log->Contains("InvokeMethod instance :Reflect.Calls name:Throw"));
    const qorm::IL::MethodInfo* add = Help::GetMethod(calls.Type(), "Add");
    EXPECT_EQ(qorm::RefMethodInfo::InvokeMethod(*add, calls.Instance(), 5).Cast<std::int32_t>(), 5);
}

}  // namespace
