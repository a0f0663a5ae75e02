#include "hotupdate/adapters/TavrixAdaptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "hotupdate/adapters/Array.h"
#include "hotupdate/adapters/DelegateTable.h"
#include "hotupdate/adapters/MailKey.h"
#include "hotupdate/serializer/DefaultStream.h"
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
        StreamDelegate().apply(m_domain);
        for (const DelegateRegistration& registration : LoaderDelegates()) {
            registration.apply(m_domain);
        }
    }
    std::shared_ptr<Script::Object> Managed(const char* method) const {
        return m_domain.FindType("DelegateTests.Keys")
            ->Invoke(method, {})
            .Cast<std::shared_ptr<Script::Object>>();
    }

    // A managed delegate of the arity of `D` (of the fixture's `Crossing`) becomes a native `D`, in
    // `table`: called natively, the managed one receives the arguments as they were, and a function
    // gives what the managed one returns, `result`.
    template <class D, class... A>
    void ExpectCrosses(std::span<const DelegateRegistration> table, const Value& result, A... args) {
        const Runtime::NativeType& type = Runtime::TypeOf<D>();
        SCOPED_TRACE(type.FullName());
        EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                [&type](const DelegateRegistration& row) { return &row.type() == &type; }));
        using R = typename Delegates::Signature<D>::Result;
        const Script::Type crossing = *m_domain.FindType("DelegateTests.Crossing");
        crossing.SetStaticField("result", result);
        crossing.SetStaticField("seen", Value());
        const std::string factory =
            std::string(std::is_void_v<R> ? "Action" : "Function") + std::to_string(sizeof...(A));
        const auto managed = crossing.Invoke(factory, {}).Cast<std::shared_ptr<Script::Object>>();
        const D native = m_domain.ToNativeDelegate(managed, type).template Cast<D>();
        if constexpr (std::is_void_v<R>) {
            native(args...);
        } else {
            EXPECT_TRUE(Same(native(args...), result.Cast<R>()));
        }
        const auto seen = crossing.GetStaticField("seen").Cast<std::shared_ptr<Script::Object>>();
        ASSERT_TRUE(seen);
        ASSERT_EQ(seen->ArrayLength(), sizeof...(A));
        std::size_t index = 0;
        [[maybe_unused]] const auto expectSeen = [&](const auto& arg) {
            using T = std::decay_t<decltype(arg)>;
            EXPECT_TRUE(Same(seen->GetElement(index).Cast<T>(), arg)) << "argument " << index;
            ++index;
        };
        (expectSeen(args), ...);
    }

    template <class T>
    static bool Same(const T& a, const T& b) {
        return a == b;
    }
    // The objects of these cases are texts.
    static bool Same(const Value& a, const Value& b) {
        return a.Cast<std::string>() == b.Cast<std::string>();
    }
    static bool Same(const std::vector<std::any>& a, const std::vector<std::any>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const std::any& x, const std::any& y) {
            return std::any_cast<std::string>(x) == std::any_cast<std::string>(y);
        });
    }
    // A container handle arrives as a handle on the same elements.
    template <class C>
    requires(std::is_same_v<C, Ecs::NativeList<Ecs::Entity>> ||
             std::is_same_v<C, Ecs::NativeArray<Ecs::Entity>>) static bool Same(const C& a, const C& b) {
        return a.AsSpan().data() == b.AsSpan().data() && a.Length() == b.Length();
    }
    static bool Same(const DamageEvent& a, const DamageEvent& b) {
        return a.murder == b.murder && a.victim == b.victim && a.rawLife == b.rawLife &&
               a.damage == b.damage && a.isCrit == b.isCrit && a.elementType == b.elementType;
    }
    static bool Same(const SpellEvent& a, const SpellEvent& b) {
        return a.self == b.self && a.target == b.target && a.targetPos == b.targetPos;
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
    EXPECT_EQ(convertors, 13u);
}

