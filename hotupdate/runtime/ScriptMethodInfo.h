#pragma once

#include <span>

#include "hotupdate/hook/IMethodInfo.h"
#include "hotupdate/reflection/TypeInfo.h"

namespace qorm {

// A bridge's replacement as reflection sees it: a static method, interpreted or native, invoked
// without instance.
class ScriptMethodInfo final : public ::IL::IMethodInfo {
public:
    explicit ScriptMethodInfo(IL::MethodInfo method) : m_method(std::move(method)) {}

    Runtime::Value Invoke(std::span<Runtime::Value> args) const override { return m_method.Invoke({}, args); }
    const IL::MethodInfo& Method() const { return m_method; }

private:
    IL::MethodInfo m_method;
};

}  // namespace qorm
