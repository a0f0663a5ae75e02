#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/KindSerialize.h"

namespace qorm {

// A record of named fields (flag 0): the serialisable fields of one type, in the registry's order.
class AnyTypeSerialize final : public KindSerialize {
public:
    // Two fields of one name are the map's duplicate-key error once the map is built.
    AnyTypeSerialize(IL::TypeInfo type, std::vector<IL::FieldInfo> fieldInfos);

    const IL::TypeInfo& type() const { return m_type; }
    const std::vector<IL::FieldInfo>& fieldInfos() const { return m_fieldInfos; }
    // Through a map once the type has five fields or more, else by a scan; null when none has the name.
    const IL::FieldInfo* FindFieldInfo(const std::string& name) const;

private:
    IL::TypeInfo m_type;
    std::vector<IL::FieldInfo> m_fieldInfos;
    std::optional<std::unordered_map<std::string, std::size_t>> NamesByFields;
};

// A native field of type RefType that names the interpreted type it holds (flag 0).
class RefTypeSerialize final : public KindSerialize {
public:
    explicit RefTypeSerialize(IL::TypeInfo type);

    const IL::TypeInfo& type() const { return m_type; }
    // Null when the named type is unknown.
    const ITypeSerialize* typeSerialize() const { return m_typeSerialize; }

private:
    IL::TypeInfo m_type;
    const ITypeSerialize* m_typeSerialize;
};

// A native field of type RefType that names no type, which the stored data names (flag 201). One
// instance serves every such field.
class AnyRefTypeSerialize final : public KindSerialize {
public:
    static const AnyRefTypeSerialize& instance();

private:
    AnyRefTypeSerialize();
};

}  // namespace qorm
