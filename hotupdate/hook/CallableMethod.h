#pragma once

#include <functional>
#include <span>
#include <utility>

#include "hotupdate/hook/IMethodInfo.h"

namespace IL {

// A replacement written in C++, e.g. for tests of hooked classes.
class CallableMethod final : public IMethodInfo {
public:
    using Body = std::function<Runtime::Value(std::span<Runtime::Value> args)>;

    explicit CallableMethod(Body body) : m_body(std::move(body)) {}
    Runtime::Value Invoke(std::span<Runtime::Value> args) const override { return m_body(args); }

private:
    Body m_body;
};

}  // namespace IL
