#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

// The registry of native types: what run-time reflection of the managed runtime told about a class,
// for the classes that hooks, reflection or serialization reach. Types are named as the runtime
// prints them ("System.Int32", "Outer+Inner", "System.Int32&").
namespace Runtime {

class Value;
class NativeMethod;
class NativeField;
template <class Signature>
class Delegate;

// The runtime's type codes; an enumeration reports the code of its underlying integer type.
enum class TypeCode {
    Empty,
    Object,
    Boolean,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String
};

enum class TypeKind { Void, Primitive, String, Object, Enum, Struct, Class, ByRef, Array };

// Tags returned (in unevaluated calls only) by `TavrixTypeCategory`, found by argument-dependent lookup.
struct ValueTypeTag {};
struct ClassTypeTag {};

class NativeType {
public:
    using Upcast = void* (*)(void*);
    struct EnumMember {
        std::string name;
        std::int64_t value;
    };
    struct Base {
        const NativeType* type;
        Upcast upcast;
    };

    NativeType(std::string fullName, TypeKind kind, TypeCode code, std::vector<Base> bases = {},
               const NativeType* element = nullptr);
    NativeType(const NativeType&) = delete;
    NativeType& operator=(const NativeType&) = delete;

    const std::string& FullName() const { return m_fullName; }
    // The name without namespace and outer types.
    std::string_view Name() const;
    TypeKind Kind() const { return m_kind; }
    TypeCode Code() const { return m_code; }
    bool IsValueType() const;
    bool IsByRef() const { return m_kind == TypeKind::ByRef; }
    // The referred type of a by-reference type, the element type of an array.
    const NativeType* ElementType() const { return m_element; }
    // The base class first, then the interfaces.
    std::span<const Base> Bases() const { return m_bases; }
    const NativeType* BaseType() const;

    // `object` points at an object of exactly this type; gives it as a pointer to `target`, or null
    // when `target` is neither this type nor one of its bases.
    void* CastTo(void* object, const NativeType& target) const;
    bool IsAssignableTo(const NativeType& target) const;

    // Files a method or constructor of this type. Registration happens at start-up and is locked.
    const NativeMethod& AddMethod(NativeMethod method) const;
    std::vector<const NativeMethod*> Methods() const;
    // Constructors in overload order.
    std::vector<const NativeMethod*> Constructors() const;
    // The methods of that exact name, own ones and inherited instance ones, in overload order:
    // fewer parameters first, then by signature key in the runtime's culture-aware text order. An
    // inherited method with the same key as a method found before it is overridden and left out.
    std::vector<const NativeMethod*> FindMethodInfo(std::string_view name) const;

    // Files an instance or static field of this type, at start-up like methods.
    const NativeField& AddField(NativeField field) const;
    // The type's own fields in the order they were filed.
    std::vector<const NativeField*> Fields() const;

    static const NativeType* Find(std::string_view fullName);
    // The members of an enumeration in declaration order, and whether its values combine as flags.
    // Filed once at start-up, like methods.
    void SetEnumMembers(std::vector<EnumMember> members, bool isFlags) const;
    std::vector<EnumMember> EnumMembers() const;
    bool IsFlags() const;
    // Marker attributes the type itself carries, by full name.
    void AddAttribute(std::string fullName) const;
    bool HasAttribute(std::string_view fullName) const;

    // Every registered type, by name.
    static std::vector<const NativeType*> All();
    // The registered type of a C++ class, for the dynamic type of a boxed object.
    static const NativeType* Find(std::type_index cppType);

    static const NativeType& Void();
    static const NativeType& Object();
    // "System.Type", the class of a type identity.
    static const NativeType& TypeIdentity();
    static const NativeType& Primitive(TypeCode code);
    static const NativeType& ByRef(const NativeType& element);
    // "Element[]", for the C++ container `cppType` that holds such elements.
    static const NativeType& Array(const NativeType& element, const std::type_info& cppType);
    // The runtime's generic delegate of a signature: "System.Action" without parameters or result,
    // else "System.Action`N[P1,...]", or "System.Func`N[P1,...,R]" with a result.
    static const NativeType& GenericDelegate(std::span<const NativeType* const> parameters,
                                             const NativeType* result, const std::type_info& cppType);
    template <class T>
    static const NativeType& ValueType(std::string fullName);
    template <class T, class... Bases>
    static const NativeType& ClassType(std::string fullName);

private:
    static const NativeType& Register(std::unique_ptr<NativeType> type, const std::type_info* cppType);

