#include "hotupdate/serializer/ReferenceSerializers.h"

#include "hotupdate/serializer/TypeFlags.h"

namespace qorm {

EngineObjectSerialize::EngineObjectSerialize()
    : KindSerialize(TypeFlags::engineObjectType, "EngineObjectSerialize") {}

ScriptAgentSerialize::ScriptAgentSerialize(IL::TypeInfo type)
    : KindSerialize(TypeFlags::scriptAgentType, "ScriptAgentSerialize"), m_type(std::move(type)) {}

}  // namespace qorm
