#pragma once

#include <span>
#include <string>

#include "hotupdate/hook/Objects.h"
#include "hotupdate/reflection/TypeInfo.h"
#include "platform/runtime/NativeType.h"

namespace qorm {

// A handle on one type, native or interpreted, and optionally one object of it, reached by name:
// every access logs what goes wrong and answers null instead of raising. The Try forms stay silent
// about members that do not exist.
class RefType {
public:
    // Creates the object through the parameterless constructor, or the one-argument one that takes
    // `param`. An unknown name logs "type:{0} not find!" and leaves a handle without type.
    explicit RefType(const std::string& fullName, const Runtime::Value& param = {});
    explicit RefType(const char* fullName) : RefType(std::string(fullName)) {}
    explicit RefType(const IL::TypeInfo& type, const Runtime::Value& param = {});
    // A handle on the static members only; the flag is not kept.
    RefType(bool isStatic, const IL::TypeInfo& type);
    // A handle on an existing object, which must not be null.
    explicit RefType(const Runtime::Value& object);

    const Runtime::Value& Instance() const { return instance; }
    const IL::TypeInfo& Type() const { return type; }
    const std::string& FullName() const { return fullType; }
    void SetInstance(Runtime::Value value) { instance = std::move(value); }

    Runtime::Value GetField(const std::string& name);
    Runtime::Value TryGetField(const std::string& name);
    void SetField(const std::string& name, const Runtime::Value& value);
    void TrySetField(const std::string& name, const Runtime::Value& value);
    Runtime::Value GetProperty(const std::string& name);
    Runtime::Value TryGetProperty(const std::string& name);
    void SetProperty(const std::string& name, const Runtime::Value& value);
    void TrySetProperty(const std::string& name, const Runtime::Value& value);

    // The method is found by name alone: the first of that name, on the type or else its bases.
    Runtime::Value InvokeMethodReturn(const std::string& name, std::span<Runtime::Value> args);
    Runtime::Value TryInvokeMethodReturn(const std::string& name, std::span<Runtime::Value> args);
    void InvokeMethod(const std::string& name, std::span<Runtime::Value> args) {
        InvokeMethodReturn(name, args);
    }
    void TryInvokeMethod(const std::string& name, std::span<Runtime::Value> args) {
        TryInvokeMethodReturn(name, args);
    }

    // Up to ten separate arguments, in a pooled array of exactly their count.
    template <class... P>
    requires(sizeof...(P) <= 10) Runtime::Value InvokeMethodReturn(const std::string& name, P&&... p) {
        return WithArgs(&RefType::InvokeMethodReturn, name, std::forward<P>(p)...);
    }
    template <class... P>
    requires(sizeof...(P) <= 10) Runtime::Value TryInvokeMethodReturn(const std::string& name, P&&... p) {
        return WithArgs(&RefType::TryInvokeMethodReturn, name, std::forward<P>(p)...);
    }
    template <class... P>
    requires(sizeof...(P) <= 10) void InvokeMethod(const std::string& name, P&&... p) {
        WithArgs(&RefType::InvokeMethodReturn, name, std::forward<P>(p)...);
    }
    template <class... P>
    requires(sizeof...(P) <= 10) void TryInvokeMethod(const std::string& name, P&&... p) {
        WithArgs(&RefType::TryInvokeMethodReturn, name, std::forward<P>(p)...);
    }

private:
    using ArrayForm = Runtime::Value (RefType::*)(const std::string&, std::span<Runtime::Value>);

    template <class... P>
    Runtime::Value WithArgs(ArrayForm form, const std::string& name, P&&... p) {
        if constexpr (sizeof...(P) == 0) {
            return (this->*form)(name, std::span<Runtime::Value>());
        } else {
            const ::IL::Objects objs(std::forward<P>(p)...);
            return (this->*form)(name, *objs.objs());
        }
    }

    Runtime::Value Field(const std::string& name, bool quiet, const char* failure,
                         const Runtime::Value* value);
    Runtime::Value Property(const std::string& name, bool quiet, const char* failure,
                            const Runtime::Value* value);
    Runtime::Value Invoke(const std::string& name, bool quiet, const char* failure,
                          std::span<Runtime::Value> args);
    template <class Access, class Report>
    static Runtime::Value Guarded(Access&& access, Report&& report);

    Runtime::Value instance;
    std::string fullType;
    IL::TypeInfo type;
};

TAVRIX_NATIVE_CLASS(RefType, "qorm.RefType");

}  // namespace qorm
