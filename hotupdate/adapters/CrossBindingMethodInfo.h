#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"
#include "platform/script/Method.h"
#include "platform/script/Object.h"

namespace qorm {

// A proxy's handle on one forwarded operation, shared by every proxy of its class: the native
// method it stands for is the first of its name and exact signature on the proxy's host types, in
// their order; each call runs the implementation that the object's own managed class has of it.
// Where no host type has such a method, the object's class must declare one of that name and
// signature itself. Main thread only.
class CrossBindingMethodInfo {
public:
    // Types by their runtime full names; "Script.Object" is any type of the loaded assemblies.
    CrossBindingMethodInfo(std::string name, std::vector<std::string> parameters, std::string result,
                           std::vector<std::string> hostTypes);

    // A class without an implementation of its own is a NotImplementedException naming its full
    // name and the method; an error of the managed method reaches the caller unchanged.
    Runtime::Value Invoke(const std::shared_ptr<Script::Object>& instance, std::span<Runtime::Value> args);
    // Set while the managed method runs.
    bool IsInvoking() const { return m_invoking; }

private:
    bool Matches(const Script::Method& method) const;
    std::optional<Script::Method> Implementation(const Script::Object& instance);

    std::string m_name;
    std::vector<std::string> m_parameters;
    std::string m_result;
    std::vector<std::string> m_hostTypes;
    // Per managed class, what it runs; classes do not change, so the answer is kept.
    std::unordered_map<MonoType*, std::optional<Script::Method>> m_implementations;
    bool m_invoking = false;
};

}  // namespace qorm
