#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/ITypeSerialize.h"

namespace qorm {

// A record of named fields (flag 0): the serialisable fields of one type, in the registry's order,
// each entry its flag, its name and its value in a block of its own. Readers match entries by name
// and flag and skip the rest, so stored data survives fields being added, dropped or retyped.
class AnyTypeSerialize final : public ITypeSerialize {
public:
    // Two fields of one name are the map's duplicate-key error once the map is built.
    AnyTypeSerialize(IL::TypeInfo type, std::vector<IL::FieldInfo> fieldInfos);

    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    // A failing entry is logged and leaves its field as it was; the next entry reads from the end of
    // that entry's block whatever happened inside it.
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

    const IL::TypeInfo& type() const { return m_type; }
    const std::vector<IL::FieldInfo>& fieldInfos() const { return m_fieldInfos; }
    // Through a map once the type has five fields or more, else by a scan; null when none has the name.
    const IL::FieldInfo* FindFieldInfo(const std::string& name) const;

private:
    void MergeEntry(Runtime::Value& value, std::uint8_t flag, const std::string& name, IStream& block) const;

    IL::TypeInfo m_type;
    std::vector<IL::FieldInfo> m_fieldInfos;
    std::optional<std::unordered_map<std::string, std::size_t>> NamesByFields;
};

// A native field of type RefType that names the interpreted type it holds (flag 0): the held
// object's own form, nothing for an empty handle.
class RefTypeSerialize final : public ITypeSerialize {
public:
    explicit RefTypeSerialize(IL::TypeInfo type);

    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    // An empty block was an empty handle, and clears the field.
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

    const IL::TypeInfo& type() const { return m_type; }
    // Null when the named type is unknown.
    const ITypeSerialize* typeSerialize() const { return m_typeSerialize; }

private:
    const ITypeSerialize& Required() const;

    IL::TypeInfo m_type;
    const ITypeSerialize* m_typeSerialize;
};

// A native field of type RefType that names no type, which the stored data names (flag 201). One
// instance serves every such field.
class AnyRefTypeSerialize final : public ITypeSerialize {
public:
    static const AnyRefTypeSerialize& instance();

    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    // A stored name may only name a type the serializer stores: data never makes the reader
    // construct some other native object. Any other name is logged and the value kept.
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

private:
    AnyRefTypeSerialize() = default;

    template <class Source>
    void Merge(Runtime::Value& value, const std::string& typeName, Source& source) const;
};

}  // namespace qorm
