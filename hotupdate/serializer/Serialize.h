/*
 * Makes a full codec for one primitive type out of four plain functions. The stream methods unwrap
 * or box the value around the binary pair, and the AnyBase methods do the same around the text
 * pair through baseValue. The object holds only the flag and the function pointers, so calls do
 * not affect one another. std::string is the one type for which null gets special treatment.
 */
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "hotupdate/serializer/ITypeSerialize.h"
#include "platform/runtime/Errors.h"

namespace qorm {

// The codec of one primitive value type, built from its binary and text conversions.
template <class T>
class Serialize final : public ITypeSerialize {
public:
    using Writer = void (*)(const T& value, IStream& ms);
    using Reader = T (*)(IStream& ms);
    using ToText = std::string (*)(const T& value);
    using FromText = T (*)(const std::string& text);

    // All four functions must be given, as none is tested before it is called.
    Serialize(std::uint8_t typeFlag, Writer writeTo, Reader mergeFrom, ToText writeToS, FromText mergeFromS)
        : typeFlag_(typeFlag),
          writeTo(writeTo),
          mergeFrom(mergeFrom),
          writeToS(writeToS),
          mergeFromS(mergeFromS) {}

    std::uint8_t typeFlag() const override { return typeFlag_; }

    void WriteTo(const Runtime::Value& value, IStream& ms) const override { writeTo(Take(value), ms); }

    void MergeFrom(Runtime::Value& value, IStream& ms) const override {
        value = Runtime::Value::Box(mergeFrom(ms));
    }

    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override {
        // The sides are not treated alike: a null x throws, even for a string, while a null y
        // merely counts as different. x is also cast before y is looked at, so a wrong type on the
        // left fails even when y is null.
        if (x.IsNull()) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object");
        }
        const T left = x.Cast<T>();
        return !y.IsNull() && Equal(left, y.Cast<T>());
    }

    // A missing text stands for a missing string.
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override {
        if constexpr (std::is_same_v<T, std::string>) {
            if (value.IsNull()) {
                ab.baseValue.reset();
                return;
            }
        }
        ab.baseValue = writeToS(Take(value));
    }

    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override {
        if (!ab.baseValue) {
            if constexpr (std::is_same_v<T, std::string>) {
                value = nullptr;
                return;
            }
            // No value of the other types can stand for a missing text, so it is an error, and
            // value keeps what it held.
            throw Runtime::ArgumentNullException("Value cannot be null.\nParameter name: s");
        }
        value = Runtime::Value::Box(mergeFromS(*ab.baseValue));
    }

private:
    // Null is refused but for the string, and another type is an invalid cast.
    static T Take(const Runtime::Value& value) {
        if constexpr (!std::is_same_v<T, std::string>) {
            if (value.IsNull()) {
                throw Runtime::NullReferenceException("Object reference not set to an instance of an object");
            }
        }
        return value.Cast<T>();
    }

    static bool Equal(const T& left, const T& right) {
        if constexpr (std::is_floating_point_v<T>) {
            // NaN differs from itself under ==, so without the second test a NaN would never equal
            // its own copy. 0.0 and -0.0 count as equal.
            return left == right || (std::isnan(left) && std::isnan(right));
        } else {
            return left == right;
        }
    }

    std::uint8_t typeFlag_;
    Writer writeTo;
    Reader mergeFrom;
    ToText writeToS;
    FromText mergeFromS;
};

}  // namespace qorm
