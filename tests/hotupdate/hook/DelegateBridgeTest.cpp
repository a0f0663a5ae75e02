/*
 * Checks how a hooked native method passes its call to a replacement and takes the result back. In
 * the array form, the instance and arguments travel in an array taken from a pool, with
 * by-reference arguments inside wrappers. In the list form, a session gathers values into one
 * list, which the replacement receives as its single argument. The fixture installs a recording
 * pool, so tests can check that arrays are returned and cleared even when a call fails. Conversion
 * errors, exceptions and misuse of a session are covered alongside the normal paths.
 */
#include "hotupdate/hook/DelegateBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

#include "hotupdate/hook/CallableMethod.h"
#include "tests/hotupdate/hook/HookSample.h"

namespace {

using HookTests::HookSample;
using HookTests::Mode;
using HookTests::Replacement;
using IL::ObjectArray;
using IL::ObjectArrayPools;
using IL::RefOutParam;
using Runtime::Value;

// A queue pool that remembers what passed through it.
class RecordingPool final : public ObjectArrayPools::IPool {
public:
    // The stored handle and the returned one refer to the same array, which lets tests compare
    // arrays by identity later.
    ObjectArray New(int length) override { return taken.emplace_back(m_inner.New(length)); }
    void Delete(ObjectArray array) override {
        // The handle is copied before the move on the next line gives it to the inner pool.
        // Because the copy shares the array, a test can still look at its contents after the
        // return.
        given.push_back(array);
        m_inner.Delete(std::move(array));
    }

    std::vector<ObjectArray> taken;
    std::vector<ObjectArray> given;

private:
    ObjectArrayPools::QueuePool m_inner;
};

class DelegateBridgeTest : public ::testing::Test {
protected:
    // The current pool is shared state outside the fixture, so it is set before each test body
    // runs.
    void SetUp() override { ObjectArrayPools::SetCurrent(pool); }
    void TearDown() override {
        // Puts an ordinary pool in place, so that calls made after this test are not recorded in
        // its pool.
        ObjectArrayPools::SetCurrent(std::make_shared<ObjectArrayPools::QueuePool>());
    }

    static bool AllNull(const ObjectArray& array) {
        return std::all_of(array->begin(), array->end(), [](const Value& value) { return value.IsNull(); });
    }

