#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/Errors.h"

namespace Manager {

// The element at `index`, or the runtime's index error: table columns and word lists are outside
// input, and a quality or count that does not fit them must fail cleanly.
template <class Container>
auto& At(Container& container, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(container.size())) {
        throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return container[static_cast<std::size_t>(index)];
}

// The object a handle holds, or the runtime's null-reference error: the hot-update code passes none.
template <class T>
T& Required(const std::shared_ptr<T>& object) {
    if (!object) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    return *object;
}

}  // namespace Manager
