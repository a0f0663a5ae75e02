#include <gtest/gtest.h>

#include <memory>

#include "hotupdate/adapters/IComparable_1_HotInstanceAdapter.h"
#include "hotupdate/adapters/IEquatable_1_HotInstanceAdapter.h"
#include "tests/hotupdate/adapters/AdaptersTestSupport.h"

namespace {

class ComparisonAdaptersTest : public AdaptersTest::Fixture {};

TEST_F(ComparisonAdaptersTest, EqualsPassesTheManagedAnswerThrough) {
    const Runtime::Value one = New("AdapterTests.Equal");
    const Runtime::Value other = New("AdapterTests.Equal");
    const auto equatable = one.Cast<std::shared_ptr<qorm::IEquatable_1_HotInstance>>();
    ASSERT_TRUE(equatable);
    EXPECT_FALSE(equatable->Equals(other));
    one.Cast<qorm::IEquatable_1_HotInstanceAdapter::Adapter*>()->ILInstance()->SetField("answer", true);
    EXPECT_TRUE(equatable->Equals(other));
    // The proxies themselves compare by identity.
    EXPECT_NE(one.Cast<qorm::IEquatable_1_HotInstance*>(), other.Cast<qorm::IEquatable_1_HotInstance*>());
}

TEST_F(ComparisonAdaptersTest, CompareToPassesTheManagedOrderThrough) {
    const Runtime::Value one = New("AdapterTests.Ordered");
    const Runtime::Value other = New("AdapterTests.Ordered");
    const auto comparable = one.Cast<std::shared_ptr<qorm::IComparable_1_HotInstance>>();
    for (const int order : {-5, 0, 7}) {
        one.Cast<qorm::IComparable_1_HotInstanceAdapter::Adapter*>()->ILInstance()->SetField("order", order);
        EXPECT_EQ(comparable->CompareTo(other), order);
    }
}

}  // namespace
