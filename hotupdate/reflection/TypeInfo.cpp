#include "hotupdate/reflection/TypeInfo.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/runtime/Errors.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Method.h"
#include "platform/script/Object.h"

namespace qorm::IL {
namespace {

// A proxy stands for its managed object.
std::shared_ptr<Script::Object> ScriptInstance(const Runtime::Value& instance) {
    auto object = Script::ManagedObjectOf(instance);
    if (!object && !instance.IsNull()) {
        object = instance.Cast<std::shared_ptr<Script::Object>>();
    }
    if (!object) {
        throw Runtime::NullReferenceException("Non-static field requires a target.");
    }
    return object;
}

std::vector<TypeInfo> Infos(const std::vector<Script::Type>& types) {
    return {types.begin(), types.end()};
}

}  // namespace

const Runtime::NativeType* TypeInfo::Native() const {
    const auto* native = std::get_if<const Runtime::NativeType*>(&m_type);
    return native ? *native : nullptr;
}

const Script::Type* TypeInfo::Script() const {
    return std::get_if<Script::Type>(&m_type);
}

bool TypeInfo::IsInterpreted() const {
    return Script() && Script()->IsInLoadedAssembly();
}

std::string TypeInfo::FullName() const {
    if (const auto* native = Native()) {
        return native->FullName();
    }
    return Script() ? Script()->FullName() : std::string();
}

std::string TypeInfo::Name() const {
    if (const auto* native = Native()) {
        return std::string(native->Name());
    }
    return Script() ? Script()->Name() : std::string();
}

std::string TypeInfo::Namespace() const {
    if (const auto* native = Native()) {
        const std::string& name = native->FullName();
        const std::size_t point = name.find_last_of('.', name.find_first_of("+["));
        return point == std::string::npos ? std::string() : name.substr(0, point);
    }
    return Script() ? Script()->Namespace() : std::string();
}

TypeInfo TypeInfo::BaseType() const {
    if (const auto* native = Native()) {
        const Runtime::NativeType* base = native->BaseType();
        if (base) {
            return *base;
        }
        const bool root =
            native == &Runtime::NativeType::Object() || native->Kind() == Runtime::TypeKind::Void;
        return root ? TypeInfo() : TypeInfo(Runtime::NativeType::Object());
    }
    if (const auto* script = Script()) {
        std::optional<Script::Type> base = script->BaseType();
        return base ? TypeInfo(std::move(*base)) : TypeInfo();
    }
    return {};
}

bool TypeInfo::IsEnum() const {
    if (const auto* native = Native()) {
        return native->Kind() == Runtime::TypeKind::Enum;
    }
    return Script() && Script()->IsEnum();
}

bool TypeInfo::IsInterface() const {
    return Script() && Script()->IsInterface();
}

bool TypeInfo::IsAbstract() const {
    return Script() && Script()->IsAbstract();
}

bool TypeInfo::IsArray() const {
    if (const auto* native = Native()) {
        return native->Kind() == Runtime::TypeKind::Array;
    }
    return Script() && Script()->IsArray();
}

bool TypeInfo::IsValueType() const {
    if (const auto* native = Native()) {
        return native->IsValueType();
    }
    return Script() && Script()->IsValueType();
}

bool TypeInfo::IsPointer() const {
    return Script() && Script()->IsPointer();
}

bool TypeInfo::IsSerializable() const {
    return Script() && Script()->IsSerializable();
}

bool TypeInfo::IsGenericType() const {
    return Script() && !Script()->GenericArguments().empty();
}

TypeInfo TypeInfo::ElementType() const {
    if (const auto* native = Native()) {
        return native->ElementType() ? TypeInfo(*native->ElementType()) : TypeInfo();
    }
    if (const auto* script = Script()) {
        std::optional<Script::Type> element = script->ElementType();
        return element ? TypeInfo(std::move(*element)) : TypeInfo();
    }
    return {};
}

std::vector<TypeInfo> TypeInfo::GenericArguments() const {
    return Script() ? Infos(Script()->GenericArguments()) : std::vector<TypeInfo>();
}

TypeInfo TypeInfo::GetInterface(const std::string& fullName) const {
    if (const auto* native = Native()) {
        for (const Runtime::NativeType::Base& base : native->Bases()) {
            if (base.type->FullName() == fullName) {
                return *base.type;
            }
        }
        return {};
    }
    if (const auto* script = Script()) {
        for (Script::Type& implemented : script->Interfaces()) {
            if (implemented.FullName() == fullName) {
                return implemented;
            }
        }
    }
    return {};
}

bool TypeInfo::HasAttribute(const TypeInfo& attribute) const {
    if (!Script()) {
        return false;
    }
    for (const Script::Attribute& own : Script()->CustomAttributes()) {
        if (TypeInfo(own.type) == attribute) {
            return true;
        }
    }
    return false;
}

bool TypeInfo::HasAttribute(std::string_view fullName) const {
    if (const auto* native = Native()) {
        return native->HasAttribute(fullName);
    }
    if (const auto* script = Script()) {
        for (const Script::Attribute& own : script->CustomAttributes()) {
            if (own.type.FullName() == fullName) {
                return true;
            }
        }
    }
    return false;
}

std::vector<Runtime::NativeType::EnumMember> TypeInfo::EnumMembers() const {
    if (const auto* native = Native()) {
        return native->EnumMembers();
    }
    std::vector<Runtime::NativeType::EnumMember> members;
    if (const auto* script = Script()) {
        for (const Script::EnumConstant& constant : script->EnumConstants()) {
            members.push_back({constant.name, constant.value});
        }
    }
    return members;
}

std::vector<FieldInfo> TypeInfo::Fields() const {
    std::vector<FieldInfo> fields;
    if (const auto* native = Native()) {
        for (const Runtime::NativeField* field : native->Fields()) {
            fields.emplace_back(*this, *field);
        }
    } else if (const auto* script = Script()) {
        for (Script::Field& field : script->Fields()) {
            fields.emplace_back(*this, std::move(field));
        }
    }
    return fields;
}

std::vector<PropertyInfo> TypeInfo::Properties() const {
    std::vector<PropertyInfo> properties;
    if (const auto* native = Native()) {
        // One property per accessor name, in the order of its first accessor.
        std::vector<std::string> names;
        for (const Runtime::NativeMethod* method : native->Methods()) {
            const std::string& name = method->Name();
            if (!method->IsStatic() && (name.starts_with("get_") || name.starts_with("set_")) &&
                std::find(names.begin(), names.end(), name.substr(4)) == names.end()) {
                names.push_back(name.substr(4));
            }
        }
        for (std::string& name : names) {
            const auto accessor = [&](const std::string& prefix) -> const Runtime::NativeMethod* {
                const std::vector<const Runtime::NativeMethod*> found = native->FindMethodInfo(prefix + name);
                return found.empty() ? nullptr : found.front();
            };
            const Runtime::NativeMethod* getter = accessor("get_");
            const Runtime::NativeMethod* setter = accessor("set_");
            properties.emplace_back(std::move(name), getter, setter);
        }
    } else if (const auto* script = Script()) {
        for (Script::Property& property : script->Properties()) {
            properties.emplace_back(std::move(property));
        }
    }
    return properties;
}

std::vector<MethodInfo> TypeInfo::Methods() const {
    std::vector<MethodInfo> methods;
    if (const auto* native = Native()) {
        for (const Runtime::NativeMethod* method : native->Methods()) {
            if (!method->IsConstructor()) {
                methods.emplace_back(*method);
            }
        }
    } else if (const auto* script = Script()) {
        for (Script::Method& method : script->Methods()) {
            if (!method.IsConstructor()) {
                methods.emplace_back(std::move(method));
            }
        }
    }
    return methods;
}

std::vector<MethodInfo> TypeInfo::Constructors() const {
    std::vector<MethodInfo> constructors;
    if (const auto* native = Native()) {
        for (const Runtime::NativeMethod* constructor : native->Constructors()) {
            constructors.emplace_back(*constructor);
        }
    } else if (const auto* script = Script()) {
        for (Script::Method& method : script->Methods()) {
            if (method.IsConstructor() && !method.IsStatic()) {
                constructors.emplace_back(std::move(method));
            }
        }
    }
    return constructors;
}

bool TypeInfo::operator==(const TypeInfo& other) const {
    if (m_type.index() != other.m_type.index()) {
        return false;
    }
    if (const auto* script = Script()) {
        return *script == *other.Script();
    }
    return Native() == other.Native();
}

std::size_t TypeInfo::Hash() const {
    if (const auto* script = Script()) {
        // By class, as equality goes.
        return std::hash<const void*>()(script->Class());
    }
    return std::hash<const void*>()(Native());
}

FieldInfo::FieldInfo(TypeInfo declaringType, Script::Field field)
    : m_declaringType(std::move(declaringType)),
      m_name(std::move(field.name)),
      m_fieldType(std::move(field.type)),
      m_isStatic(field.isStatic),
      m_isPublic(field.isPublic),
      m_isNotSerialized(field.isNotSerialized),
      m_source(std::move(field.attributes)) {}

FieldInfo::FieldInfo(TypeInfo declaringType, const Runtime::NativeField& field)
    : m_declaringType(std::move(declaringType)),
      m_name(field.Name()),
      m_fieldType(field.FieldType()),
      m_isStatic(field.IsStatic()),
      m_isPublic(field.IsPublic()),
      m_isNotSerialized(field.IsNotSerialized()),
      m_source(&field) {}

bool FieldInfo::HasAttribute(std::string_view attribute) const {
    if (const auto* native = std::get_if<const Runtime::NativeField*>(&m_source)) {
        const auto& own = (*native)->Attributes();
        return std::any_of(own.begin(), own.end(), [&](const auto& one) { return one.type == attribute; });
    }
    const auto& own = std::get<std::vector<Script::Attribute>>(m_source);
    return std::any_of(own.begin(), own.end(),
                       [&](const Script::Attribute& one) { return one.type.FullName() == attribute; });
}

Runtime::Value FieldInfo::AttributeArgument(std::string_view attribute) const {
    if (const auto* native = std::get_if<const Runtime::NativeField*>(&m_source)) {
        for (const Runtime::NativeField::Attribute& own : (*native)->Attributes()) {
            if (own.type == attribute) {
                return own.argument;
            }
        }
        return {};
    }
    for (const Script::Attribute& own : std::get<std::vector<Script::Attribute>>(m_source)) {
        if (own.type.FullName() == attribute && !own.arguments.empty()) {
            return own.arguments.front();
        }
    }
    return {};
}

Runtime::Value FieldInfo::GetValue(const Runtime::Value& instance) const {
    if (const auto* native = std::get_if<const Runtime::NativeField*>(&m_source)) {
        return (*native)->GetValue(instance);
    }
    if (m_isStatic) {
        return m_declaringType.Script()->GetStaticField(m_name);
    }
    return ScriptInstance(instance)->GetField(m_name);
}

void FieldInfo::SetValue(const Runtime::Value& instance, const Runtime::Value& value) const {
    if (const auto* native = std::get_if<const Runtime::NativeField*>(&m_source)) {
        (*native)->SetValue(instance, value);
    } else if (m_isStatic) {
        m_declaringType.Script()->SetStaticField(m_name, value);
    } else {
        ScriptInstance(instance)->SetField(m_name, value);
    }
}

const std::string& PropertyInfo::Name() const {
    if (const auto* native = std::get_if<NativeProperty>(&m_property)) {
        return native->name;
    }
    return std::get<Script::Property>(m_property).name;
}

TypeInfo PropertyInfo::PropertyType() const {
    if (const auto* native = std::get_if<NativeProperty>(&m_property)) {
        if (native->getter) {
            return native->getter->ReturnType();
        }
        return *native->setter->ParameterTypes().front();
    }
    return std::get<Script::Property>(m_property).type;
}

Runtime::Value PropertyInfo::GetValue(const Runtime::Value& instance) const {
    if (const auto* native = std::get_if<NativeProperty>(&m_property)) {
        if (!native->getter) {
            throw Runtime::ArgumentException("Get Method not found for '" + native->name + "'");
        }
        return native->getter->Invoke(instance, {});
    }
    const Script::Property& property = std::get<Script::Property>(m_property);
    if (!property.getter) {
        throw Runtime::ArgumentException("Get Method not found for '" + property.name + "'");
    }
    return property.getter->Invoke(instance, {});
}

void PropertyInfo::SetValue(const Runtime::Value& instance, const Runtime::Value& value) const {
    Runtime::Value args[] = {value};
    if (const auto* native = std::get_if<NativeProperty>(&m_property)) {
        if (!native->setter) {
            throw Runtime::ArgumentException("Set Method not found for '" + native->name + "'");
        }
        native->setter->Invoke(instance, args);
        return;
    }
    const Script::Property& property = std::get<Script::Property>(m_property);
    if (!property.setter) {
        throw Runtime::ArgumentException("Set Method not found for '" + property.name + "'");
    }
    property.setter->Invoke(instance, args);
}

std::string MethodInfo::Name() const {
    if (const auto* native = std::get_if<const Runtime::NativeMethod*>(&m_method)) {
        return (*native)->Name();
    }
    return std::get<Script::Method>(m_method).Name();
}

const Runtime::NativeMethod* MethodInfo::Native() const {
    const auto* native = std::get_if<const Runtime::NativeMethod*>(&m_method);
    return native ? *native : nullptr;
}

bool MethodInfo::IsStatic() const {
    if (const auto* native = std::get_if<const Runtime::NativeMethod*>(&m_method)) {
        return (*native)->IsStatic();
    }
    return std::get<Script::Method>(m_method).IsStatic();
}

std::vector<TypeInfo> MethodInfo::ParameterTypes() const {
    if (const auto* native = std::get_if<const Runtime::NativeMethod*>(&m_method)) {
        std::vector<TypeInfo> types;
        for (const Runtime::NativeType* type : (*native)->ParameterTypes()) {
            types.emplace_back(*type);
        }
        return types;
    }
    return Infos(std::get<Script::Method>(m_method).ParameterTypes());
}

Runtime::Value MethodInfo::Invoke(const Runtime::Value& instance, std::span<Runtime::Value> args) const {
    if (const auto* native = std::get_if<const Runtime::NativeMethod*>(&m_method)) {
        return (*native)->Invoke(instance, args);
    }
    const Script::Method& method = std::get<Script::Method>(m_method);
    if (!method.IsConstructor()) {
        return method.Invoke(instance, args);
    }
    if (args.size() > 1) {
        throw Runtime::ArgumentException("Parameter count mismatch.");
    }
    const Script::Type type = method.DeclaringType();
    return Runtime::Value::Box(args.empty() ? Script::Object::New(type) : Script::Object::New(type, args[0]));
}

}  // namespace qorm::IL
