#include "hotupdate/serializer/ObjectSerializers.h"

#include "hotupdate/serializer/TypeFlags.h"

namespace qorm {

ObjectSerialize::ObjectSerialize() : KindSerialize(TypeFlags::objectType, "ObjectSerialize") {}

SmartSerializer::SmartSerializer(IL::TypeInfo baseType, std::unique_ptr<AnyTypeSerialize> baseTypeSerialize)
    : KindSerialize(TypeFlags::smartType, "SmartSerializer"),
      m_baseType(std::move(baseType)),
      m_baseTypeSerialize(std::move(baseTypeSerialize)) {}

}  // namespace qorm
