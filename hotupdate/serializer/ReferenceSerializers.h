#pragma once

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/ITypeSerialize.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ptr.h"

namespace qorm {

// A reference to an engine object (flag 20), never the object itself. One instance, held by the
// registry.
class EngineObjectSerialize final : public ITypeSerialize {
public:
    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

    // The object when its class is the type or derives from it, else null; the script runtime's form
    // of a native type stands for that type. Anything but an engine object is an invalid cast.
    static Runtime::Value To(const Runtime::Value& src, const IL::TypeInfo& type);
};

// An agent (flag 21): an object of a type marked ScriptAgent that stands for the engine object in
// its field "engine", which is all that is stored.
class ScriptAgentSerialize final : public ITypeSerialize {
public:
    explicit ScriptAgentSerialize(IL::TypeInfo type);

    std::uint8_t typeFlag() const override;
    void WriteTo(const Runtime::Value& value, IStream& ms) const override;
    void MergeFrom(Runtime::Value& value, IStream& ms) const override;
    bool IsEquals(const Runtime::Value& x, const Runtime::Value& y) const override;
    void WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const override;
    void MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const override;

    const IL::TypeInfo& type() const { return m_type; }

    // Null for no agent, and (logged) for an agent type without the field "engine".
    static Engine::Ptr<Engine::Object> GetEngineObject(const IL::TypeInfo& type, const Runtime::Value& value);
    // Creates the agent when there is none and hands it the engine object.
    void SetObject(Runtime::Value& value, const Engine::Ptr<Engine::Object>& object) const;
    // The interpreted object that a component hosts through its "refType" property; null, logged,
    // for one without.
    static Runtime::Value GetObject(const Engine::Ptr<Engine::Object>& object);

private:
    IL::TypeInfo m_type;
    // Found on first use; the registry's member cache owns it.
    mutable const IL::FieldInfo* engine_fieldInfo = nullptr;
};

}  // namespace qorm
