#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/NativeField.h"
#include "platform/runtime/NativeMethod.h"
#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"
#include "platform/script/Type.h"

namespace qorm::IL {

class FieldInfo;
class PropertyInfo;
class MethodInfo;

// One type as reflection sees it, native (the registry of platform/runtime) or of the script domain;
// empty stands for none. Equal when it is the same type.
class TypeInfo {
public:
    TypeInfo() = default;
    TypeInfo(const Runtime::NativeType& type) : m_type(&type) {}
    TypeInfo(Script::Type type) : m_type(std::move(type)) {}

    explicit operator bool() const { return !std::holds_alternative<std::monostate>(m_type); }
    const Runtime::NativeType* Native() const;
    const Script::Type* Script() const;
    // A type of the hot-update assembly (not corlib's or the support assembly's).
    bool IsInterpreted() const;

    std::string FullName() const;
    std::string Name() const;
    std::string Namespace() const;
    TypeInfo BaseType() const;
    bool IsEnum() const;
    bool IsInterface() const;
    bool IsAbstract() const;
    bool IsArray() const;
    bool IsValueType() const;
    bool IsPointer() const;
    bool IsSerializable() const;
    bool IsGenericType() const;
    TypeInfo ElementType() const;
    std::vector<TypeInfo> GenericArguments() const;
    // The implemented interface of exactly that full name.
    TypeInfo GetInterface(const std::string& fullName) const;
    // Whether the type's own attributes hold one of that type.
    bool HasAttribute(const TypeInfo& attribute) const;
    bool HasAttribute(std::string_view fullName) const;
    // The members of an enumeration in declaration order.
    std::vector<Runtime::NativeType::EnumMember> EnumMembers() const;

    // The type's own members, in declaration order.
    std::vector<FieldInfo> Fields() const;
    std::vector<PropertyInfo> Properties() const;
    std::vector<MethodInfo> Methods() const;
    std::vector<MethodInfo> Constructors() const;

    bool operator==(const TypeInfo& other) const;
    std::size_t Hash() const;

private:
    std::variant<std::monostate, const Runtime::NativeType*, Script::Type> m_type;
};

struct TypeInfoHash {
    std::size_t operator()(const TypeInfo& type) const { return type.Hash(); }
};

// A field, native (as its class filed it) or of a script type.
class FieldInfo {
public:
    FieldInfo(TypeInfo declaringType, Script::Field field);
    FieldInfo(TypeInfo declaringType, const Runtime::NativeField& field);

    const std::string& Name() const { return m_name; }
    const TypeInfo& FieldType() const { return m_fieldType; }
    const TypeInfo& DeclaringType() const { return m_declaringType; }
    bool IsStatic() const { return m_isStatic; }
    bool IsPublic() const { return m_isPublic; }
    bool IsNotSerialized() const { return m_isNotSerialized; }
    // Whether the field carries an attribute of that full name.
    bool HasAttribute(std::string_view attribute) const;
    // The first argument of the field's attribute of that full name, null without one.
    Runtime::Value AttributeArgument(std::string_view attribute) const;

    Runtime::Value GetValue(const Runtime::Value& instance) const;
    void SetValue(const Runtime::Value& instance, const Runtime::Value& value) const;

private:
    TypeInfo m_declaringType;
    std::string m_name;
    TypeInfo m_fieldType;
    bool m_isStatic;
    bool m_isPublic;
    bool m_isNotSerialized;
    // A script field keeps its attributes; it is read and written by name.
    std::variant<const Runtime::NativeField*, std::vector<Script::Attribute>> m_source;
};

// A property: of a script type, or a native one made of its "get_X" and "set_X" methods.
class PropertyInfo {
public:
    explicit PropertyInfo(Script::Property property) : m_property(std::move(property)) {}
    PropertyInfo(std::string name, const Runtime::NativeMethod* getter, const Runtime::NativeMethod* setter)
        : m_property(NativeProperty{std::move(name), getter, setter}) {}

    const std::string& Name() const;
    TypeInfo PropertyType() const;
    Runtime::Value GetValue(const Runtime::Value& instance) const;
    void SetValue(const Runtime::Value& instance, const Runtime::Value& value) const;

private:
    struct NativeProperty {
        std::string name;
        const Runtime::NativeMethod* getter;
        const Runtime::NativeMethod* setter;
    };
    std::variant<NativeProperty, Script::Property> m_property;
};

// A method or constructor, native or of the script domain. A constructor returns the new object.
class MethodInfo {
public:
    MethodInfo(const Runtime::NativeMethod& method) : m_method(&method) {}
    MethodInfo(Script::Method method) : m_method(std::move(method)) {}

    std::string Name() const;
    bool IsStatic() const;
    std::vector<TypeInfo> ParameterTypes() const;
    // The native method, null for one of the script domain.
    const Runtime::NativeMethod* Native() const;
    Runtime::Value Invoke(const Runtime::Value& instance, std::span<Runtime::Value> args) const;

private:
    std::variant<const Runtime::NativeMethod*, Script::Method> m_method;
};

TAVRIX_NATIVE_TYPE(MethodInfo, "System.Reflection.MethodInfo");

}  // namespace qorm::IL
