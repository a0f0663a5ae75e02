#pragma once

#include <cstdint>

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

}  // namespace Manager
