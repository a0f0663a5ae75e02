#pragma once

#include <cstdint>
#include <string>

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/ITypeSerialize.h"

namespace qorm {

// An enumeration by number (flag 15, a varint int32) or by member name (flag 16, a string). Values
// travel as int32 numbers: a native enumeration of another storage is an invalid cast. Readers
// replace the value.
class EnumSerializeBase : public ITypeSerialize {
public:
    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

    const IL::TypeInfo& enumType() const { return m_enumType; }

protected:
    EnumSerializeBase(IL::TypeInfo enumType, bool byName)
        : m_enumType(std::move(enumType)), m_byName(byName) {}

    virtual Runtime::Value FromNumber(std::int32_t number) const = 0;
    virtual std::string Name(const Runtime::Value& value) const = 0;

private:
    Runtime::Value FromText(const std::string& text) const;
    std::string ToText(const Runtime::Value& value) const;

    IL::TypeInfo m_enumType;
    bool m_byName;
};

// A native enumeration: values are the enumeration's own.
class EnumTypeSerialize : public EnumSerializeBase {
public:
    explicit EnumTypeSerialize(IL::TypeInfo enumType, bool byName = false)
        : EnumSerializeBase(std::move(enumType), byName) {}

protected:
    Runtime::Value FromNumber(std::int32_t number) const override;
    std::string Name(const Runtime::Value& value) const override;
};

class EnumStringTypeSerialize final : public EnumTypeSerialize {
public:
    explicit EnumStringTypeSerialize(IL::TypeInfo enumType) : EnumTypeSerialize(std::move(enumType), true) {}
};

// An interpreted enumeration: values are boxed int32 numbers.
class HotEnumTypeSerialize : public EnumSerializeBase {
public:
    explicit HotEnumTypeSerialize(IL::TypeInfo enumType, bool byName = false)
        : EnumSerializeBase(std::move(enumType), byName) {}

protected:
    Runtime::Value FromNumber(std::int32_t number) const override { return number; }
    std::string Name(const Runtime::Value& value) const override;
};

class HotEnumStringTypeSerialize final : public HotEnumTypeSerialize {
public:
    explicit HotEnumStringTypeSerialize(IL::TypeInfo enumType)
        : HotEnumTypeSerialize(std::move(enumType), true) {}
};

}  // namespace qorm
