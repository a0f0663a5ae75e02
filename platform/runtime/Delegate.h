#pragma once

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/runtime/Errors.h"

// Identity: delegates made from the same free function are equal, and so are delegates made from the
// same target pointer and member function. A delegate made from a lambda or other callable is equal
// only to its own copies, unless it is given an explicit identity (target, function), which it then
// shares with every delegate given the same pair.
namespace Runtime {

template <class F, class R, class... Args>
concept InvocableAs = (std::is_invocable_r_v<R, std::decay_t<F>&, Args...>);

// A lambda or function object, but not a delegate (which copies) nor a function (which has a
// function pointer's identity).
template <class F, class Self, class R, class... Args>
concept CallableObject =
    std::is_class_v<std::remove_cvref_t<F>> && !std::same_as<std::remove_cvref_t<F>, Self> &&
    InvocableAs<F, R, Args...>;

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    // Empty: it equals other empty delegates and raises NullReferenceException when invoked.
    Delegate() noexcept = default;

    // A null function gives the empty delegate.
    Delegate(R (*function)(Args...)) {
        if (function != nullptr) {
            m_call = std::make_shared<const Call>(function);
            SetIdentity(nullptr, typeid(function), function);
        }
    }

    // The target counts as a pointer to the method's class, so a derived and a base pointer to one
    // object give the same identity.
    template <class C, std::derived_from<C> T>
    Delegate(T* target, R (C::*method)(Args...)) {
        Bind(static_cast<C*>(target), method);
    }

    template <class C, std::derived_from<C> T>
    Delegate(const T* target, R (C::*method)(Args...) const) {
        Bind(static_cast<const C*>(target), method);
    }

    template <CallableObject<Delegate, R, Args...> F>
    Delegate(F&& callable) : m_call(std::make_shared<const Call>(std::forward<F>(callable))) {
        SetIdentity(m_call.get(), typeid(UniqueTag), static_cast<const void*>(nullptr));
    }

    template <InvocableAs<R, Args...> F>
    Delegate(const void* target, const void* function, F&& callable)
        : m_call(std::make_shared<const Call>(std::forward<F>(callable))) {
        SetIdentity(target, typeid(ExplicitTag), function);
    }

    R Invoke(Args... args) const {
        if (!m_call) {
            throw NullReferenceException("Object reference not set to an instance of an object.");
        }
        return (*m_call)(std::forward<Args>(args)...);
    }
    R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

    explicit operator bool() const noexcept { return m_call != nullptr; }
    // The bound object: null for a free function, the explicit target, or the callable's own storage.
    const void* Target() const noexcept { return m_target; }

    bool operator==(const Delegate& other) const {
        return m_target == other.m_target && m_kind == other.m_kind && m_function == other.m_function;
    }

private:
    using Call = std::function<R(Args...)>;
    struct UniqueTag {};
    struct ExplicitTag {};

    template <class T, class M>
    void Bind(T* target, M method) {
        if (target == nullptr) {
            throw ArgumentException("Delegate to an instance method cannot have null 'this'.");
        }
        m_call = std::make_shared<const Call>(
            [target, method](Args... args) -> R { return (target->*method)(std::forward<Args>(args)...); });
        SetIdentity(target, typeid(M), method);
    }

    // A function's identity is its pointer's bytes, told apart by the pointer's type.
    template <class F>
    void SetIdentity(const void* target, const std::type_info& kind, F function) {
        static_assert(sizeof(F) <= sizeof(m_function), "function identity does not fit");
        m_target = target;
        m_kind = kind;
        std::memcpy(m_function.data(), &function, sizeof(F));
    }

    std::shared_ptr<const Call> m_call;
    const void* m_target = nullptr;
    std::type_index m_kind = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> m_function{};
};

}  // namespace Runtime
