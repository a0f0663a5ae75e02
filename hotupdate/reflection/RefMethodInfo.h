#pragma once

#include <span>

#include "hotupdate/hook/Objects.h"
#include "hotupdate/reflection/TypeInfo.h"

namespace qorm {

// Invokes a known method, logging a failure instead of raising it.
class RefMethodInfo {
public:
    // Null on failure.
    static Runtime::Value InvokeMethod(const IL::MethodInfo& method, const Runtime::Value& target,
                                       std::span<Runtime::Value> args);

    // The arguments travel in a pooled array of exactly their count.
    template <class... P>
    requires(sizeof...(P) <= 10) static Runtime::Value
        InvokeMethod(const IL::MethodInfo& method, const Runtime::Value& target, P&&... p) {
        if constexpr (sizeof...(P) == 0) {
            return InvokeMethod(method, target, std::span<Runtime::Value>());
        } else {
            const ::IL::Objects objs(std::forward<P>(p)...);
            return InvokeMethod(method, target, std::span<Runtime::Value>(*objs.objs()));
        }
    }
};

}  // namespace qorm
