#pragma once

#include <concepts>
#include <cstddef>

namespace Utils {

template <class T>
concept TypedKey = requires(const T& key) {
    { key.Equals(key) } -> std::convertible_to<bool>;
    { key.GetHashCode() } -> std::convertible_to<int>;
};

// Equality and hash of composite map keys through the keys' own typed operations. Serves both as
// the hasher and the key equality of an unordered map.
template <TypedKey T>
class StructComparser {
public:
    static const StructComparser& Default() {
        static const StructComparser instance;
        return instance;
    }

    bool Equals(const T& x, const T& y) const { return x.Equals(y); }
    int GetHashCode(const T& obj) const { return obj.GetHashCode(); }

    bool operator()(const T& x, const T& y) const { return Equals(x, y); }
    std::size_t operator()(const T& obj) const { return static_cast<std::size_t>(GetHashCode(obj)); }
};

}  // namespace Utils
