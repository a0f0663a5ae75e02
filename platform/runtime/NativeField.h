#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"

namespace Runtime {

// A field of a native class as reflection reports it, with accessors on boxed values. Instance
// fields belong to classes (a boxed structure is a shared copy that cannot be written).
class NativeField {
public:
    using Getter = Value (*)(const Value& instance);
    using Setter = void (*)(const Value& instance, const Value& value);
    // A custom attribute: its type's full name and its constructor's first argument, if any.
    struct Attribute {
        std::string type;
        Value argument;
    };

    NativeField(std::string name, const NativeType& fieldType, bool isStatic, bool isPublic, Getter getter,
                Setter setter);

    const std::string& Name() const { return m_name; }
    const NativeType& FieldType() const { return *m_fieldType; }
    bool IsStatic() const { return m_isStatic; }
    bool IsPublic() const { return m_isPublic; }
    // Marked with the runtime's non-serialised marker.
    bool IsNotSerialized() const { return m_isNotSerialized; }
    const std::vector<Attribute>& Attributes() const { return m_attributes; }

    NativeField& NonSerialized();
    NativeField& WithAttribute(std::string type, Value argument = {});

    // `instance` is ignored for a static field. Raises NullReferenceException for a null instance and
    // the cast errors of Value::Cast for an instance or value of the wrong type.
    Value GetValue(const Value& instance) const { return m_getter(instance); }
    void SetValue(const Value& instance, const Value& value) const { m_setter(instance, value); }

    // Describes a data member (&C::field) or a static variable (&C::s_field).
    template <auto Member>
    static NativeField Of(std::string name, bool isPublic = true);

private:
    std::string m_name;
    const NativeType* m_fieldType;
    bool m_isStatic;
    bool m_isPublic;
    bool m_isNotSerialized = false;
    std::vector<Attribute> m_attributes;
    Getter m_getter;
    Setter m_setter;
};

namespace Detail {

template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};

template <class C>
C& Target(const Value& instance) {
    C* self = instance.Cast<C*>();
    if (!self) {
        throw NullReferenceException("Non-static field requires a target.");
    }
    return *self;
}

}  // namespace Detail

template <auto Member>
NativeField NativeField::Of(std::string name, bool isPublic) {
    if constexpr (std::is_member_object_pointer_v<decltype(Member)>) {
        using Traits = Detail::MemberTraits<decltype(Member)>;
        using T = typename Traits::Type;
        static_assert(NativeTypeOf<typename Traits::Class>::IsClass, "instance fields belong to classes");
        static_assert(!NativeTypeOf<T>::IsClass, "a class is held through std::shared_ptr");
        return NativeField(
            std::move(name), TypeOf<T>(), false, isPublic,
            [](const Value& instance) {
                return Value::Box(Detail::Target<typename Traits::Class>(instance).*Member);
            },
            [](const Value& instance, const Value& value) {
                Detail::Target<typename Traits::Class>(instance).*Member = value.Cast<T>();
            });
    } else {
        using T = std::remove_pointer_t<decltype(Member)>;
        static_assert(!NativeTypeOf<T>::IsClass, "a class is held through std::shared_ptr");
        return NativeField(
            std::move(name), TypeOf<T>(), true, isPublic, [](const Value&) { return Value::Box(*Member); },
            [](const Value&, const Value& value) { *Member = value.Cast<T>(); });
    }
}

}  // namespace Runtime
