#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"
#include "platform/script/MonoForward.h"

namespace Script {

namespace Detail {
struct DomainState;
}

class Method;
struct Attribute;
struct Field;
struct Property;
struct EnumConstant;

// A view of a managed type inside one domain; valid while the domain lives. Full names are
// "Namespace.Name", nested types "Outer/Inner", arrays "Element[]", by-reference types "Element&",
// constructed generic types "Name`1[Argument]".
class Type {
public:
    Type(std::shared_ptr<Detail::DomainState> domain, MonoType* type);

    std::string FullName() const;
    // The full name as an adaptor's host type matches it: "System.IEquatable`1[Script.Object]" for
    // an equatable interface over a type of the loaded assemblies.
    std::string HostName() const;
    std::string Name() const;
    std::string Namespace() const;
    // None for System.Object, interfaces and types without a base.
    std::optional<Type> BaseType() const;
    bool IsEnum() const;
    bool IsInterface() const;
    bool IsValueType() const;
    bool IsArray() const;
    bool IsAbstract() const;
    bool IsDelegate() const;
    bool IsByRef() const;
    // An unmanaged pointer ("T*").
    bool IsPointer() const;
    // Marked [Serializable].
    bool IsSerializable() const;
    // Defined in an assembly loaded with Domain::LoadAssembly, not in corlib or the support assembly.
    bool IsInLoadedAssembly() const;
    // The element of an array, the referred type of a by-reference type; none otherwise.
    std::optional<Type> ElementType() const;
    // The one-dimensional array of this type.
    Type ArrayType() const;
    // The type arguments of a constructed generic type, in order.
    std::vector<Type> GenericArguments() const;
    // In declaration order. A malformed attribute blob is a FormatException.
    std::vector<Attribute> CustomAttributes() const;
    // The type's own methods (constructors included) in declaration order.
    std::vector<Method> Methods() const;
    // The type's own static and instance fields in declaration order.
    std::vector<Field> Fields() const;
    // The type's own properties in declaration order.
    std::vector<Property> Properties() const;
    // Every interface the type implements, through its bases and other interfaces too.
    std::vector<Type> Interfaces() const;
    // The constants of an enumeration in declaration order.
    std::vector<EnumConstant> EnumConstants() const;

    // The first method of that name and parameter count, on this type or else its bases.
    std::optional<Method> FindMethod(std::string_view name, std::size_t parameterCount) const;
    // Calls a static method by name; NotSupportedException when there is none with that many
    // parameters. A managed exception is a ManagedException.
    Runtime::Value Invoke(std::string_view method, std::span<Runtime::Value> args) const;
    Runtime::Value GetStaticField(std::string_view name) const;
    void SetStaticField(std::string_view name, const Runtime::Value& value) const;

    // The same type, which signatures and the class may hand out as different handles.
    bool operator==(const Type& other) const;

    MonoType* Handle() const { return m_type; }
    MonoClass* Class() const;
    const std::shared_ptr<Detail::DomainState>& Domain() const { return m_domain; }

private:
    std::shared_ptr<Detail::DomainState> m_domain;
    MonoType* m_type;
};

// A custom attribute as the metadata records it: its type and its constructor's arguments (a type
// argument is a boxed Script::Type, a string a string, null null).
struct Attribute {
    Type type;
    std::vector<Runtime::Value> arguments;
};

struct Field {
    std::string name;
    Type type;
    bool isStatic;
    bool isPublic = false;
    // Marked [NonSerialized].
    bool isNotSerialized = false;
    std::vector<Attribute> attributes;
};

struct EnumConstant {
    std::string name;
    std::int64_t value;
};

TAVRIX_NATIVE_CLASS(Type, "System.Type");

}  // namespace Script

// Type's methods hand out Method views.
#include "platform/script/Method.h"  // IWYU pragma: export
