#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"

namespace qorm {

// The runtime's generic list as native code holds it: a class of the runtime over its own storage.
template <class T>
class List : public std::vector<T> {
public:
    using std::vector<T>::vector;
    virtual ~List() = default;
};

// Managed objects or their proxies.
TAVRIX_NATIVE_CLASS(List<Runtime::Value>, "System.Collections.Generic.List`1[Script.Object]");
TAVRIX_NATIVE_CLASS(List<std::uint8_t>, "System.Collections.Generic.List`1[System.Byte]");
TAVRIX_NATIVE_CLASS(List<std::uint64_t>, "System.Collections.Generic.List`1[System.UInt64]");
TAVRIX_NATIVE_CLASS(List<std::shared_ptr<List<std::uint64_t>>>,
                    "System.Collections.Generic.List`1[System.Collections.Generic.List`1[System.UInt64]]");

}  // namespace qorm
