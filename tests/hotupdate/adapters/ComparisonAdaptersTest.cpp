#include <gtest/gtest.h>

#include <memory>

#include "hotupdate/adapters/IComparable_1_HotInstanceAdapter.h"
#include "hotupdate/adapters/IComparer_1_HotInstanceAdapter.h"
#include "hotupdate/adapters/IEnumerableAdapter.h"
#include "hotupdate/adapters/IEquatable_1_HotInstanceAdapter.h"
#include "hotupdate/adapters/ListAdapter.h"
#include "platform/runtime/Errors.h"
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

TEST_F(ComparisonAdaptersTest, AComparerCallsTheFirstCompareItsClassDeclares) {
    m_domain->RegisterCrossBindingAdaptor(std::make_shared<qorm::IComparer_1_HotInstanceAdapter>());
    const Runtime::Value x = New("AdapterTests.Comparer");
    const auto comparer = x.Cast<std::shared_ptr<qorm::IComparer_1_HotInstance>>();
    ASSERT_TRUE(comparer);
    EXPECT_EQ(comparer->Compare(x, New("AdapterTests.Comparer")), 11);
    const auto derived =
        New("AdapterTests.DerivedComparer").Cast<std::shared_ptr<qorm::IComparer_1_HotInstance>>();
    ASSERT_TRUE(derived);
    EXPECT_THROW(derived->Compare(x, x), Runtime::NotSupportedException);
    EXPECT_THROW(derived->Compare(x, x), Runtime::NotSupportedException);
}

TEST_F(ComparisonAdaptersTest, ADerivedListOfBytesIsANativeListThatNeverEntersManagedCode) {
    const auto bytes = New("AdapterTests.Bytes").Cast<std::shared_ptr<qorm::List_1_ByteAdapter::Adapter>>();
    ASSERT_TRUE(bytes);
    std::vector<std::uint8_t>& list = *bytes;
    list.push_back(3);
    list.push_back(4);
    list[0] = 9;
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], 9);
    EXPECT_EQ(Managed("AdapterTests.Bytes").GetStaticField("entered").Cast<int>(), 0);
    // Its own members reach the managed methods of their name and signature.
    EXPECT_EQ(bytes->Add(std::uint8_t{1}), -1);
    EXPECT_EQ(Managed("AdapterTests.Bytes").GetStaticField("entered").Cast<int>(), 1);
    EXPECT_THROW(bytes->IsReadOnly(), Runtime::NotImplementedException);
}

TEST_F(ComparisonAdaptersTest, AnEnumerableReachesItsExplicitMembersByTheirQualifiedNames) {
    m_domain->RegisterCrossBindingAdaptor(std::make_shared<qorm::IEnumerableAdapter>());
    const auto empty = New("AdapterTests.Empty").Cast<std::shared_ptr<qorm::IEnumerableAdapter::Adapter>>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetHotEnumerator(), nullptr);
    EXPECT_TRUE(empty->GetPlainEnumerator().IsNull());
    EXPECT_TRUE(empty->MoveNext());
    EXPECT_FALSE(empty->MoveNext());
    EXPECT_EQ(empty->PlainCurrent().Cast<int>(), 5);
    // A number is no managed object.
    EXPECT_THROW(empty->HotCurrent(), Runtime::InvalidCastException);
    empty->Reset();
    EXPECT_EQ(Managed("AdapterTests.Empty").GetStaticField("moved").Cast<int>(), 0);
    EXPECT_THROW(empty->Dispose(), Runtime::NotImplementedException);
    EXPECT_EQ(empty->ToString(), "qorm.IEnumerableAdapter+Adapter");
}

}  // namespace
