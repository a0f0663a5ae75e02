/*
 * Finds and runs the managed method behind a proxy's forwarded call. Invoke asks Implementation
 * what the object's class runs; Implementation tests candidates with Matches and keeps each answer
 * under the class's type handle.
 */
#include "hotupdate/adapters/CrossBindingMethodInfo.h"

#include <utility>

#include "platform/runtime/Errors.h"

namespace qorm {

CrossBindingMethodInfo::CrossBindingMethodInfo(std::string name, std::vector<std::string> parameters,
                                               std::string result, std::vector<std::string> hostTypes)
    : m_name(std::move(name)),
      m_parameters(std::move(parameters)),
      m_result(std::move(result)),
      m_hostTypes(std::move(hostTypes)) {}

namespace {

// A type of the loaded assemblies is, to native code, an interpreted object.
std::string NativeName(const Script::Type& type) {
    return type.IsInLoadedAssembly() ? std::string("Script.Object") : type.HostName();
}

}  // namespace

// Names are compared as exact text, so a parameter of a base or convertible type is no match.
bool CrossBindingMethodInfo::Matches(const Script::Method& method) const {
    if (method.Name() != m_name || NativeName(method.ReturnType()) != m_result) {
        return false;
    }
    const std::vector<Script::Type> parameters = method.ParameterTypes();
    if (parameters.size() != m_parameters.size()) {
        return false;
    }
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (NativeName(parameters[i]) != m_parameters[i]) {
            return false;
        }
    }
    return true;
}

std::optional<Script::Method> CrossBindingMethodInfo::Implementation(const Script::Object& instance) {
    const Script::Type type = instance.GetType();
    // A kept empty answer counts as found, so a class without the method is searched once and
    // Invoke still throws at each call.
    if (const auto found = m_implementations.find(type.Handle()); found != m_implementations.end()) {
        return found->second;
    }
    std::vector<Script::Type> implemented = type.Interfaces();
    for (std::optional<Script::Type> base = type; base; base = base->BaseType()) {
        implemented.push_back(*base);
    }
    std::optional<Script::Method> implementation;
    // Records that a host type has the method, which rules out the search by name below.
    bool declared = false;
    // Host types are the outer loop, so their order, not that of the object's types, decides
    // between several matches.
    for (const std::string& host : m_hostTypes) {
        for (const Script::Type& candidate : implemented) {
            if (declared || candidate.HostName() != host) {
                continue;
            }
            for (const Script::Method& method : candidate.Methods()) {
                if (!declared && Matches(method)) {
                    declared = true;
                    implementation = method.ImplementationFor(instance);
                }
            }
        }
    }
    // Goes from the object's class towards its bases and stops at the first type outside the
    // loaded assemblies, so the most derived match wins. Static methods are passed over because
    // the call supplies an instance.
    if (!declared) {
        for (std::optional<Script::Type> own = type; own && own->IsInLoadedAssembly() && !implementation;
             own = own->BaseType()) {
            for (const Script::Method& method : own->Methods()) {
                if (!method.IsStatic() && Matches(method)) {
                    implementation = method;
                    break;
                }
            }
        }
    }
    m_implementations.emplace(type.Handle(), implementation);
    return implementation;
}

Runtime::Value CrossBindingMethodInfo::Invoke(const std::shared_ptr<Script::Object>& instance,
                                              std::span<Runtime::Value> args) {
    const std::optional<Script::Method> implementation = Implementation(*instance);
    if (!implementation) {
        throw Runtime::NotImplementedException("The type " + instance->GetType().FullName() +
                                               " does not implement the method " + m_name + ".");
    }
    // Restoring the earlier value, not false, keeps nested calls right: an inner call on this
    // handle leaves the flag true for the outer one.
    const bool outer = m_invoking;
    m_invoking = true;
    try {
        Runtime::Value result = implementation->Invoke(Runtime::Value::Box(instance), args);
        m_invoking = outer;
        return result;
    } catch (...) {
        m_invoking = outer;
        throw;
    }
}

}  // namespace qorm
