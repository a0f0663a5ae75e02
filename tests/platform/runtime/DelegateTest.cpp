/*
 * Pins down when two delegates count as equal, and what calling or building an empty one does.
 * Equality rests on the function, or on the target together with its method or identity tag. A
 * plain lambda has neither, so it equals just its own copies. Code that removes handlers by value
 * depends on these rules.
 */
#include "platform/runtime/Delegate.h"

#include <gtest/gtest.h>

#include "platform/runtime/Errors.h"

namespace Runtime {
namespace {

int Twice(int x) {
    return 2 * x;
}
int Thrice(int x) {
    return 3 * x;
}

struct Counter {
    int total = 0;
    int Add(int x) { return total += x; }
    int Sub(int x) { return total -= x; }
    int Peek(int x) const { return total + x; }
};

struct Padding {
    int pad = 0;
};

// Counter sits at a non-zero offset inside Owner, so a derived pointer differs from the base one.
struct Owner : Padding, Counter {};

using IntHandler = Delegate<int(int)>;

TEST(DelegateTest, SameFunctionOrTargetAndMethodAreEqual) {
    Counter a;
    Counter b;
    EXPECT_EQ(IntHandler(&Twice), IntHandler(&Twice));
    EXPECT_FALSE(IntHandler(&Twice) == IntHandler(&Thrice));
    EXPECT_EQ(IntHandler(&a, &Counter::Add), IntHandler(&a, &Counter::Add));
    EXPECT_FALSE(IntHandler(&a, &Counter::Add) == IntHandler(&b, &Counter::Add));
    EXPECT_FALSE(IntHandler(&a, &Counter::Add) == IntHandler(&a, &Counter::Sub));
    // Binding a const method through a const or a non-const pointer gives equal delegates.
    EXPECT_EQ(IntHandler(&a, &Counter::Peek), IntHandler(static_cast<const Counter*>(&a), &Counter::Peek));
    EXPECT_EQ(IntHandler(), IntHandler());
    EXPECT_FALSE(IntHandler() == IntHandler(&Twice));
}

TEST(DelegateTest, DerivedAndBasePointersToOneObjectAreOneTarget) {
    Owner owner;
    const IntHandler viaDerived(&owner, &Counter::Add);
    const IntHandler viaBase(static_cast<Counter*>(&owner), &Counter::Add);
    EXPECT_EQ(viaDerived, viaBase);
    // The stored target is the address of the Counter part, not of the Owner, which is why both
    // routes compare equal.
    EXPECT_EQ(viaDerived.Target(), static_cast<const void*>(static_cast<Counter*>(&owner)));
    EXPECT_EQ(viaDerived(4), 4);
    EXPECT_EQ(owner.total, 4);
}

TEST(DelegateTest, LambdasAreDistinctUnlessGivenAnIdentity) {
    const IntHandler first([](int x) { return x; });
    const IntHandler second([](int x) { return x; });
    const IntHandler copy = first;
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first, copy);

    Counter target;
    const int tag = 0;
    // With an explicit target and tag the callable is left out of the comparison, so x + 1 and x +
    // 2 still make equal delegates.
    const IntHandler one(&target, &tag, [](int x) { return x + 1; });
    const IntHandler other(&target, &tag, [](int x) { return x + 2; });
    // The same tag with another target address is a different delegate.
    const IntHandler otherTarget(&tag, &tag, [](int x) { return x + 1; });
    EXPECT_EQ(one, other);
    EXPECT_FALSE(one == otherTarget);
    EXPECT_EQ(one.Target(), &target);
}

TEST(DelegateTest, InvokeCallsTheBoundCallable) {
    Counter counter;
    EXPECT_EQ(IntHandler(&Thrice)(5), 15);
    IntHandler add(&counter, &Counter::Add);
    add(2);
    // The delegate works on the counter itself, not on a copy, so the earlier 2 is still there and
    // 2 + 3 gives 5.
    EXPECT_EQ(add.Invoke(3), 5);
    int seen = 0;
    // A reference parameter must reach the caller's variable: value goes from 1 to 2.
    Delegate<void(int&)> write([&seen](int& x) { seen = ++x; });
    int value = 1;
    write(value);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(seen, 2);
}

TEST(DelegateTest, EmptyOrNullTargetIsAnError) {
    EXPECT_THROW(IntHandler()(1), NullReferenceException);
    // A null function pointer makes an empty delegate, while a null object throws as soon as it is
    // bound.
    EXPECT_FALSE(IntHandler(static_cast<int (*)(int)>(nullptr)));
    EXPECT_THROW(IntHandler(static_cast<Counter*>(nullptr), &Counter::Add), ArgumentException);
}

}  // namespace
}  // namespace Runtime
