/*
 * Checks hook slots from lookup to live replacement, using HookSample as the hooked class. The
 * first two tests look slots up by type and slot name; the others call the sample with slots empty
 * or filled. A Replacement fills one slot for its scope and empties it on destruction, so the
 * braces and declaration order in a test decide which calls are replaced. Slots belong to the
 * class's method and not to an instance, so a replacement left behind would reach later tests. The
 * last test fills and empties a slot while another thread keeps calling through it.
 */
#include "hotupdate/hook/HookSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Errors.h"
#include "tests/foundation/WaitFor.h"
#include "tests/hotupdate/hook/HookSample.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace {

using HookTests::HookSample;
using HookTests::Replacement;
using Runtime::Value;

using HookTesting::SlotCase;

// The key is the return type followed by the parameter types without the instance. A reference
// parameter ends in `&`, and the C++ enum appears under the name it was registered with.
TEST(HookSlotTest, SlotsAreFiledUnderTheirNamesInOverloadOrder) {
    const SlotCase cases[] = {
        {"HookTests.HookSample", "_c__Hotfix_ctor_0", ".ctor", "System.Void()"},
        {"HookTests.HookSample", "_c__Hotfix_ctor_1", ".ctor", "System.Void(System.Int32)"},
        {"HookTests.HookSample", "__Hotfix_Add_0", "Add", "System.Int32(System.Int32)"},
        {"HookTests.HookSample", "__Hotfix_Add_1", "Add", "System.Int32(System.Int32,System.Int32)"},
        {"HookTests.HookSample", "__Hotfix_Describe_0", "Describe", "System.String(System.Int32)"},
        {"HookTests.HookSample", "__Hotfix_Describe_1", "Describe", "System.String(System.String)"},
        {"HookTests.HookSample", "__Hotfix_TryTake", "TryTake", "System.Boolean(System.Int32,System.Int32&)"},
        {"HookTests.HookSample", "__Hotfix_Bump", "Bump", "System.Void(System.Int32&)"},
        {"HookTests.HookSample", "__Hotfix_GetMode", "GetMode", "HookTests.Mode()"},
        {"HookTests.HookSample", "__Hotfix_get_Count", "get_Count", "System.Int32()"},
        {"HookTests.HookSample", "__Hotfix_set_Count", "set_Count", "System.Void(System.Int32)"},
        {"HookTests.HookSample", "__Hotfix_Twice", "Twice", "System.Int32(System.Int32)"},
        {"HookTests.HookSample", "__Hotfix_Clear", "Clear", "System.Void()"},
        {"HookTests.HookSample", "__Hotfix_HookTests.IResettable.Reset", "HookTests.IResettable.Reset",
         "System.Void()"},
        // The inherited instance overloads come first.
        {"HookTests.HookSampleChild", "__Hotfix_Add_2", "Add",
         "System.Int32(System.Int32,System.Int32,System.Int32)"},
    };
    HookTesting::ExpectSlotsFiled(cases);
    // The key of a static method looks like that of an instance method, so being static has to be
    // checked separately.
    EXPECT_TRUE(IL::HookSlot::Find("HookTests.HookSample", "__Hotfix_Twice")->Method().IsStatic());
}

// The near misses cover a missing overload number, wrong letter case, a property without get_ or
// set_, and a type without its namespace. Add_2 is filed under the child alone, and the child does
// not answer for the inherited Twice.
TEST(HookSlotTest, LookupNeedsTheExactTypeAndSlotName) {
    const std::pair<const char*, const char*> misses[] = {
        {"HookTests.HookSample", "__Hotfix_Add"},
        {"HookTests.HookSample", "__hotfix_Add_0"},
        {"HookTests.HookSample", "__Hotfix_Add_2"},
        {"HookTests.HookSample", "_c__Hotfix_ctor"},
        {"HookTests.HookSample", "__Hotfix_Count"},
        {"HookTests.HookSample", "hotfix_Twice"},
        {"HookTests.HookSampleChild", "__Hotfix_Twice"},
        {"HookTests.Missing", "__Hotfix_Twice"},
        {"HookSample", "__Hotfix_Twice"},
    };
    HookTesting::ExpectNoSlots(misses);
}

TEST(HookSlotTest, EmptySlotRunsTheBody) {
    HookSample sample(1);
    EXPECT_EQ(sample.Add(2, 3), 6);
    EXPECT_EQ(sample.BodyRuns(), 1);
}

