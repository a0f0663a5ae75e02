/*
 * Wraps a shared vector as an array whose accessors check the reference and the index before they
 * touch an element, so a bad access is a runtime exception instead of undefined behaviour.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Errors.h"

namespace qorm {

// A fixed-length array for interpreted code. Made from an existing array it shares that array, so
// writes through the indexer are seen there.
template <class T>
class Array {
public:
    explicit Array(std::shared_ptr<std::vector<T>> values) : values(std::move(values)) {}
    // A negative length throws before a vector is made; Overflow returns a size only to fit the
    // conditional. Length 0 gives an array that refuses every index.
    explicit Array(int length)
        : values(std::make_shared<std::vector<T>>(length < 0 ? Overflow(length) : std::size_t(length))) {}

    const T& Get(int index) const {
        const std::size_t at = Checked(index);
        return (*values)[at];
    }
    void Set(int index, T value) {
        const std::size_t at = Checked(index);
        (*values)[at] = std::move(value);
    }

    std::shared_ptr<std::vector<T>> values;

private:
    static std::size_t Overflow(int) {
        throw Runtime::OverflowException("Arithmetic operation resulted in an overflow.");
    }
    // A negative index is refused before the cast would make it huge. With 3 elements, 0 to 2 pass
    // and 3 throws.
    std::size_t Checked(int index) const {
        if (!values) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        if (index < 0 || std::size_t(index) >= values->size()) {
            throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
        }
        return std::size_t(index);
    }
};

}  // namespace qorm