    std::shared_ptr<RecordingPool> pool = std::make_shared<RecordingPool>();
    HookSample sample{1};
};

// The replacement sees the wrapper's value on entry and writes 42 into it; the caller's variable
// holds 7 before the call. An out argument arrives reset, a by-reference one with the caller's value.
TEST_F(DelegateBridgeTest, ByReferenceArgumentsTravelInAWrapperAndComeBack) {
    // The wrapper's position counts the instance as argument 0. TryTake(3, v) puts 3 at position 1
    // and the wrapper at 2, while Bump(v) has its wrapper at 1.
    const struct {
        const char* what;
        const char* slot;
        std::size_t wrapper;  // position among the replacement's arguments, after the instance
        std::function<void(HookSample&, int&)> call;
        int seen;
    } cases[] = {
        {"out", "__Hotfix_TryTake", 2, [](HookSample& s, int& v) { EXPECT_TRUE(s.TryTake(3, v)); }, 0},
        {"ref", "__Hotfix_Bump", 1, [](HookSample& s, int& v) { s.Bump(v); }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at -1, a value neither case expects, so a replacement that did not run cannot
        // pass unnoticed.
        int seen = -1;
        const Replacement replacement(c.slot, [&](std::span<Value> args) {
            const auto param = args[c.wrapper].Cast<std::shared_ptr<RefOutParam<int>>>();
            seen = param->value;
            param->value = 42;
            return Value(true);
        });
        int value = 7;
        c.call(sample, value);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(value, 42);
    }
}

TEST_F(DelegateBridgeTest, ResultIsUnboxedOrCastByTheRuntimesRules) {
    enum class Outcome { Ok, NullReference, InvalidCast };
    struct Case {
        const char* name;
        Value returned;
        std::function<void(HookSample&)> call;
        Outcome outcome;
    };
    // Each case gives the value a replacement returns and the native call that must convert it. An
    // int accepts an int or a boxed enum (Busy reads as 1) but not a long or text. Null fails for
    // int and enum, yet becomes an empty string for text.
    const Case cases[] = {
        {"int from int", Value(9), [](HookSample& s) { EXPECT_EQ(s.Add(1), 9); }, Outcome::Ok},
        {"int from null", Value(), [](HookSample& s) { s.Add(1); }, Outcome::NullReference},
        {"int from long", Value(std::int64_t{9}), [](HookSample& s) { s.Add(1); }, Outcome::InvalidCast},
        {"int from text", Value("9"), [](HookSample& s) { s.Add(1); }, Outcome::InvalidCast},
        {"int from its enum", Value::Box(Mode::Busy), [](HookSample& s) { EXPECT_EQ(s.Add(1), 1); },
         Outcome::Ok},
        {"enum from int", Value(1), [](HookSample& s) { EXPECT_EQ(s.GetMode(), Mode::Busy); }, Outcome::Ok},
        {"enum from null", Value(), [](HookSample& s) { s.GetMode(); }, Outcome::NullReference},
        {"text from null", Value(), [](HookSample& s) { EXPECT_EQ(s.Describe(1), ""); }, Outcome::Ok},
        {"text from int", Value(1), [](HookSample& s) { s.Describe(1); }, Outcome::InvalidCast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value returned = c.returned;
        const auto body = [returned](std::span<Value>) { return returned; };
        // The same body goes into all three slots, so a case can call whichever method has the
        // return type it needs.
        const Replacement add("__Hotfix_Add_0", body);
        const Replacement mode("__Hotfix_GetMode", body);
        const Replacement describe("__Hotfix_Describe_0", body);
        switch (c.outcome) {
            case Outcome::Ok:
                c.call(sample);
                break;
            case Outcome::NullReference:
                EXPECT_THROW(c.call(sample), Runtime::NullReferenceException);
                break;
            case Outcome::InvalidCast:
                EXPECT_THROW(c.call(sample), Runtime::InvalidCastException);
                break;
        }
    }
    // Every array taken must have been given back, including those from the calls that threw.
    EXPECT_EQ(pool->taken.size(), pool->given.size());
}

TEST_F(DelegateBridgeTest, FailedConversionLeavesByRefArgumentsAsAfterTheReset) {
    const Replacement replacement("__Hotfix_TryTake", [](std::span<Value> args) {
        // The wrapper is changed successfully, but the text result cannot become a boolean. The
        // conversion fails before anything is copied back, so the caller sees 0 from the reset,
        // neither 42 nor its original 7.
        args[2].Cast<std::shared_ptr<RefOutParam<int>>>()->value = 42;
        return Value("not a boolean");
    });
    int value = 7;
    EXPECT_THROW(sample.TryTake(3, value), Runtime::InvalidCastException);
    EXPECT_EQ(value, 0);
}

TEST_F(DelegateBridgeTest, ThrowingReplacementWritesNothingBack) {
    // The replacement changes both wrappers, then fails: a ref argument keeps the caller's value, an
    // out argument stays as reset before the call.
    const Replacement bump("__Hotfix_Bump", [](std::span<Value> args) -> Value {
        args[1].Cast<std::shared_ptr<RefOutParam<int>>>()->value = 99;
        throw Runtime::InvalidOperationException("replacement failed");
    });
    const Replacement take("__Hotfix_TryTake", [](std::span<Value> args) -> Value {
        args[2].Cast<std::shared_ptr<RefOutParam<int>>>()->value = 42;
        throw Runtime::InvalidOperationException("replacement failed");
    });
    int counter = 5;
    EXPECT_THROW(sample.Bump(counter), Runtime::InvalidOperationException);
    EXPECT_EQ(counter, 5);
    int value = 7;
    EXPECT_THROW(sample.TryTake(3, value), Runtime::InvalidOperationException);
    EXPECT_EQ(value, 0);
}

TEST_F(DelegateBridgeTest, ReplacedWrapperIsACastError) {
    const Replacement replacement("__Hotfix_TryTake", [](std::span<Value> args) {
        // Overwrites the argument slot itself instead of the value inside the wrapper. Reading the
        // wrapper back then finds a plain int, and the cast fails although the result was valid.
        args[2] = Value(42);
        return Value(true);
    });
    int value = 7;
    EXPECT_THROW(sample.TryTake(3, value), Runtime::InvalidCastException);
    EXPECT_EQ(value, 0);
}

TEST_F(DelegateBridgeTest, ArrayGoesBackClearedWhenTheReplacementThrows) {
    const Replacement replacement(
        "__Hotfix_Add_1", [](std::span<Value>) -> Value { throw std::runtime_error("replacement failed"); });
    EXPECT_THROW(sample.Add(2, 3), std::runtime_error);
    ASSERT_EQ(pool->taken.size(), 1u);
    ASSERT_EQ(pool->given.size(), 1u);
    EXPECT_EQ(pool->taken[0], pool->given[0]);
    // Three entries: the instance and the two arguments.
    EXPECT_EQ(pool->given[0]->size(), 3u);
    // Clearing matters because a pooled array would otherwise keep the instance and arguments
    // referenced until its next use.
    EXPECT_TRUE(AllNull(pool->given[0]));
}

TEST_F(DelegateBridgeTest, BridgeWithoutMethodIsANullReferenceAndReturnsItsArray) {
    // The slot is set by hand here because the bridge under test has no method at all.
    IL::HookSlot* slot = IL::HookSlot::Find("HookTests.HookSample", "__Hotfix_Add_0");
    slot->SetBridge(std::make_shared<IL::DelegateBridge>(nullptr));
    EXPECT_THROW(sample.Add(2), Runtime::NullReferenceException);
    // The slot is looked up by name and is not owned by this test, so the bridge has to be taken
    // out again before other tests call Add.
    slot->SetBridge(nullptr);
    ASSERT_EQ(pool->given.size(), 1u);
    // Compares handles, so it proves that the very array that was taken came back, despite the
    // failed call.
    EXPECT_EQ(pool->taken, pool->given);
}

TEST_F(DelegateBridgeTest, CallsOfOneLengthReuseOneArray) {
    std::vector<const Value*> arrays;
    const Replacement replacement("__Hotfix_Add_1", [&](std::span<Value> args) {
        // Only the address is kept for comparison; the contents are cleared once the call returns.
        arrays.push_back(args.data());
        return Value(0);
    });
    sample.Add(1, 2);
    sample.Add(3, 4);
    ASSERT_EQ(arrays.size(), 2u);
    // The second call gets the array that the first one returned, since both need the same length.
    EXPECT_EQ(arrays[0], arrays[1]);
    EXPECT_EQ(pool->given.size(), 2u);
    EXPECT_TRUE(AllNull(pool->given[0]));
}

TEST_F(DelegateBridgeTest, CallWithoutArgumentsUsesTheSharedEmptyArray) {
    IL::DelegateBridge bridge(std::make_shared<IL::CallableMethod>([](std::span<Value> args) {
        EXPECT_TRUE(args.empty());
        return Value(5);
    }));
    EXPECT_EQ(bridge.Call<int>(), 5);
    // A call with no arguments must not touch the pool at all.
    EXPECT_TRUE(pool->taken.empty());
    // The empty array is shared between calls, so it must still be empty after this one.
    EXPECT_TRUE(IL::EmptyObjs().objs()->empty());
}

TEST_F(DelegateBridgeTest, ListFormReadsTheOutValueFromPositionOne) {
    std::vector<Value> seen;
    // Position 0 of the list holds the instance and position 1 the argument 3. The replacement
    // overwrites position 1, and the caller reads its out value from there: 77.
    const Replacement replacement("__Hotfix_FindValue", [&](std::span<Value> args) {
        EXPECT_EQ(args.size(), 1u);
        auto list = args[0].Cast<std::shared_ptr<std::vector<Value>>>();
        // Copies the list before the write below, so the check on the argument still sees 3 and
        // not 77.
        seen = *list;
        (*list)[1] = Value(77);
        return Value(true);
    });
    int value = 0;
    EXPECT_TRUE(sample.FindValue(3, value));
    EXPECT_EQ(value, 77);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Cast<HookSample*>(), &sample);
    EXPECT_EQ(seen[1].Cast<int>(), 3);
    // The list form does not draw its arguments from the array pool.
    EXPECT_TRUE(pool->taken.empty());
}

TEST_F(DelegateBridgeTest, InParamsAddsEachValueInOrderAfterWhatCameBefore) {
    std::vector<Value> seen;
    IL::DelegateBridge bridge(std::make_shared<IL::CallableMethod>([&](std::span<Value> args) {
        seen = *args[0].Cast<std::shared_ptr<std::vector<Value>>>();
        return Value();
    }));
    const int values[] = {4, 5, 6};
    // Before a session starts there is no list to add to, so even a valid span fails.
    EXPECT_THROW(bridge.InParams(std::span<const int>(values)), Runtime::NullReferenceException);
    bridge.InvokeSessionStart();
    bridge.InParam(std::string("first"));
    bridge.InParams(std::span<const int>(values));
    // An empty span adds nothing, which leaves four entries: the text and the three numbers.
    bridge.InParams(std::span<const int>());
    bridge.Invoke(0);
    bridge.InvokeSessionEnd();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].Cast<std::string>(), "first");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(seen[i + 1].Cast<int>(), values[i]);
}

TEST_F(DelegateBridgeTest, ListFormOutsideASessionOrBeyondTheListFails) {
    IL::DelegateBridge bridge(std::make_shared<IL::CallableMethod>([](std::span<Value>) { return Value(); }));
    int value = 0;
    EXPECT_THROW(bridge.InParam(1), Runtime::NullReferenceException);
    bridge.InvokeSessionStart();
    bridge.InParam(1);
    bridge.Invoke(1);
    // The list holds one entry, so index 0 is valid and 1 is the first position past the end; -1
    // covers the lower bound.
    EXPECT_THROW(bridge.OutParam(1, value), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(bridge.OutParam(-1, value), Runtime::ArgumentOutOfRangeException);
    bridge.InvokeSessionEnd();
    // Index 0 was valid during the session. Once it has ended the list is gone, so the failure is
    // a null reference rather than a range error.
    EXPECT_THROW(bridge.OutParam(0, value), Runtime::NullReferenceException);
    EXPECT_THROW(bridge.InvokeSessionEndWithResult<int>(), Runtime::NullReferenceException);
}

}  // namespace
