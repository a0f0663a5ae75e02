#include "hotupdate/adapters/TavrixAdaptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/adapters/Array.h"
#include "hotupdate/adapters/DelegateTable.h"
#include "hotupdate/adapters/MailKey.h"
#include "platform/runtime/Errors.h"
#include "platform/script/Host.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace {

using namespace TavrixLogic;
using Runtime::Value;

int KeyK1(const Value& key) {
    return key.Cast<MailKey>().k1;
}

std::uint64_t KeyK2(const Value& key) {
    return key.Cast<MailKey>().k2;
}

// A fresh domain over the fixture assembly with the system's and the loader's registrations.
class TavrixAdaptorTest : public ::testing::Test {
protected:
    TavrixAdaptorTest() {
        Script::Host::AddNative<&KeyK1>("DelegateTests.Keys::K1");
        Script::Host::AddNative<&KeyK2>("DelegateTests.Keys::K2");
        static const std::vector<std::byte> image = ScriptTest::ReadFile(TAVRIX_ADAPTERS_FIXTURE);
        m_domain.LoadAssembly(image, "AdaptersFixture.dll");
        TavrixAdaptor::RegisterDelegates(&m_domain);
        for (const DelegateRegistration& registration : LoaderDelegates()) {
            registration.apply(m_domain);
        }
    }
    std::shared_ptr<Script::Object> Managed(const char* method) const {
        return m_domain.FindType("DelegateTests.Keys")
            ->Invoke(method, {})
            .Cast<std::shared_ptr<Script::Object>>();
    }

    Script::Domain m_domain{"delegates"};
};

TEST_F(TavrixAdaptorTest, TheStaticFieldsNameTheEntryAndEveryRowIsRegistered) {
    EXPECT_EQ(TavrixAdaptor::entryClass, "Tavrix.Main");
    EXPECT_EQ(TavrixAdaptor::dllFile, "TavrixHotFix");
    EXPECT_EQ(TavrixAdaptor::filePath, "Data/");
    std::size_t convertors = 0;
    for (const DelegateRegistration& registration : TavrixDelegates()) {
        SCOPED_TRACE(registration.type().FullName());
        EXPECT_TRUE(m_domain.IsDelegateRegistered(registration.type()));
        convertors += registration.kind == DelegateRegistration::Kind::Convertor ? 1 : 0;
    }
    for (const DelegateRegistration& registration : LoaderDelegates()) {
        EXPECT_TRUE(m_domain.IsDelegateRegistered(registration.type())) << registration.type().FullName();
    }
    // Of the thirteen, the HTTP client's callback and the comparison of int and int3 pairs have no
    // native types in this system.
    EXPECT_EQ(convertors, 11u);
}

TEST_F(TavrixAdaptorTest, AReplacedRegistrationRegistersNothingItself) {
    Script::Domain fresh("replaced");
    Script::Domain* given = nullptr;
    const HookTesting::ScopedReplacement replaced("TavrixLogic.TavrixAdaptor", "__Hotfix_RegisterDelegates",
                                                  [&given](std::span<Value> args) -> Value {
                                                      given = args[0].Cast<Script::Domain*>();
                                                      return {};
                                                  });
    TavrixAdaptor::RegisterDelegates(&fresh);
    EXPECT_EQ(given, &fresh);
    EXPECT_FALSE(fresh.IsDelegateRegistered(Runtime::TypeOf<ComparisonMailKey>()));
}

TEST_F(TavrixAdaptorTest, MailKeysSortByTheManagedComparisonAlone) {
    const Value converted = m_domain.ToNativeDelegate(Managed("Order"), Runtime::TypeOf<ComparisonMailKey>());
    const auto order = converted.Cast<ComparisonMailKey>();
    // Two keys of equal fields stay two entries; the comparison alone decides.
    std::vector<MailKey> keys{{1, 5}, {2, 9}, {0, 5}, {2, 9}, {7, 1}};
    std::stable_sort(keys.begin(), keys.end(),
                     [&order](const MailKey& a, const MailKey& b) { return order(a, b) < 0; });
    std::vector<std::pair<int, std::uint64_t>> seen;
    for (const MailKey& key : keys) {
        seen.emplace_back(key.k1, key.k2);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::uint64_t>>{{2, 9}, {2, 9}, {0, 5}, {1, 5}, {7, 1}}));

    // A type nothing registers cannot be made.
    EXPECT_THROW(
        m_domain.ToNativeDelegate(Managed("Odd"), Runtime::TypeOf<Runtime::Delegate<void(double)>>()),
        Runtime::NotSupportedException);
}

