/*
 * Stores references to engine objects in two forms: the object itself, or a script object that
 * stands for one through its field "engine". Both codecs reduce a value to an engine pointer and
 * hand it to the stream or to engineObj of an AnyBase; reading runs the same path backwards. The
 * plain codec replaces the value it reads into, while the agent codec keeps an agent that is
 * already there and sets its field.
 */
#include "hotupdate/serializer/ReferenceSerializers.h"

#include <exception>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/reflection/RefType.h"
#include "hotupdate/serializer/TypeFlags.h"

namespace qorm {
namespace {

using EnginePtr = Engine::Ptr<Engine::Object>;

EnginePtr EngineObjectOf(const Runtime::Value& value) {
    return value.Cast<EnginePtr>();
}

// A destroyed object reads back as none, so it boxes as null.
Runtime::Value Boxed(const EnginePtr& object) {
    return Runtime::Value::Box(object);
}

// A value without a type answers false, so callers that ask here first reach the cast in
// EngineObjectOf only with an engine object.
bool IsEngineObject(const Runtime::Value& value) {
    const Runtime::NativeType* type = value.Type();
    return type && type->IsAssignableTo(Runtime::TypeOf<Engine::Object>());
}

}  // namespace

std::uint8_t EngineObjectSerialize::typeFlag() const {
    return TypeFlags::engineObjectType;
}

void EngineObjectSerialize::WriteTo(const Runtime::Value& value, IStream& ms) const {
    ms.WriteEngineObject(EngineObjectOf(value));
}

void EngineObjectSerialize::MergeFrom(Runtime::Value& value, IStream& ms) const {
    value = Boxed(ms.ReadEngineObject());
}

bool EngineObjectSerialize::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    return EngineObjectOf(x) == EngineObjectOf(y);
}

// A value of another type is stored as an empty pointer here, whereas the stream form above casts
// without asking.
void EngineObjectSerialize::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    ab.engineObj = IsEngineObject(value) ? EngineObjectOf(value) : EnginePtr();
}

void EngineObjectSerialize::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    value = Boxed(ab.engineObj);
}

Runtime::Value EngineObjectSerialize::To(const Runtime::Value& src, const IL::TypeInfo& type) {
    const EnginePtr object = EngineObjectOf(src);
    // Has to come before src.Type() is dereferenced below: only a value that held an object gets
    // that far.
    if (!object) {
        return {};
    }
    const IL::TypeInfo real = IL::Help::GetRealType(type);
    const Runtime::NativeType* target = real.Native();
    // A type without a native form has no target and gives null. The test runs from the object's
    // class to the wanted type, so a derived object passes for its base but not the other way
    // round.
    if (!target || !src.Type()->IsAssignableTo(*target)) {
        return {};
    }
    return src;
}

ScriptAgentSerialize::ScriptAgentSerialize(IL::TypeInfo type) : m_type(std::move(type)) {}

std::uint8_t ScriptAgentSerialize::typeFlag() const {
    return TypeFlags::scriptAgentType;
}

EnginePtr ScriptAgentSerialize::GetEngineObject(const IL::TypeInfo& type, const Runtime::Value& value) {
    if (value.IsNull()) {
        return {};
    }
    const IL::FieldInfo* field = IL::Help::GetField(type, "engine");
    if (!field) {
        L::LogErrorFormat("ScriptAgent type:{0} {1} not find engine!", type.FullName(),
                          value.Type()->FullName());
        return {};
    }
    const Runtime::Value engine = field->GetValue(value);
    return IsEngineObject(engine) ? EngineObjectOf(engine) : EnginePtr();
}

void ScriptAgentSerialize::SetObject(Runtime::Value& value, const EnginePtr& object) const {
    if (value.IsNull()) {
        value = IL::Help::CreateInstaince(m_type);
    }
    // Only a successful lookup is kept; a failed one is repeated and logged on every call. The
    // agent created above stays in value even then.
    if (!engine_fieldInfo) {
        engine_fieldInfo = IL::Help::GetField(m_type, "engine");
        if (!engine_fieldInfo) {
            L::LogErrorFormat("type:{0} not find engine_fieldInfo", m_type.Name());
            return;
        }
    }
    // An exception from the field's setter ends here, so the caller carries on with the agent as
    // it is.
    try {
        engine_fieldInfo->SetValue(value, Boxed(object));
    } catch (const std::exception& error) {
        L::LogException(error);
    }
}

Runtime::Value ScriptAgentSerialize::GetObject(const EnginePtr& object) {
    if (!object) {
        return {};
    }
    const Runtime::Value boxed = Boxed(object);
    const IL::TypeInfo type = *boxed.Type();
    const IL::PropertyInfo* property = IL::Help::GetProperty(type, "refType");
    if (!property) {
        L::LogErrorFormat("ScriptAgent type:{0} not find refType!", type.FullName());
        return {};
    }
    const Runtime::Value handle = property->GetValue(boxed);
    const Runtime::NativeType* handleType = handle.Type();
    // The property may be empty or hold something else; testing its type first keeps such a value
    // away from the cast below.
    if (!handleType || !handleType->IsAssignableTo(Runtime::TypeOf<RefType>())) {
        L::LogError("refType == null");
        return {};
    }
    return handle.Cast<std::shared_ptr<RefType>>()->Instance();
}

void ScriptAgentSerialize::WriteTo(const Runtime::Value& value, IStream& ms) const {
    ms.WriteEngineObject(GetEngineObject(m_type, value));
}

void ScriptAgentSerialize::MergeFrom(Runtime::Value& value, IStream& ms) const {
    SetObject(value, ms.ReadEngineObject());
}

// Two different agents are equal when they stand for the same engine object, and a null agent
// equals one whose field is empty, since both give an empty pointer.
bool ScriptAgentSerialize::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    return GetEngineObject(m_type, x) == GetEngineObject(m_type, y);
}

void ScriptAgentSerialize::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    ab.engineObj = GetEngineObject(m_type, value);
}

// A null agent is stored as an empty pointer, and reading that into a null value still creates an
// agent, so null does not come back as null.
void ScriptAgentSerialize::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    SetObject(value, ab.engineObj);
}

}  // namespace qorm
