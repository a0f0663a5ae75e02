#pragma once

#include <span>

#include "platform/runtime/Value.h"

namespace IL {

// The replacement behind a bridge, as reflection invokes a static method: boxed arguments in, the
// boxed result (null for none) out.
class IMethodInfo {
public:
    virtual ~IMethodInfo() = default;
    virtual Runtime::Value Invoke(std::span<Runtime::Value> args) const = 0;
};

}  // namespace IL
