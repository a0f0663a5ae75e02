#pragma once

#include <cstdint>

#include "hotupdate/serializer/AnyBase.h"
#include "hotupdate/serializer/IStream.h"
#include "platform/runtime/Value.h"

namespace qorm {

// One kind of value: its flag, its binary and tree forms and its equality. Readers merge: they fill
// the object the reference holds where they can and otherwise replace it.
class ITypeSerialize {
public:
    virtual ~ITypeSerialize() = default;
    virtual std::uint8_t typeFlag() const = 0;
    virtual void WriteTo(const Runtime::Value& value, IStream& ms) const = 0;
    virtual void MergeFrom(Runtime::Value& value, IStream& ms) const = 0;
    virtual bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const = 0;
    virtual void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const = 0;
    virtual void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const = 0;
};

}  // namespace qorm