TEST_F(TavrixAdaptorTest, ManagedDelegatesCrossIntoTheNativeTypesOfTheRows) {
    const auto system = TavrixDelegates();
    const auto loader = LoaderDelegates();
    using Ecs::Entity;
    using Ecs::Math::int3;
    ExpectCrosses<Fn<int, Int2Pair>>(system, 7, Int2Pair{{1, -2}, 3});
    const Int3Pair low{4, int3(1, 2, 3)};
    const Int3Pair high{5, int3(6, 7, -8)};
    ExpectCrosses<Fn<int, Int3Pair, Int3Pair>>(system, -1, low, high);
    ExpectCrosses<ComparisonInt3Pair>(system, 1, high, low);

    Ecs::NativeList<Entity> list(2, Ecs::Allocator::Persistent);
    list.Add({3, 1});
    list.Add({9, 2});
    ExpectCrosses<Act<Ecs::NativeList<Entity>>>(system, {}, list);
    Ecs::NativeArray<Entity> array = list.ToArray(Ecs::Allocator::Persistent);
    ExpectCrosses<Act<Ecs::NativeArray<Entity>>>(system, {}, array);
    array.Dispose();
    list.Dispose();

    ExpectCrosses<Fn<std::shared_ptr<Manager::IGameState>, std::uint8_t>>(system, {}, std::uint8_t(2));
    const auto team = std::make_shared<Manager::HeroManager::TeamDict>();
    (*team)[1] = nullptr;
    ExpectCrosses<Fn<bool, TeamPair>>(system, true, TeamPair{6, team});
    DamageEvent damage;
    damage.murder = {1, 1};
    damage.victim = {2, 5};
    damage.rawLife = 80;
    damage.damage = 12.5f;
    damage.isCrit = true;
    damage.elementType = 3;
    ExpectCrosses<Act<DamageEvent>>(system, {}, damage);
    SpellEvent spell;
    spell.self = {4, 1};
    spell.target = {7, 3};
    spell.targetPos = {1.5f, -2};
    ExpectCrosses<Act<SpellEvent>>(system, {}, spell);
    const auto request = std::make_shared<NsHttpClient::HttpGetRequest>("https://localhost/list", nullptr);
    const auto response = std::make_shared<NsHttpClient::HttpGetResponse>(404, "gone");
    ExpectCrosses<Act<HttpRequest, HttpResponse>>(system, {}, request, response);
    ExpectCrosses<RequestFinished>(system, {}, request, response);
    // The request takes the converted callback as its own.
    static_assert(std::is_constructible_v<NsHttpClient::HttpGetRequest::OnRequestFinished, RequestFinished>);

    const std::shared_ptr<qorm::IStream> stream = std::make_shared<qorm::DefaultStream>(8);
    ExpectCrosses<Act<std::shared_ptr<qorm::IStream>>>(std::span(&StreamDelegate(), 1), {}, stream);

    ExpectCrosses<Act<std::vector<std::any>>>(loader, {},
                                              std::vector<std::any>{std::string("one"), std::string("two")});
    const Reader reader = std::make_shared<std::istringstream>("bytes");
    ExpectCrosses<Fn<Reader>>(loader, Value::Box(reader));
    ExpectCrosses<Fn<Value, Reader>>(loader, "read", reader);
    ExpectCrosses<Fn<bool, Reader>>(loader, true, reader);
    ExpectCrosses<Fn<int, Reader>>(loader, -31, reader);
    ExpectCrosses<Fn<std::string, Reader>>(loader, "thirty-two", reader);
    ExpectCrosses<Fn<std::int64_t, Reader>>(loader, std::int64_t(1) << 40, reader);
    ExpectCrosses<Fn<std::uint32_t, Reader>>(loader, 4000000000u, reader);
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
    ExpectConverts<ComparisonInt3Pair, Fn<int, Int3Pair, Int3Pair>, int>(
        "pairs of int and int3",
        Fn<int, Int3Pair, Int3Pair>([](Int3Pair a, Int3Pair b) { return a.second.z - b.first; }),
        Int3Pair{0, {0, 0, 9}}, Int3Pair{4, {}});
    const auto response = std::make_shared<NsHttpClient::HttpGetResponse>(200, "ok");
    ExpectConverts<RequestFinished, Act<HttpRequest, HttpResponse>, void>(
        "request finished", Act<HttpRequest, HttpResponse>([&calls](HttpRequest, HttpResponse answer) {
            calls += answer->StatusCode() * 1000;
        }),
        HttpRequest(), response);
    EXPECT_EQ(calls, 211105);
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
