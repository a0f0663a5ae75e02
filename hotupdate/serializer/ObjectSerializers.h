#pragma once

#include <memory>

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/KindSerialize.h"
#include "hotupdate/serializer/RecordSerializers.h"

namespace qorm {

// A value of the root object type (flag 202), stored with a description of its runtime type. One
// instance, held by the registry.
class ObjectSerialize final : public KindSerialize {
public:
    ObjectSerialize();
};

// A value of a type marked SmartAttribute (flag 200), stored with its runtime type's name so that
// subclasses read back as themselves; the marked type itself is stored as its record.
class SmartSerializer final : public KindSerialize {
public:
    SmartSerializer(IL::TypeInfo baseType, std::unique_ptr<AnyTypeSerialize> baseTypeSerialize);

    const IL::TypeInfo& baseType() const { return m_baseType; }
    const AnyTypeSerialize& baseTypeSerialize() const { return *m_baseTypeSerialize; }

private:
    IL::TypeInfo m_baseType;
    std::unique_ptr<AnyTypeSerialize> m_baseTypeSerialize;
};

}  // namespace qorm