// The replaced call returns 100 and leaves m_count at 1, so Add(4) then gives 5. That is the
// single body run counted, and after the scope Add(2, 3) gives 5 + 2 + 3 = 10.
TEST(HookSlotTest, ReplacementGetsTheInstanceFirstAndItsResultReplacesTheBody) {
    HookSample sample(1);
    // Copies are kept because the span does not own the arguments, which are checked after the
    // replacement has gone.
    std::vector<Value> seen;
    {
        const Replacement replacement("__Hotfix_Add_1", [&](std::span<Value> args) {
            seen.assign(args.begin(), args.end());
            return Value(100);
        });
        EXPECT_EQ(sample.Add(2, 3), 100);
        EXPECT_EQ(sample.Add(4), 5);  // the other overload keeps its body
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Cast<HookSample*>(), &sample);
    EXPECT_EQ(seen[1].Cast<int>(), 2);
    EXPECT_EQ(seen[2].Cast<int>(), 3);
    EXPECT_EQ(sample.BodyRuns(), 1);
    EXPECT_EQ(sample.Add(2, 3), 10);
}

TEST(HookSlotTest, StaticMethodPassesNoInstance) {
    const Replacement replacement("__Hotfix_Twice", [](std::span<Value> args) {
        EXPECT_EQ(args.size(), 1u);
        return Value(args[0].Cast<int>() + 1);
    });
    EXPECT_EQ(HookSample::Twice(20), 21);
}

// The initialiser stores 7 before the slot is invoked, so the replacement reads 7 and then sets 7
// * 2 = 14.
TEST(HookSlotTest, ConstructorRunsItsBodyThenItsSlot) {
    int countSeen = -1;
    const Replacement replacement("_c__Hotfix_ctor_1", [&](std::span<Value> args) {
        EXPECT_EQ(args.size(), 2u);
        HookSample* self = args[0].Cast<HookSample*>();
        countSeen = self->Count();
        self->SetCount(args[1].Cast<int>() * 2);
        return Value();
    });
    const HookSample sample(7);
    EXPECT_EQ(countSeen, 7);
    EXPECT_EQ(sample.Count(), 14);
    const HookSample other;  // another overload, another slot
    EXPECT_EQ(other.Count(), 0);
}

TEST(HookSlotTest, PropertyAccessorsHaveOneSlotEach) {
    HookSample sample(3);
    const Replacement getter("__Hotfix_get_Count", [](std::span<Value>) { return Value(42); });
    // The setter's slot is still empty here, so 5 really is stored although the getter answers 42.
    sample.SetCount(5);
    EXPECT_EQ(sample.Count(), 42);
    const Replacement setter("__Hotfix_set_Count", [](std::span<Value>) { return Value(); });
    sample.SetCount(9);
    // Count() is still replaced, so the stored value is read through Add(0), which uses the field
    // itself. The 5 shows that SetCount(9) was swallowed.
    EXPECT_EQ(sample.Add(0), 5);
}

TEST(HookSlotTest, ReplacementMayEmptyItsOwnSlotDuringTheCall) {
    HookSample sample;
    // The lambda may name `replacement` inside its own initialiser because it runs no earlier than
    // the first Add below. Its 200 is returned without touching m_count, so the second Add gives 0
    // + 2 = 2.
    Replacement replacement("__Hotfix_Add_0", [&](std::span<Value> args) {
        // The bridge being run stays alive until the call returns.
        replacement.Slot().SetBridge(nullptr);
        return Value(args[1].Cast<int>() * 100);
    });
    EXPECT_EQ(sample.Add(2), 200);
    EXPECT_FALSE(replacement.Slot());
    EXPECT_EQ(sample.Add(2), 2);
}

TEST(HookSlotTest, SlotFilledAndEmptiedWhileAWorkerCallsThroughIt) {
    HookSample sample;
    sample.SetCount(5);
    std::atomic<bool> stop{false};
    std::atomic<int> replaced{0};
    std::atomic<int> wrong{0};
    std::thread worker([&] {
        while (!stop.load()) {
            // An exception leaving a thread function ends the process, so the expected one is
            // caught here.
            try {
                const int count = sample.Count();
                if (count == 42) {
                    ++replaced;
                } else if (count != 5) {
                    // The stored count is 5 and the replacement gives 42; a call that returns has
                    // no other valid answer.
                    ++wrong;
                }
            } catch (const Runtime::NullReferenceException&) {
                // Emptied between the check and the call: the one error a null delegate gives.
            }
        }
    });
    for (int round = 0; round < 20; ++round) {
        // Read before the slot is filled, so no replaced call of this round is missed. Waiting for
        // the number to grow ensures that the worker ran in between, and the end of the round
        // empties the slot again.
        const int before = replaced.load();
        const Replacement getter("__Hotfix_get_Count", [](std::span<Value>) { return Value(42); });
        const bool seen = Testing::WaitFor([&] { return replaced.load() > before; });
        EXPECT_TRUE(seen) << "round " << round;
        if (!seen) {
            // Leaves the loop instead of the test: destroying a thread that was not joined would
            // terminate the process, so the stop and join below must be reached.
            break;
        }
    }
    stop = true;
    worker.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
