#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "hotupdate/hook/IMethodInfo.h"
#include "hotupdate/hook/Objects.h"
#include "hotupdate/hook/RefOutParam.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Value.h"

// The list form hands its replacement the argument list as one object.
template <>
struct Runtime::NativeTypeOf<std::vector<Runtime::Value>> {
    static constexpr bool IsClass = true;
    static const NativeType& Get();
};

namespace IL {

namespace Detail {

template <class A>
struct BridgeArg {
    static constexpr bool ByRef = false;
    static Runtime::Value Box(const A& arg) { return Runtime::Value::Box(arg); }
    static void Reset(const A&) {}
    static std::nullptr_t Read(const Runtime::Value&) { return nullptr; }
    static void Assign(const A&, std::nullptr_t) {}
};

template <class T, bool Out>
struct ByRefBridgeArg {
    static constexpr bool ByRef = true;
    template <class A>
    static Runtime::Value Box(const A& arg) {
        return Runtime::Value::Box(std::make_shared<RefOutParam<T>>(arg.variable));
    }
    template <class A>
    static void Reset(const A& arg) {
        if constexpr (Out) {
            arg.variable = T{};
        }
    }
    // The replacement may have put anything at the position: it must still be the wrapper.
    static std::shared_ptr<RefOutParam<T>> Read(const Runtime::Value& element) {
        auto param = element.Cast<std::shared_ptr<RefOutParam<T>>>();
        if (!param) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        return param;
    }
    template <class A>
    static void Assign(const A& arg, const std::shared_ptr<RefOutParam<T>>& param) {
        arg.variable = param->value;
    }
};

template <class T>
struct BridgeArg<RefArg<T>> : ByRefBridgeArg<T, false> {};
template <class T>
struct BridgeArg<OutArg<T>> : ByRefBridgeArg<T, true> {};

template <class A>
using BridgeArgOf = BridgeArg<std::remove_cvref_t<A>>;

}  // namespace Detail

// The object in a hook slot: carries a hooked call to its replacement. `Call` is the bridge of
// every signature; the list form serves callers that pass their arguments one by one.
class DelegateBridge {
public:
    explicit DelegateBridge(std::shared_ptr<const IMethodInfo> methodInfo)
        : m_methodInfo(std::move(methodInfo)) {}

    const std::shared_ptr<const IMethodInfo>& methodInfo() const { return m_methodInfo; }

    // Forwards a hooked call: the instance first for an instance method, then the arguments, with
    // IL::Ref / IL::Out marking by-reference ones. Out arguments are reset first; the replacement
    // sees the arguments in a pooled array, which goes back to the pool however the call ends. The
    // result is unboxed or cast to R, then the by-reference arguments are written back.
    template <class R, class... A>
    R Call(A&&... args);

    void InvokeSessionStart();
    template <class T>
    void InParam(T&& value);
    // Each value in order, as InParam does with one.
    template <class T>
    void InParams(std::span<const T> values);
    // Calls the replacement with the list as its only argument; `resultCount` is not used.
    void Invoke(int resultCount);
    // Position 0 is the result when the method has one, then the by-reference arguments in order.
    template <class T>
    void OutParam(int position, T& value) const;
    template <class R>
    R InvokeSessionEndWithResult() const;
    void InvokeSessionEnd();

private:
    Runtime::Value InvokeReplacement(std::span<Runtime::Value> args) const;
    [[noreturn]] static void ThrowNoSession();

    template <class R, class... A, std::size_t... I>
    R Finish(std::vector<Runtime::Value>& objs, std::index_sequence<I...>, A&... args);

    std::shared_ptr<const IMethodInfo> m_methodInfo;
    std::shared_ptr<std::vector<Runtime::Value>> m_paramList;
    Runtime::Value m_result;
};

TAVRIX_NATIVE_CLASS(DelegateBridge, "IL.DelegateBridge");

template <class R, class... A, std::size_t... I>
R DelegateBridge::Finish(std::vector<Runtime::Value>& objs, std::index_sequence<I...>, A&... args) {
    const Runtime::Value result = InvokeReplacement(objs);
    const auto writeBack = [&] {
        // Every wrapper is checked before any argument changes.
        [[maybe_unused]] const auto params = std::make_tuple(Detail::BridgeArgOf<A>::Read(objs[I])...);
        (Detail::BridgeArgOf<A>::Assign(args, std::get<I>(params)), ...);
    };
    if constexpr (std::is_void_v<R>) {
        writeBack();
    } else {
        R value = result.Cast<R>();
        writeBack();
        return value;
    }
}

template <class R, class... A>
R DelegateBridge::Call(A&&... args) {
    static_assert(!std::is_reference_v<R>, "a hooked method returns by value");
    (Detail::BridgeArgOf<A>::Reset(args), ...);
    if constexpr (sizeof...(A) == 0) {
        return Finish<R>(*EmptyObjs().objs(), std::index_sequence<>{});
    } else {
        const Objects holder{Detail::BridgeArgOf<A>::Box(args)...};
        return Finish<R>(*holder.objs(), std::index_sequence_for<A...>{}, args...);
    }
}

template <class T>
void DelegateBridge::InParam(T&& value) {
    if (!m_paramList) {
        ThrowNoSession();
    }
    m_paramList->push_back(Runtime::Value::Box(std::forward<T>(value)));
}

template <class T>
void DelegateBridge::InParams(std::span<const T> values) {
    if (!m_paramList) {
        ThrowNoSession();
    }
    for (const T& value : values) {
        m_paramList->push_back(Runtime::Value::Box(value));
    }
}

template <class T>
void DelegateBridge::OutParam(int position, T& value) const {
    if (!m_paramList) {
        ThrowNoSession();
    }
    if (position < 0 || position >= static_cast<int>(m_paramList->size())) {
        throw Runtime::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    value = (*m_paramList)[static_cast<std::size_t>(position)].Cast<T>();
}

template <class R>
R DelegateBridge::InvokeSessionEndWithResult() const {
    return m_result.Cast<R>();
}

}  // namespace IL
