#pragma once

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/world/IListenerSystem.h"
#include "battle/world/RuntimeNames.h"
#include "game/ArtifactData.h"
#include "game/EquipmentData.h"
#include "game/HeroRelativeData.h"
#include "game/IGameState.h"
#include "game/RuntimeNames.h"
#include "hotupdate/adapters/MailKey.h"
#include "hotupdate/serializer/RuntimeNames.h"
#include "net/MemoryStream.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"
#include "platform/script/Domain.h"
#include "platform/script/Object.h"
#include "startup/HttpGetRequest.h"
#include "tables/RoleInfoConfigWrapper.h"
#include "tables/RuntimeNames.h"

// A pair is the runtime's key-value pair of its two types; only delegate signatures name pairs.
namespace Runtime {
template <class K, class V>
struct NativeTypeOf<std::pair<K, V>> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() {
        static const NativeType& type = NativeType::ValueType<std::pair<K, V>>(
            "System.Collections.Generic.KeyValuePair`2[" + NativeTypeOf<K>::Get().FullName() + "," +
            NativeTypeOf<V>::Get().FullName() + "]");
        return type;
    }
};
}  // namespace Runtime

namespace TavrixLogic {

// A native delegate type of its own name (a comparison, a predicate, a package's callback) over the
// signature of an action or function, so that a convertor can tell it apart from that form.
template <class Tag, class Signature>
class NamedDelegate : public Runtime::Delegate<Signature> {
public:
    using Runtime::Delegate<Signature>::Delegate;
};

// The convertors' target types, each a type of its own over the signature it converts to.
struct PredicateTag {};
struct ComparisonTag {};
struct DOGetterTag {};
struct DOSetterTag {};
struct TweenCallbackTag {};
struct EventHandlerTag {};
struct UIActionTag {};
struct RequestFinishedTag {};

using Obj = std::shared_ptr<Script::Object>;
using HeroData = std::shared_ptr<Manager::HeroRelativeData>;
using Equipment = std::shared_ptr<Manager::EquipmentData>;
using Artifact = std::shared_ptr<Manager::ArtifactData>;
using ArtifactRow = std::shared_ptr<Config::ArtifactConfigItem>;
using RoleWrapper = std::shared_ptr<Config::RoleInfoConfigWrapper>;
using Value = Runtime::Value;
using ArtifactPair = std::pair<Artifact, int>;
using ArtifactRowPair = std::pair<ArtifactRow, int>;
using QualityPair = std::pair<Manager::EQuality, int>;
using ObjDoublePair = std::pair<Obj, double>;
using HeroPair = std::pair<std::uint8_t, HeroData>;
using TeamPair = std::pair<std::uint8_t, std::shared_ptr<Manager::HeroManager::TeamDict>>;
using Int2Pair = std::pair<Ecs::Math::int2, int>;
using Int3Pair = std::pair<int, Ecs::Math::int3>;
using HttpRequest = std::shared_ptr<NsHttpClient::HttpGetRequest>;
using HttpResponse = std::shared_ptr<NsHttpClient::HttpGetResponse>;
using Reader = std::shared_ptr<std::istream>;
template <class... A>
using Act = Runtime::Delegate<void(A...)>;
template <class R, class... A>
using Fn = Runtime::Delegate<R(A...)>;

template <class T>
using Comparison = NamedDelegate<ComparisonTag, int(T, T)>;
using PredicateObj = NamedDelegate<PredicateTag, bool(Obj)>;
using ComparisonMailKey = Comparison<MailKey>;
using ComparisonArtifactPair = Comparison<ArtifactPair>;
using ComparisonArtifactRowPair = Comparison<ArtifactRowPair>;
using ComparisonQualityPair = Comparison<QualityPair>;
using ComparisonArtifactRow = Comparison<ArtifactRow>;
using ComparisonRoleWrapper = Comparison<RoleWrapper>;
using ComparisonObjDoublePair = Comparison<ObjDoublePair>;
using ComparisonObj = Comparison<Obj>;
using ComparisonInt3Pair = Comparison<Int3Pair>;
using DOGetterInt = NamedDelegate<DOGetterTag, int()>;
using DOSetterInt = NamedDelegate<DOSetterTag, void(int)>;
using TweenCallback = NamedDelegate<TweenCallbackTag, void()>;
using EventHandler = NamedDelegate<EventHandlerTag, void(Value, Value)>;
using UIAction = NamedDelegate<UIActionTag, void()>;
// Callable as the request's own callback (`HttpGetRequest::OnRequestFinished`).
using RequestFinished = NamedDelegate<RequestFinishedTag, void(HttpRequest, HttpResponse)>;

TAVRIX_NATIVE_TYPE(PredicateObj, "System.Predicate`1[Script.Object]");
TAVRIX_NATIVE_TYPE(ComparisonMailKey, "System.Comparison`1[TavrixLogic.MailKey]");
TAVRIX_NATIVE_TYPE(
    ComparisonArtifactPair,
    "System.Comparison`1[System.Collections.Generic.KeyValuePair`2[Manager.ArtifactData,System.Int32]]");
TAVRIX_NATIVE_TYPE(
    ComparisonArtifactRowPair,
    "System.Comparison`1[System.Collections.Generic.KeyValuePair`2[Config.ArtifactConfigItem,System.Int32]]");
TAVRIX_NATIVE_TYPE(
    ComparisonQualityPair,
    "System.Comparison`1[System.Collections.Generic.KeyValuePair`2[Manager.EQuality,System.Int32]]");
TAVRIX_NATIVE_TYPE(ComparisonArtifactRow, "System.Comparison`1[Config.ArtifactConfigItem]");
TAVRIX_NATIVE_TYPE(ComparisonRoleWrapper, "System.Comparison`1[Config.RoleInfoConfigWrapper]");
TAVRIX_NATIVE_TYPE(
    ComparisonObjDoublePair,
    "System.Comparison`1[System.Collections.Generic.KeyValuePair`2[Script.Object,System.Double]]");
TAVRIX_NATIVE_TYPE(ComparisonObj, "System.Comparison`1[Script.Object]");
TAVRIX_NATIVE_TYPE(
    ComparisonInt3Pair,
    "System.Comparison`1[System.Collections.Generic.KeyValuePair`2[System.Int32,Ecs.Math.int3]]");
TAVRIX_NATIVE_TYPE(DOGetterInt, "DG.Tweening.Core.DOGetter`1[System.Int32]");
TAVRIX_NATIVE_TYPE(DOSetterInt, "DG.Tweening.Core.DOSetter`1[System.Int32]");
TAVRIX_NATIVE_TYPE(TweenCallback, "DG.Tweening.TweenCallback");
TAVRIX_NATIVE_TYPE(EventHandler, "System.EventHandler");
TAVRIX_NATIVE_TYPE(UIAction, "Engine.Events.UnityAction");
TAVRIX_NATIVE_TYPE(RequestFinished, "NsHttpClient.HttpGetRequest+OnRequestFinished");

// One registration with a domain's delegate registry: an action, a function or a convertor.
struct DelegateRegistration {
    enum class Kind { Action, Function, Convertor };
    Kind kind;
    const Runtime::NativeType& (*type)();
    void (*apply)(Script::Domain& domain);
};

namespace Delegates {

// The native delegate that calls a managed delegate with the same arguments and gives its result.
template <class D, class R, class... A>
Runtime::Value Make(std::shared_ptr<Script::Object> managed) {
    const void* identity = managed.get();
    return Runtime::Value::Box(D(identity, identity, [managed](A... args) -> R {
        std::vector<Runtime::Value> values{Runtime::Value::Box(args)...};
        Runtime::Value result = managed->Invoke("Invoke", values);
        if constexpr (!std::is_void_v<R>) {
            return result.Cast<R>();
        }
    }));
}

// A delegate of `Target` that keeps the given one and calls it as a `Source`: any other kind kept
// is an invalid cast at the call, an empty one a null reference.
template <class Target, class Source, class R, class... A>
Runtime::Value Convert(const Runtime::Value& kept) {
    return Runtime::Value::Box(Target([kept](A... args) -> R { return kept.Cast<Source>()(args...); }));
}

template <class D>
struct Signature;
template <class R, class... A>
struct Signature<Runtime::Delegate<R(A...)>> {
    using Result = R;
    template <class D>
    static Runtime::Value MakeAs(std::shared_ptr<Script::Object> managed) {
        return Make<D, R, A...>(std::move(managed));
    }
    template <class Target, class Source>
    static Runtime::Value ConvertAs(const Runtime::Value& kept) {
        return Convert<Target, Source, R, A...>(kept);
    }
};
template <class Tag, class S>
struct Signature<NamedDelegate<Tag, S>> : Signature<Runtime::Delegate<S>> {};

template <class D>
const Runtime::NativeType& TypeOf() {
    return Runtime::TypeOf<D>();
}

template <class D>
void Register(Script::Domain& domain) {
    domain.RegisterDelegate(Runtime::TypeOf<D>(), &Signature<D>::template MakeAs<D>);
}

template <class Target, class Source>
void RegisterConvertor(Script::Domain& domain) {
    domain.RegisterDelegateConvertor(Runtime::TypeOf<Target>(), Runtime::TypeOf<Source>(),
                                     &Signature<Target>::template ConvertAs<Target, Source>);
}

// Table rows.
template <class... A>
constexpr DelegateRegistration Action() {
    using D = Runtime::Delegate<void(A...)>;
    return {DelegateRegistration::Kind::Action, &TypeOf<D>, &Register<D>};
}
template <class R, class... A>
constexpr DelegateRegistration Function() {
    using D = Runtime::Delegate<R(A...)>;
    return {DelegateRegistration::Kind::Function, &TypeOf<D>, &Register<D>};
}
template <class Target, class Source>
constexpr DelegateRegistration Convertor() {
    return {DelegateRegistration::Kind::Convertor, &TypeOf<Target>, &RegisterConvertor<Target, Source>};
}

}  // namespace Delegates

// The registrations of `TavrixAdaptor::RegisterDelegates`, in order.
std::span<const DelegateRegistration> TavrixDelegates();
// The action of one serializer stream, which the loader registers between the two lists.
const DelegateRegistration& StreamDelegate();
// The loader's own list, registered after the serializer stream's action.
std::span<const DelegateRegistration> LoaderDelegates();

}  // namespace TavrixLogic
