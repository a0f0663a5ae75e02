#pragma once

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/KindSerialize.h"

namespace qorm {

// A reference to an engine object (flag 20), never the object itself. One instance, held by the
// registry.
class EngineObjectSerialize final : public KindSerialize {
public:
    EngineObjectSerialize();
};

// An agent (flag 21): an object of a type marked ScriptAgent that stands for the engine object in
// its field "engine", which is all that is stored.
class ScriptAgentSerialize final : public KindSerialize {
public:
    explicit ScriptAgentSerialize(IL::TypeInfo type);

    const IL::TypeInfo& type() const { return m_type; }

private:
    IL::TypeInfo m_type;
};

}  // namespace qorm
