#pragma once

#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Delegate.h"
#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"
#include "platform/script/Domain.h"
#include "platform/script/Object.h"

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
// The loader's own list, registered after the serializer stream's action.
std::span<const DelegateRegistration> LoaderDelegates();

}  // namespace TavrixLogic