    std::string m_fullName;
    TypeKind m_kind;
    TypeCode m_code;
    std::vector<Base> m_bases;
    const NativeType* m_element;
};

// The type code of a C++ arithmetic type; `char` and `char16_t` are the runtime's character.
template <class T>
constexpr TypeCode CodeOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return TypeCode::Boolean;
    } else if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char16_t>) {
        return TypeCode::Char;
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                      !std::is_same_v<T, char32_t>);
        constexpr bool isSigned = std::is_signed_v<T>;
        if constexpr (sizeof(T) == 1) {
            return isSigned ? TypeCode::SByte : TypeCode::Byte;
        } else if constexpr (sizeof(T) == 2) {
            return isSigned ? TypeCode::Int16 : TypeCode::UInt16;
        } else if constexpr (sizeof(T) == 4) {
            return isSigned ? TypeCode::Int32 : TypeCode::UInt32;
        } else {
            return isSigned ? TypeCode::Int64 : TypeCode::UInt64;
        }
    } else if constexpr (std::is_same_v<T, float>) {
        return TypeCode::Single;
    } else {
        static_assert(std::is_same_v<T, double>);
        return TypeCode::Double;
    }
}

// How a C++ type appears to the runtime. Enumerations, structures and classes name themselves
// with the macros below; other families are specialisations.
// `IsClass`: the type is a class of the runtime (a reference type), whose objects C++ holds through
// `std::shared_ptr`, a pointer or a reference.
template <class T>
struct NativeTypeOf {
    static constexpr bool IsClass =
        std::is_same_v<decltype(TavrixTypeCategory(static_cast<T*>(nullptr))), ClassTypeTag>;
    static const NativeType& Get() { return TavrixNativeType(static_cast<T*>(nullptr)); }
};

template <class T>
requires std::is_arithmetic_v<T>
struct NativeTypeOf<T> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() { return NativeType::Primitive(CodeOf<T>()); }
};

template <>
struct NativeTypeOf<void> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() { return NativeType::Void(); }
};

template <>
struct NativeTypeOf<std::string> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() { return NativeType::Primitive(TypeCode::String); }
};
template <>
struct NativeTypeOf<std::string_view> : NativeTypeOf<std::string> {};
template <>
struct NativeTypeOf<const char*> : NativeTypeOf<std::string> {};

template <>
struct NativeTypeOf<Value> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() { return NativeType::Object(); }
};

// A type identity is the runtime's type object; `typeid(void)` stands for none.
template <>
struct NativeTypeOf<std::type_index> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() { return NativeType::TypeIdentity(); }
};

// A text or an array that may be missing is the runtime's string or array, whose null differs from
// the empty one.
template <>
struct NativeTypeOf<std::optional<std::string>> : NativeTypeOf<std::string> {};
template <class T>
struct NativeTypeOf<std::optional<std::vector<T>>> : NativeTypeOf<std::vector<T>> {};

// A callback of no fixed signature, checked for its kind where it is used, is a plain object.
template <>
struct NativeTypeOf<std::any> : NativeTypeOf<Value> {};

template <class T>
struct NativeTypeOf<const T> : NativeTypeOf<T> {};
template <class T>
struct NativeTypeOf<const T&> : NativeTypeOf<T> {};
template <class T>
struct NativeTypeOf<T&&> : NativeTypeOf<T> {};
// Pointers and shared pointers are handles on a class: the runtime sees the class, C++ a value.
template <class T>
struct NativeTypeOf<T*> : NativeTypeOf<T> {
    static_assert(NativeTypeOf<T>::IsClass, "only classes are passed by pointer");
    static constexpr bool IsClass = false;
};
template <class T>
struct NativeTypeOf<std::shared_ptr<T>> : NativeTypeOf<T*> {};

// A non-const reference is a by-reference parameter, except for a class, which C++ passes by
// reference where the runtime passes the object itself.
template <class T>
struct NativeTypeOf<T&> {
    static constexpr bool IsClass = NativeTypeOf<T>::IsClass;
    static const NativeType& Get() {
        if constexpr (IsClass) {
            return NativeTypeOf<T>::Get();
        } else {
            static const NativeType& type = NativeType::ByRef(NativeTypeOf<T>::Get());
            return type;
        }
    }
};

// A vector is the runtime's array; C++ passes it by value, so a box holds a copy. A list of objects
// is the bridge's argument list (hotupdate/hook/DelegateBridge.h).
template <class T>
requires(!std::is_same_v<T, Value>) struct NativeTypeOf<std::vector<T>> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() {
        static const NativeType& type = NativeType::Array(NativeTypeOf<T>::Get(), typeid(std::vector<T>));
        return type;
    }
};

