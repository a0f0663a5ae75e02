#include "platform/script/NativeCall.h"

#include <cassert>
#include <string_view>

#include "platform/runtime/Errors.h"
#include "platform/script/Host.h"
#include "platform/script/Marshal.h"

namespace Script::Detail {

namespace {

// The domain whose managed code makes the call; alive while that code runs.
DomainRef Current() {
    DomainRef state = CurrentDomain();
    assert(state && "a native call from outside the child domains");
    return state;
}

MonoException* ExceptionFor(const std::exception* error) {
    MonoImage* corlib = mono_get_corlib();
    const std::string message = error ? error->what() : "An unknown native error occurred.";
    std::string_view name = "System.Exception";
    if (const auto* typed = dynamic_cast<const Runtime::Exception*>(error)) {
        name = typed->TypeName();
    }
    const std::size_t dot = name.rfind('.');
    const std::string space(name.substr(0, dot == std::string_view::npos ? 0 : dot));
    const std::string shortName(name.substr(dot == std::string_view::npos ? 0 : dot + 1));
    MonoClass* klass = mono_class_from_name(corlib, space.c_str(), shortName.c_str());
    if (!klass || !mono_class_is_subclass_of(klass, mono_get_exception_class(), false)) {
        return mono_exception_from_name_msg(corlib, "System", "Exception", message.c_str());
    }
    return mono_exception_from_name_msg(corlib, space.c_str(), shortName.c_str(), message.c_str());
}

}  // namespace

std::string Marshaled<std::string>::In(ManagedString* value) {
    return ToUtf8(reinterpret_cast<MonoString*>(value));
}

ManagedString* Marshaled<std::string>::Out(const std::string& value) {
    return reinterpret_cast<ManagedString*>(ToManagedString(value, *Current()));
}

Runtime::Value Marshaled<Runtime::Value>::In(ManagedObject* value) {
    return ToValue(reinterpret_cast<MonoObject*>(value), Current());
}

ManagedObject* Marshaled<Runtime::Value>::Out(const Runtime::Value& value) {
    return reinterpret_cast<ManagedObject*>(ToManaged(value, *Current()));
}

std::vector<Runtime::Value> Marshaled<std::vector<Runtime::Value>>::In(ManagedArray* value) {
    auto* array = reinterpret_cast<MonoArray*>(value);
    std::vector<Runtime::Value> values;
    if (!array) {
        return values;
    }
    const DomainRef state = Current();
    for (uintptr_t i = 0; i < mono_array_length(array); ++i) {
        values.push_back(ToValue(mono_array_get(array, MonoObject*, i), state));
    }
    return values;
}

void AddInternalCall(const std::string& managedName, const void* function) {
    Host::Start();
    mono_add_internal_call(managedName.c_str(), function);
}

void SetPendingException(const std::exception* error) noexcept {
    try {
        mono_runtime_set_pending_exception(ExceptionFor(error), false);
    } catch (...) {
        // Out of memory while describing the error: the call returns without one.
    }
}

}  // namespace Script::Detail