// Each convertor row: a kept delegate of its own kind answers through the converted one, any other
// kind is an invalid cast at the call and an empty one a null reference.
template <class Target, class Source, class R, class... A>
void ExpectConverts(const char* name, Source right, A... args) {
    SCOPED_TRACE(name);
    const auto convert = &Delegates::Signature<Target>::template ConvertAs<Target, Source>;
    const Target converted = convert(Value::Box(right)).template Cast<Target>();
    if constexpr (std::is_void_v<R>) {
        converted(args...);
    } else {
        EXPECT_EQ(converted(args...), right(args...));
    }
    const Target wrong =
        convert(Value::Box(Runtime::Delegate<void(double)>([](double) {}))).template Cast<Target>();
    EXPECT_THROW(wrong(args...), Runtime::InvalidCastException);
    const Target empty = convert(Value()).template Cast<Target>();
    EXPECT_THROW(empty(args...), Runtime::NullReferenceException);
}

TEST_F(TavrixAdaptorTest, EachConvertorCallsTheKeptDelegateAsItsActionOrFunction) {
    int calls = 0;
    const Obj none;
    ExpectConverts<PredicateObj, Fn<bool, Obj>, bool>("predicate", Fn<bool, Obj>([](Obj o) { return !o; }),
                                                      none);
    ExpectConverts<ComparisonMailKey, Fn<int, MailKey, MailKey>, int>(
        "mail keys", Fn<int, MailKey, MailKey>([](MailKey a, MailKey b) { return int(a.k1) - int(b.k1); }),
        MailKey{3, 0}, MailKey{1, 0});
    ExpectConverts<ComparisonArtifactPair, Fn<int, ArtifactPair, ArtifactPair>, int>(
        "artifact pairs", Fn<int, ArtifactPair, ArtifactPair>([](ArtifactPair a, ArtifactPair b) {
            return a.second - b.second;
        }),
        ArtifactPair{nullptr, 4}, ArtifactPair{nullptr, 9});
    ExpectConverts<ComparisonArtifactRowPair, Fn<int, ArtifactRowPair, ArtifactRowPair>, int>(
        "artifact row pairs",
        Fn<int, ArtifactRowPair, ArtifactRowPair>(
            [](ArtifactRowPair a, ArtifactRowPair b) { return a.second * 10 + b.second; }),
        ArtifactRowPair{nullptr, 2}, ArtifactRowPair{nullptr, 3});
    ExpectConverts<ComparisonQualityPair, Fn<int, QualityPair, QualityPair>, int>(
        "quality pairs", Fn<int, QualityPair, QualityPair>([](QualityPair a, QualityPair b) {
            return int(a.first) - int(b.first);
        }),
        QualityPair{Manager::EQuality(5), 0}, QualityPair{Manager::EQuality(2), 0});
    ExpectConverts<ComparisonArtifactRow, Fn<int, ArtifactRow, ArtifactRow>, int>(
        "artifact rows", Fn<int, ArtifactRow, ArtifactRow>([](ArtifactRow, ArtifactRow) { return -7; }),
        ArtifactRow(), ArtifactRow());
    ExpectConverts<ComparisonRoleWrapper, Fn<int, RoleWrapper, RoleWrapper>, int>(
        "role wrappers", Fn<int, RoleWrapper, RoleWrapper>([](RoleWrapper, RoleWrapper) { return 11; }),
        RoleWrapper(), RoleWrapper());
    ExpectConverts<DOGetterInt, Fn<int>, int>("getter", Fn<int>([] { return 42; }));
    ExpectConverts<DOSetterInt, Act<int>, void>("setter", Act<int>([&calls](int v) { calls += v; }), 5);
    ExpectConverts<TweenCallback, Act<>, void>("completion", Act<>([&calls] { calls += 100; }));
    ExpectConverts<EventHandler, Act<Value, Value>, void>(
        "event handler", Act<Value, Value>([&calls](Value sender, Value) { calls += sender.Cast<int>(); }),
        Value(1000), Value());
    ExpectConverts<ComparisonObjDoublePair, Fn<int, ObjDoublePair, ObjDoublePair>, int>(
        "pairs of objects and doubles",
        Fn<int, ObjDoublePair, ObjDoublePair>(
            [](ObjDoublePair a, ObjDoublePair b) { return a.second < b.second ? -1 : 1; }),
        ObjDoublePair{nullptr, 1.0}, ObjDoublePair{nullptr, 2.0});
    ExpectConverts<ComparisonObj, Fn<int, Obj, Obj>, int>(
        "objects", Fn<int, Obj, Obj>([](Obj, Obj) { return 3; }), none, none);
    ExpectConverts<UIAction, Act<>, void>("UI action", Act<>([&calls] { calls += 10000; }));
    EXPECT_EQ(calls, 11105);
}

TEST(qormArrayTest, ALengthGivesDefaultsAndAnArrayIsShared) {
    qorm::Array<std::string> made(3);
    EXPECT_EQ(made.values->size(), 3u);
    EXPECT_EQ(made.Get(2), "");
    EXPECT_THROW(made.Get(3), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(made.Set(-1, "x"), Runtime::IndexOutOfRangeException);
    const auto values = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
    qorm::Array<std::string> shared(values);
    shared.Set(1, "c");
    EXPECT_EQ((*values)[1], "c");
    qorm::Array<std::string> missing(std::shared_ptr<std::vector<std::string>>{});
    EXPECT_THROW(missing.Get(0), Runtime::NullReferenceException);
}

}  // namespace