// A delegate that names itself with TAVRIX_NATIVE_TYPE keeps that name; any other is the runtime's
// generic delegate of its signature.
template <class R, class... A>
struct NativeTypeOf<Delegate<R(A...)>> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() {
        using D = Delegate<R(A...)>;
        if constexpr (requires { TavrixNativeType(static_cast<D*>(nullptr)); }) {
            return TavrixNativeType(static_cast<D*>(nullptr));
        } else {
            static const NativeType& type = []() -> const NativeType& {
                const std::vector<const NativeType*> parameters{&NativeTypeOf<A>::Get()...};
                const NativeType* result = nullptr;
                if constexpr (!std::is_void_v<R>) {
                    result = &NativeTypeOf<R>::Get();
                }
                return NativeType::GenericDelegate(parameters, result, typeid(D));
            }();
            return type;
        }
    }
};

template <class T>
const NativeType& TypeOf() {
    return NativeTypeOf<T>::Get();
}

template <class T>
const NativeType& NativeType::ValueType(std::string fullName) {
    if constexpr (std::is_enum_v<T>) {
        return Register(std::make_unique<NativeType>(std::move(fullName), TypeKind::Enum,
                                                     CodeOf<std::underlying_type_t<T>>()),
                        &typeid(T));
    } else {
        static_assert(std::is_copy_constructible_v<T>, "a boxed structure is copied");
        return Register(std::make_unique<NativeType>(std::move(fullName), TypeKind::Struct, TypeCode::Object),
                        &typeid(T));
    }
}

template <class T, class... Bases>
const NativeType& NativeType::ClassType(std::string fullName) {
    std::vector<Base> bases{Base{&TypeOf<Bases>(), [](void* object) -> void* {
                                     return static_cast<Bases*>(static_cast<T*>(object));
                                 }}...};
    return Register(std::make_unique<NativeType>(std::move(fullName), TypeKind::Class, TypeCode::Object,
                                                 std::move(bases)),
                    &typeid(T));
}

}  // namespace Runtime

// Names an enumeration or a structure; at namespace scope, in the namespace of the type (nested
// types too, after their outer class).
#define TAVRIX_NATIVE_TYPE(Type, fullName)                                                           \
    inline const ::Runtime::NativeType& TavrixNativeType(Type*) {                                    \
        static const ::Runtime::NativeType& type = ::Runtime::NativeType::ValueType<Type>(fullName); \
        return type;                                                                                 \
    }                                                                                                \
    inline ::Runtime::ValueTypeTag TavrixTypeCategory(Type*) {                                       \
        return {};                                                                                   \
    }                                                                                                \
    TAVRIX_DETAIL_REGISTER_AT_START(Type)

// Names a class and its bases (base class first, then interfaces), at namespace scope like
// TAVRIX_NATIVE_TYPE. A hookable class uses TAVRIX_HOOKABLE inside its body instead.
#define TAVRIX_NATIVE_CLASS(Type, fullName, ...)                                   \
    TAVRIX_DETAIL_NATIVE_CLASS(inline, Type, fullName __VA_OPT__(, ) __VA_ARGS__); \
    TAVRIX_DETAIL_REGISTER_AT_START(Type)

// Every source that sees the declaration files the type at start-up, so that lookups by name and by
// dynamic type know it before its first use.
#define TAVRIX_DETAIL_REGISTER_AT_START(Type)                                  \
    [[maybe_unused]] static const ::Runtime::NativeType& TAVRIX_DETAIL_CONCAT( \
        tavrixRegistered, __COUNTER__) = ::Runtime::TypeOf<Type>()
#define TAVRIX_DETAIL_CONCAT(a, b) TAVRIX_DETAIL_CONCAT_(a, b)
#define TAVRIX_DETAIL_CONCAT_(a, b) a##b

// `specifier` is inline at namespace scope and friend inside the class.
#define TAVRIX_DETAIL_NATIVE_CLASS(specifier, Type, fullName, ...)                       \
    specifier const ::Runtime::NativeType& TavrixNativeType(Type*) {                     \
        static const ::Runtime::NativeType& type =                                       \
            ::Runtime::NativeType::ClassType<Type __VA_OPT__(, ) __VA_ARGS__>(fullName); \
        return type;                                                                     \
    }                                                                                    \
    specifier ::Runtime::ClassTypeTag TavrixTypeCategory(Type*) {                        \
        return {};                                                                       \
    }                                                                                    \
    static_assert(true)
