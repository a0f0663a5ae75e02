#include "hotupdate/serializer/CollectionSerializers.h"

#include <cassert>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/TypeFlags.h"

namespace qorm {

IListAnyType::IListAnyType(std::string name, const ITypeSerialize* elementTypeSerialize)
    : KindSerialize(TypeFlags::arrayType, std::move(name)), m_elementTypeSerialize(elementTypeSerialize) {}

ArrayAnyType::ArrayAnyType(IL::TypeInfo arrayType)
    : IListAnyType("ArrayAnyType", BinarySerializable::GetByType(arrayType.ElementType())),
      m_arrayType(std::move(arrayType)) {}

ListAnyType::ListAnyType(IL::TypeInfo listType)
    : IListAnyType("ListAnyType", BinarySerializable::GetByType(IL::Help::GetElementByList(listType))),
      m_listType(std::move(listType)),
      m_elementType(IL::Help::GetElementByList(m_listType)) {}

HotArrayAnyType::HotArrayAnyType(IL::TypeInfo elementType, bool isListType, int arrayCount)
    : HotArrayAnyType(arrayCount > 1
                          ? std::make_unique<HotArrayAnyType>(elementType, isListType, arrayCount - 1)
                          : nullptr,
                      elementType, isListType, arrayCount) {}

HotArrayAnyType::HotArrayAnyType(std::unique_ptr<HotArrayAnyType> inner, IL::TypeInfo elementType,
                                 bool isListType, int arrayCount)
    : IListAnyType("HotArrayAnyType", inner ? inner.get() : BinarySerializable::GetByType(elementType)),
      m_inner(std::move(inner)),
      m_elementType(std::move(elementType)),
      m_isListType(isListType),
      m_arrayCount(arrayCount) {
    assert(arrayCount >= 1 && "a nesting depth counts the outermost level");
}

DictionaryType::DictionaryType(IL::TypeInfo type, const IL::FieldInfo* fieldInfo)
    : KindSerialize(TypeFlags::dicType, "DictionaryType"), m_type(std::move(type)) {
    if (fieldInfo) {
        m_fieldInfo = *fieldInfo;
    }
    IL::Help::GetDictionaryKVType(m_type, m_keyType, m_valueType);
    m_keyTypeSerialize = BinarySerializable::GetByType(m_keyType);
    m_valueTypeSerialize = BinarySerializable::GetByType(m_valueType);
}

}  // namespace qorm
