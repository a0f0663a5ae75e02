#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/Value.h"
#include "platform/script/MonoForward.h"
#include "platform/script/Type.h"

namespace Script {

class Object;

// A view of a managed method; valid while its domain lives. Explicit interface implementations
// carry their qualified name ("Manager.IManager.OnCreate"), accessors "get_X" and "set_X".
class Method {
public:
    Method(std::shared_ptr<Detail::DomainState> domain, MonoMethod* method);

    std::string Name() const;
    bool IsStatic() const;
    bool IsAbstract() const;
    bool IsConstructor() const;
    Type DeclaringType() const;
    std::vector<Type> ParameterTypes() const;
    Type ReturnType() const;
    std::vector<Attribute> CustomAttributes() const;

    // Runs the method on `instance` (a boxed Script::Object; ignored for a static method) with
    // arguments converted to the parameter types; by-reference arguments are written back. Raises
    // ArgumentException for a wrong count or an argument of another type, NullReferenceException for
    // an instance method without instance and ManagedException for a managed exception.
    Runtime::Value Invoke(const Runtime::Value& instance, std::span<Runtime::Value> args) const;
    // What a virtual call of this method on `object` runs, as a managed call dispatches; none when
    // that is abstract.
    std::optional<Method> ImplementationFor(const Object& object) const;

    MonoMethod* Handle() const { return m_method; }

private:
    std::shared_ptr<Detail::DomainState> m_domain;
    MonoMethod* m_method;
};

// A property as reflection sees it; a missing accessor is none.
struct Property {
    std::string name;
    Type type;
    std::optional<Method> getter;
    std::optional<Method> setter;
};

}  // namespace Script
