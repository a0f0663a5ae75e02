#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/ITypeSerialize.h"

namespace qorm {

// The list family (flag 100): arrays and lists, element by element, each in its own block. A stored
// element count beyond what the data can hold is a read error before anything is made.
class IListAnyType : public ITypeSerialize {
public:
    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    // Merges into a collection of the stored length in place, else into a fresh one; a stored
    // element flag other than the element serializer's leaves the value as it was.
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

    // A fresh collection of `length` elements.
    virtual Runtime::Value Create(std::int32_t length) const = 0;

    // Null when the element type has no serializer.
    const ITypeSerialize* elementTypeSerialize() const { return m_elementTypeSerialize; }

protected:
    explicit IListAnyType(const ITypeSerialize* elementTypeSerialize)
        : m_elementTypeSerialize(elementTypeSerialize) {}

private:
    const ITypeSerialize& Element() const;
    // The collection to fill: the value itself when it has `count` elements.
    void Prepare(Runtime::Value& value, std::int32_t count) const;

    const ITypeSerialize* m_elementTypeSerialize;
};

// An array; its values are arrays of the script runtime.
class ArrayAnyType final : public IListAnyType {
public:
    explicit ArrayAnyType(IL::TypeInfo arrayType);

    Runtime::Value Create(std::int32_t length) const override;

    const IL::TypeInfo& arrayType() const { return m_arrayType; }
    IL::TypeInfo elementType() const { return m_arrayType.ElementType(); }

private:
    IL::TypeInfo m_arrayType;
};

// A generic list; a fresh one holds the element type's default value, or nulls for classes.
class ListAnyType final : public IListAnyType {
public:
    explicit ListAnyType(IL::TypeInfo listType);

    // Null, logged, when the list cannot be made.
    Runtime::Value Create(std::int32_t length) const override;

    const IL::TypeInfo& listType() const { return m_listType; }
    const IL::TypeInfo& elementType() const { return m_elementType; }

private:
    ListAnyType(IL::TypeInfo elementType, IL::TypeInfo listType);

    IL::TypeInfo m_listType;
    IL::TypeInfo m_elementType;
    Runtime::Value elementDefaultValue;
};

// Arrays or lists of an interpreted type, nested `arrayCount` levels deep; every level is of the
// outermost kind, and each deeper level has its own serializer. A fresh collection holds new objects
// made without a constructor (zeros for an enumeration) or, nested, empty inner collections; more
// than five levels are logged and give null.
class HotArrayAnyType final : public IListAnyType {
public:
    HotArrayAnyType(IL::TypeInfo elementType, bool isListType, int arrayCount);

    Runtime::Value Create(std::int32_t length) const override;

    const IL::TypeInfo& elementType() const { return m_elementType; }
    bool isListType() const { return m_isListType; }
    int arrayCount() const { return m_arrayCount; }

private:
    HotArrayAnyType(std::unique_ptr<HotArrayAnyType> inner, IL::TypeInfo elementType, bool isListType,
                    int arrayCount);
    // The collection type `depth` levels above the element type.
    IL::TypeInfo LevelType(int depth) const;

    std::unique_ptr<HotArrayAnyType> m_inner;
    IL::TypeInfo m_elementType;
    bool m_isListType;
    int m_arrayCount;
};

// A generic dictionary (flag 101), entry by entry, each key and value in its own block. Reading
// merges into an existing dictionary, keeping the keys the data does not hold.
class DictionaryType final : public ITypeSerialize {
public:
    // `fieldInfo` is the field it was made for, if any.
    DictionaryType(IL::TypeInfo type, const IL::FieldInfo* fieldInfo);

    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

    const IL::TypeInfo& type() const { return m_type; }
    const std::optional<IL::FieldInfo>& fieldInfo() const { return m_fieldInfo; }
    const IL::TypeInfo& keyType() const { return m_keyType; }
    const IL::TypeInfo& valueType() const { return m_valueType; }
    const ITypeSerialize* keyTypeSerialize() const { return m_keyTypeSerialize; }
    const ITypeSerialize* valueTypeSerialize() const { return m_valueTypeSerialize; }

private:
    const ITypeSerialize& Key() const;
    const ITypeSerialize& Value() const;

    std::optional<IL::FieldInfo> m_fieldInfo;
    IL::TypeInfo m_type;
    IL::TypeInfo m_keyType;
    IL::TypeInfo m_valueType;
    const ITypeSerialize* m_keyTypeSerialize = nullptr;
    const ITypeSerialize* m_valueTypeSerialize = nullptr;
};

}  // namespace qorm
