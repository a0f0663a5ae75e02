#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"

namespace Runtime {

// A method or constructor of a native class as reflection reports it, with an invoker that runs the
// C++ function on boxed arguments. By-reference arguments are written back into their elements.
class NativeMethod {
public:
    using Invoker = Value (*)(const Value& instance, std::span<Value> args);

    NativeMethod(std::string name, bool isStatic, bool isConstructor, const NativeType& returnType,
                 std::vector<const NativeType*> parameterTypes, Invoker invoker);

    // The runtime's name: "get_X" and "set_X" for accessors, ".ctor" for a constructor.
    const std::string& Name() const { return m_name; }
    bool IsStatic() const { return m_isStatic; }
    bool IsConstructor() const { return m_isConstructor; }
    // "System.Void" for a method without result and for a constructor.
    const NativeType& ReturnType() const { return *m_returnType; }
    std::span<const NativeType* const> ParameterTypes() const { return m_parameterTypes; }
    // The signature key: "System.Int32(System.String,System.Int32&)".
    std::string GetKey() const;

    // Runs the method: `instance` is ignored for a static method and a constructor, which returns the
    // new object. Raises NullReferenceException for a null instance, ArgumentException for a wrong
    // number of arguments and the cast errors of Value::Cast for arguments of the wrong type.
    Value Invoke(const Value& instance, std::span<Value> args) const { return m_invoker(instance, args); }

    // Fewer parameters first, then by signature key in the runtime's culture-aware text order.
    static bool OverloadLess(const NativeMethod& left, const NativeMethod& right);

    // Describes a member function or static function, e.g. Of<&Timer::Start>("Start").
    template <auto Method>
    static NativeMethod Of(std::string name);
    // Describes a constructor through a static factory `std::shared_ptr<T>(Args&&...)`.
    template <auto Factory>
    static NativeMethod Constructor();

private:
    std::string m_name;
    bool m_isStatic;
    bool m_isConstructor;
    const NativeType* m_returnType;
    std::vector<const NativeType*> m_parameterTypes;
    Invoker m_invoker;
};

// Picks one overload by its signature: Overload<int(int, int)>(&Calc::Add), Overload<int() const>(...).
template <class Sig, class C>
constexpr Sig C::*Overload(Sig C::*method) {
    return method;
}
template <class Sig>
constexpr Sig* Overload(Sig* method) {
    return method;
}

namespace Detail {

template <class F>
struct MethodTraits;

template <bool Static, class C, class R, class... A>
struct MethodShape {
    static constexpr bool IsStatic = Static;
    using Class = C;
    using Result = R;
    using Params = std::tuple<A...>;
};

template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...)> : MethodShape<false, C, R, A...> {};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodShape<false, C, R, A...> {};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) noexcept> : MethodShape<false, C, R, A...> {};
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const noexcept> : MethodShape<false, C, R, A...> {};
template <class R, class... A>
struct MethodTraits<R (*)(A...)> : MethodShape<true, void, R, A...> {};
template <class R, class... A>
struct MethodTraits<R (*)(A...) noexcept> : MethodShape<true, void, R, A...> {};

// How one C++ parameter takes its boxed argument. A class passed by C++ reference is the object
// itself; a non-const reference to anything else is a by-reference argument.
template <class P>
struct Param {
    using U = std::remove_cvref_t<P>;
    static constexpr bool ClassRef = std::is_lvalue_reference_v<P> && NativeTypeOf<U>::IsClass;
    static constexpr bool ByRef =
        std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> && !ClassRef;
    using Local = std::conditional_t<ClassRef, U*, U>;

    static Local Read(const Value& arg) {
        if constexpr (ClassRef) {
            U* object = arg.Cast<U*>();
            if (!object) {
                throw NullReferenceException("Object reference not set to an instance of an object.");
            }
            return object;
        } else {
            return arg.Cast<U>();
        }
    }
    static P Pass(Local& local) {
        if constexpr (ClassRef) {
            return *local;
        } else {
            return static_cast<P&&>(local);
        }
    }
    static void WriteBack(Value& arg, Local& local) {
        if constexpr (ByRef) {
            arg = Value::Box(local);
        }
    }
};

template <auto Method, class... P, std::size_t... I>
Value Call(const Value& instance, std::span<Value> args, std::index_sequence<I...>) {
    using Traits = MethodTraits<decltype(Method)>;
    if (args.size() != sizeof...(P)) {
        throw ArgumentException("Parameter count mismatch.");
    }
    typename Traits::Class* self = nullptr;
    if constexpr (!Traits::IsStatic) {
        self = instance.Cast<typename Traits::Class*>();
        if (!self) {
            throw NullReferenceException("Non-static method requires a target.");
        }
    }
    [[maybe_unused]] std::tuple<typename Param<P>::Local...> locals{Param<P>::Read(args[I])...};
    const auto run = [&]() -> decltype(auto) {
        if constexpr (Traits::IsStatic) {
            return std::invoke(Method, Param<P>::Pass(std::get<I>(locals))...);
        } else {
            return std::invoke(Method, self, Param<P>::Pass(std::get<I>(locals))...);
        }
    };
    Value result;
    if constexpr (std::is_void_v<typename Traits::Result>) {
        run();
    } else {
        result = Value::Box(run());
    }
    (Param<P>::WriteBack(args[I], std::get<I>(locals)), ...);
    return result;
}

template <auto Method, class... P>
Value Invoke(const Value& instance, std::span<Value> args) {
    return Call<Method, P...>(instance, args, std::index_sequence_for<P...>{});
}

template <auto Method, bool Construct, class... P>
NativeMethod Describe(std::string name, std::tuple<P...>*) {
    using Traits = MethodTraits<decltype(Method)>;
    using R = std::conditional_t<Construct, void, std::remove_cvref_t<typename Traits::Result>>;
    return NativeMethod(std::move(name), Traits::IsStatic && !Construct, Construct, TypeOf<R>(),
                        {&TypeOf<P>()...}, &Invoke<Method, P...>);
}

}  // namespace Detail

template <auto Method>
NativeMethod NativeMethod::Of(std::string name) {
    using Params = typename Detail::MethodTraits<decltype(Method)>::Params;
    return Detail::Describe<Method, false>(std::move(name), static_cast<Params*>(nullptr));
}

template <auto Factory>
NativeMethod NativeMethod::Constructor() {
    using Params = typename Detail::MethodTraits<decltype(Factory)>::Params;
    return Detail::Describe<Factory, true>(".ctor", static_cast<Params*>(nullptr));
}

}  // namespace Runtime
