#pragma once

#include <cstdint>
#include <string>

#include "hotupdate/serializer/ITypeSerialize.h"

namespace qorm {

// A serializer chosen by the registry whose kind (flag and types) is known but whose value forms
// are not: reading, writing and comparing raise NotSupportedException naming it, so that a stored
// value of that kind is reported rather than misread.
class KindSerialize : public ITypeSerialize {
public:
    std::uint8_t typeFlag() const final { return m_typeFlag; }
    void WriteTo(const Runtime::Value& value, IStream& ms) const final;
    void MergeFrom(Runtime::Value& value, IStream& ms) const final;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const final;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const final;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const final;

protected:
    KindSerialize(std::uint8_t typeFlag, std::string name) : m_typeFlag(typeFlag), m_name(std::move(name)) {}

private:
    [[noreturn]] void Unsupported() const;

    std::uint8_t m_typeFlag;
    std::string m_name;
};

}  // namespace qorm
