#pragma once

#include <cstdint>
#include <initializer_list>

namespace Manager {

// The sort comparers' rule: the first key that differs decides. Each key is already signed (b - a
// for larger first, a - b for smaller first), so a negative result puts a first.
inline int32_t CompareChain(std::initializer_list<int32_t> keys) {
    for (const int32_t key : keys) {
        if (key != 0) {
            return key;
        }
    }
    return 0;
}

}  // namespace Manager
