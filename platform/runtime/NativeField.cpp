#include "platform/runtime/NativeField.h"

namespace Runtime {

NativeField::NativeField(std::string name, const NativeType& fieldType, bool isStatic, bool isPublic,
                         Getter getter, Setter setter)
    : m_name(std::move(name)),
      m_fieldType(&fieldType),
      m_isStatic(isStatic),
      m_isPublic(isPublic),
      m_getter(getter),
      m_setter(setter) {}

NativeField& NativeField::NonSerialized() {
    m_isNotSerialized = true;
    return *this;
}

NativeField& NativeField::WithAttribute(std::string type, Value argument) {
    m_attributes.push_back({std::move(type), std::move(argument)});
    return *this;
}

}  // namespace Runtime
