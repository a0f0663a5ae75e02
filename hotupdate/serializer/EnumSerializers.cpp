/*
 * Stores an enumeration value as its number or its member name, in a stream or as the text of a
 * tree node. The base class chooses the form by m_byName and leaves to the derived classes how a
 * number becomes a value and a value a name. The same switch sets the type flag, so data must be
 * read in the mode it was written in.
 */
#include "hotupdate/serializer/EnumSerializers.h"

#include "hotupdate/serializer/Str2Enum.h"
#include "hotupdate/serializer/TypeFlags.h"
#include "platform/runtime/Parse.h"

namespace qorm {
namespace {

std::int32_t Number(const Runtime::Value& value) {
    return value.Cast<std::int32_t>();
}

}  // namespace

std::uint8_t EnumSerializeBase::typeFlag() const {
    return m_byName ? TypeFlags::enumStringType : TypeFlags::enumType;
}

std::string EnumSerializeBase::ToText(const Runtime::Value& value) const {
    return m_byName ? Name(value) : std::to_string(Number(value));
}

Runtime::Value EnumSerializeBase::FromText(const std::string& text) const {
    return m_byName ? Str2Enum::To(text, m_enumType) : FromNumber(Runtime::ParseInt32(text));
}

void EnumSerializeBase::WriteTo(const Runtime::Value& value, IStream& ms) const {
    if (m_byName) {
        ms.WriteString(Name(value));
    } else {
        ms.WriteVarInt32(Number(value));
    }
}

void EnumSerializeBase::MergeFrom(Runtime::Value& value, IStream& ms) const {
    value = m_byName ? Str2Enum::To(ms.ReadString(), m_enumType) : FromNumber(ms.ReadVarInt32());
}

// Compares numbers in both modes, so two member names with the same number are equal.
bool EnumSerializeBase::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    return Number(x) == Number(y);
}

void EnumSerializeBase::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    ab.baseValue = ToText(value);
}

void EnumSerializeBase::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    value = FromText(ab.baseValue.value_or(std::string()));
}

// Native() is dereferenced, so the type must be a native one.
Runtime::Value EnumTypeSerialize::FromNumber(std::int32_t number) const {
    return Runtime::Value::Enum(*enumType().Native(), number);
}

// Takes the number from EnumNumber, not through the int32 cast that the number form and IsEquals
// use.
std::string EnumTypeSerialize::Name(const Runtime::Value& value) const {
    return Str2Enum::NativeText(*enumType().Native(), value.EnumNumber());
}

std::string HotEnumTypeSerialize::Name(const Runtime::Value& value) const {
    return Str2Enum::GetEnumStr(value, enumType());
}

}  // namespace qorm
