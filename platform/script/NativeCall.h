#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/Value.h"

// How native functions take managed arguments: each C++ type has the managed calling convention's
// form and converts from and to it. Used by Host::AddNative.
namespace Script::Detail {

struct ManagedString;
struct ManagedObject;
struct ManagedArray;

template <class T>
struct Marshaled;

template <>
struct Marshaled<void> {
    using Managed = void;
};

template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
         !std::is_same_v<T, char16_t>) struct Marshaled<T> {
    using Managed = T;
    static T In(T value) { return value; }
    static T Out(T value) { return value; }
};

// The runtime passes a boolean as one byte and a character as a UTF-16 code unit.
template <>
struct Marshaled<bool> {
    using Managed = std::uint8_t;
    static bool In(std::uint8_t value) { return value != 0; }
    static std::uint8_t Out(bool value) { return value ? 1 : 0; }
};

template <>
struct Marshaled<char16_t> {
    using Managed = std::uint16_t;
    static char16_t In(std::uint16_t value) { return static_cast<char16_t>(value); }
    static std::uint16_t Out(char16_t value) { return value; }
};

template <>
struct Marshaled<std::string> {
    using Managed = ManagedString*;
    static std::string In(ManagedString* value);
    static ManagedString* Out(const std::string& value);
};

template <>
struct Marshaled<Runtime::Value> {
    using Managed = ManagedObject*;
    static Runtime::Value In(ManagedObject* value);
    static ManagedObject* Out(const Runtime::Value& value);
};

template <>
struct Marshaled<std::vector<Runtime::Value>> {
    using Managed = ManagedArray*;
    static std::vector<Runtime::Value> In(ManagedArray* value);
};

void AddInternalCall(const std::string& managedName, const void* function);
// Makes the error the managed exception that the internal call raises when it returns.
void SetPendingException(const std::exception* error) noexcept;

template <auto Function, class F = decltype(Function)>
struct Thunk;

template <auto Function, class R, class... A>
struct Thunk<Function, R (*)(A...)> {
    using Result = typename Marshaled<std::remove_cvref_t<R>>::Managed;

    static Result Call(typename Marshaled<std::remove_cvref_t<A>>::Managed... args) noexcept {
        // No C++ exception may cross managed frames.
        try {
            if constexpr (std::is_void_v<R>) {
                Function(Marshaled<std::remove_cvref_t<A>>::In(args)...);
                return;
            } else {
                return Marshaled<std::remove_cvref_t<R>>::Out(
                    Function(Marshaled<std::remove_cvref_t<A>>::In(args)...));
            }
        } catch (const std::exception& error) {
            SetPendingException(&error);
        } catch (...) {
            SetPendingException(nullptr);
        }
        if constexpr (!std::is_void_v<R>) {
            return Result{};
        }
    }
};

template <auto Function, class R, class... A>
struct Thunk<Function, R (*)(A...) noexcept> : Thunk<Function, R (*)(A...)> {};

}  // namespace Script::Detail
