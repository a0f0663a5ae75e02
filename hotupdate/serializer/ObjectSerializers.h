#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/ITypeSerialize.h"
#include "hotupdate/serializer/RecordSerializers.h"

namespace qorm {

// A value of the root object type (flag 202), stored with a description of its runtime type. One
// instance, held by the registry. A described type must be one the serializer stores; any other is
// logged and the value kept. A value whose runtime type is the root object type itself has nothing
// to store and is refused.
class ObjectSerialize final : public ITypeSerialize {
public:
    // A type by name, or an array, list or dictionary of described types, or a base type by code.
    class TypeDesc {
    public:
        static constexpr int MaxDepth = 32;

        std::uint8_t flag = 0;
        std::optional<std::string> name;
        std::unique_ptr<TypeDesc> element1;
        std::unique_ptr<TypeDesc> element2;

        static TypeDesc Get(const IL::TypeInfo& type);
        void Write(IStream& ms) const;
        // Descriptors nesting deeper than MaxDepth are a FormatException.
        void Reader(IStream& ms);
        // Empty, logged by the registry, for a name it does not know; KeyNotFoundException for a code
        // outside the base types.
        IL::TypeInfo GetCurrentType() const;
        std::string ToBase64() const;
        static TypeDesc CreateByBase64(const std::string& text);

    private:
        void Reader(IStream& ms, int depth);
    };

    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

private:
    // The serializer of a value's runtime type, which is never this one.
    const ITypeSerialize& PayloadOf(const IL::TypeInfo& type) const;
    template <class Source>
    void Merge(Runtime::Value& value, const TypeDesc& desc, Source& source) const;
};

// A value of a type marked SmartAttribute (flag 200), stored with its runtime type's name so that
// subclasses read back as themselves; the marked type itself is stored as its record. A stored name
// must name a type the serializer stores; any other is logged and the value kept.
class SmartSerializer final : public ITypeSerialize {
public:
    SmartSerializer(IL::TypeInfo baseType, std::unique_ptr<AnyTypeSerialize> baseTypeSerialize);

    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    // A stored null leaves the value as it was.
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

    const IL::TypeInfo& baseType() const { return m_baseType; }
    const AnyTypeSerialize& baseTypeSerialize() const { return *m_baseTypeSerialize; }

private:
    const ITypeSerialize& PayloadOf(const IL::TypeInfo& type) const;
    template <class Source>
    void Merge(Runtime::Value& value, const std::string& typeName, Source& source) const;

    IL::TypeInfo m_baseType;
    std::unique_ptr<AnyTypeSerialize> m_baseTypeSerialize;
};

}  // namespace qorm
