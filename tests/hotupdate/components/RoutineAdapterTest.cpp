/*
 * Wraps script enumerators in the adaptor and steps them from native code as a routine runner
 * would. One test follows an enumerator that works, through reset and disposal; the other covers
 * types whose MoveNext is absent or does not return a boolean.
 */
#include "hotupdate/components/RoutineAdapter.h"

#include <gtest/gtest.h>

#include "platform/runtime/Errors.h"
#include "platform/script/Object.h"
#include "tests/hotupdate/components/ComponentsTestSupport.h"

namespace {

using qorm::RoutineAdapter;

class RoutineAdapterTest : public ComponentsTest::Fixture {
protected:
    // Creates the script object, asks the adapter for its host proxy and unwraps that into the
    // adaptor the tests call.
    std::shared_ptr<RoutineAdapter::Adaptor> Wrap(const char* type) {
        const Runtime::Value proxy = RoutineAdapter().CreateHostInstance(Script::Object::New(Managed(type)));
        return proxy.Cast<std::shared_ptr<RoutineAdapter::Adaptor>>();
    }
};

TEST_F(RoutineAdapterTest, AnEnumeratorWithAnExplicitCurrentYieldsItsValues) {
    const auto counter = Wrap("Comp.Counter");
    std::vector<std::int32_t> seen;
    // MoveNext comes before each read: the loop collects 1 and 2, and the third call returns
    // false.
    while (counter->MoveNext()) {
        seen.push_back(counter->PlainCurrent().Cast<std::int32_t>());
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2}));
    // After Reset the sequence starts over, so the next value is 1 again.
    counter->Reset();
    ASSERT_TRUE(counter->MoveNext());
    EXPECT_EQ(counter->Current().Cast<std::int32_t>(), 1);
    counter->Dispose();
    EXPECT_EQ(counter->ToString(), "Comp.Counter");
}

TEST_F(RoutineAdapterTest, MoveNextMissingEndsAtOnceAndOneGivingANumberFails) {
    const auto missing = Wrap("Comp.NoMoveNext");
    // Without a MoveNext the adaptor reports the end at once instead of failing, while Current
    // still reads the object's value.
    EXPECT_FALSE(missing->MoveNext());
    EXPECT_EQ(missing->Current().Cast<std::int32_t>(), 7);
    missing->Reset();
    missing->Dispose();
    // A number is not converted to a boolean; the cast fails, even though the method itself was
    // found.
    EXPECT_THROW(Wrap("Comp.NumberMoveNext")->MoveNext(), Runtime::InvalidCastException);
    EXPECT_TRUE(Wrap("Comp.NumberMoveNext")->Current().IsNull());
}

}  // namespace
