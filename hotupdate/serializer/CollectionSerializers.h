#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/KindSerialize.h"

namespace qorm {

// The list family (flag 100): arrays and lists, element by element.
class IListAnyType : public KindSerialize {
public:
    // Null when the element type has no serializer.
    const ITypeSerialize* elementTypeSerialize() const { return m_elementTypeSerialize; }

protected:
    IListAnyType(std::string name, const ITypeSerialize* elementTypeSerialize);

private:
    const ITypeSerialize* m_elementTypeSerialize;
};

// A native array, or one of the script runtime that no interpreted field declares.
class ArrayAnyType final : public IListAnyType {
public:
    explicit ArrayAnyType(IL::TypeInfo arrayType);

    const IL::TypeInfo& arrayType() const { return m_arrayType; }
    IL::TypeInfo elementType() const { return m_arrayType.ElementType(); }

private:
    IL::TypeInfo m_arrayType;
};

// A generic list.
class ListAnyType final : public IListAnyType {
public:
    explicit ListAnyType(IL::TypeInfo listType);

    const IL::TypeInfo& listType() const { return m_listType; }
    const IL::TypeInfo& elementType() const { return m_elementType; }

private:
    IL::TypeInfo m_listType;
    IL::TypeInfo m_elementType;
};

// Arrays or lists of an interpreted type, nested `arrayCount` levels deep; every level is of the
// outermost kind, and each deeper level has its own serializer.
class HotArrayAnyType final : public IListAnyType {
public:
    HotArrayAnyType(IL::TypeInfo elementType, bool isListType, int arrayCount);

    const IL::TypeInfo& elementType() const { return m_elementType; }
    bool isListType() const { return m_isListType; }
    int arrayCount() const { return m_arrayCount; }

private:
    HotArrayAnyType(std::unique_ptr<HotArrayAnyType> inner, IL::TypeInfo elementType, bool isListType,
                    int arrayCount);

    std::unique_ptr<HotArrayAnyType> m_inner;
    IL::TypeInfo m_elementType;
    bool m_isListType;
    int m_arrayCount;
};

// A generic dictionary (flag 101), entry by entry.
class DictionaryType final : public KindSerialize {
public:
    // `fieldInfo` is the field it was made for, if any.
    DictionaryType(IL::TypeInfo type, const IL::FieldInfo* fieldInfo);

    const IL::TypeInfo& type() const { return m_type; }
    const std::optional<IL::FieldInfo>& fieldInfo() const { return m_fieldInfo; }
    const IL::TypeInfo& keyType() const { return m_keyType; }
    const IL::TypeInfo& valueType() const { return m_valueType; }
    const ITypeSerialize* keyTypeSerialize() const { return m_keyTypeSerialize; }
    const ITypeSerialize* valueTypeSerialize() const { return m_valueTypeSerialize; }

private:
    std::optional<IL::FieldInfo> m_fieldInfo;
    IL::TypeInfo m_type;
    IL::TypeInfo m_keyType;
    IL::TypeInfo m_valueType;
    const ITypeSerialize* m_keyTypeSerialize = nullptr;
    const ITypeSerialize* m_valueTypeSerialize = nullptr;
};

}  // namespace qorm
