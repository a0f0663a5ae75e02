#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <variant>

#include "platform/runtime/Format.h"
#include "platform/runtime/NativeType.h"

namespace Runtime {

// A handle that stands for the object it observes (an engine handle) boxes as that object and casts
// back from it. Specialise with: using Object = X; static X* Get(const H&); static H From(X*).
template <class H>
struct ObjectHandle;
template <class H>
concept IsObjectHandle = requires {
    typename ObjectHandle<H>::Object;
};

enum class ValueKind {
    Null,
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
    String,
    Enum,
    Struct,
    Object
};

// The boxed object: null, a primitive, a string, an enumeration value (its type and number), a copy
// of a structure or a reference to a native object. Copies share a boxed structure or object.
//
// Cast follows the runtime's unboxing and cast rules: a value type needs a box of exactly that type
// (an enumeration and its underlying integer type count as the same), null is a NullReferenceException
// and another type an InvalidCastException; a reference type (class, string) accepts null (an empty
// pointer or text) and raises InvalidCastException for an object of an unrelated type.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : m_data(value) {}
    Value(char value) : m_data(static_cast<char16_t>(static_cast<unsigned char>(value))) {}
    Value(char16_t value) : m_data(value) {}
    template <Integer T>
    Value(T value) : m_data(static_cast<Storage<T>>(value)) {}
    Value(float value) : m_data(value) {}
    Value(double value) : m_data(value) {}
    Value(std::string value) : m_data(std::move(value)) {}
    Value(std::string_view value) : m_data(std::string(value)) {}
    Value(const char* value) : m_data(std::string(value)) {}

    // Boxes anything the runtime can see: the types above, a registered enumeration or structure (a
    // copy), and a registered class through `std::shared_ptr`, a pointer or a reference. A pointer or
    // reference does not own the object unless the object shares ownership of itself
    // (`enable_shared_from_this`); it is meant for the duration of a call. A missing optional,
    // `typeid(void)` and an empty `std::any` box as null; a `std::any` holding a box is that box.
    template <class T>
    static Value Box(T&& value);

    template <class T>
    T Cast() const;

    // An enumeration value of a type known only at run time, and the number of one.
    static Value Enum(const NativeType& type, std::int64_t number) { return Value(EnumBox{&type, number}); }
    // InvalidCastException for anything but an enumeration value.
    std::int64_t EnumNumber() const;

    ValueKind Kind() const { return static_cast<ValueKind>(m_data.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    // The type of the boxed value; null for null.
    const NativeType* Type() const;
    // The runtime's text of the value: numbers as the runtime prints them, an enumeration by its
    // number, a structure or object by its type's full name, null as the empty text.
    std::string ToString() const;

private:
    struct EnumBox {
        const NativeType* type;
        std::int64_t number;
    };
    struct StructBox {
        const NativeType* type;
        std::shared_ptr<const void> data;
    };
    struct ObjectBox {
        const NativeType* type;
        std::shared_ptr<void> object;
    };

    template <class T>
    struct IsOptional : std::false_type {};
    template <class X>
    struct IsOptional<std::optional<X>> : std::true_type {};
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class X>
    struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {};

    template <class T>
    using Storage = std::conditional_t<
        std::is_same_v<T, bool>, bool,
        std::conditional_t<
            std::is_same_v<T, char> || std::is_same_v<T, char16_t>, char16_t,
            std::conditional_t<
                std::is_floating_point_v<T>, T,
                std::conditional_t<
                    std::is_signed_v<T>,
                    std::conditional_t<
                        sizeof(T) == 1, std::int8_t,
                        std::conditional_t<sizeof(T) == 2, std::int16_t,
                                           std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>>>,
                    std::conditional_t<sizeof(T) == 1, std::uint8_t,
                                       std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                          std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                                                             std::uint64_t>>>>>>>;

    explicit Value(EnumBox box) : m_data(box) {}
    explicit Value(StructBox box) : m_data(std::move(box)) {}
    explicit Value(ObjectBox box) : m_data(std::move(box)) {}

    template <class X>
    static Value FromObject(std::shared_ptr<X> object);
    template <class X>
    static std::shared_ptr<X> Share(X* object);
    template <class T>
    T CastNumber() const;
    template <class X>
    X* CastObject() const;

    [[noreturn]] static void ThrowNull();
    [[noreturn]] void ThrowCast(const NativeType& target) const;

    std::variant<std::monostate, bool, char16_t, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t,
                 std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, std::string,
                 EnumBox, StructBox, ObjectBox>
        m_data;
};

template <class X>
std::shared_ptr<X> Value::Share(X* object) {
    if constexpr (requires { object->weak_from_this(); }) {
        if (auto owner = object->weak_from_this().lock()) {
            return std::shared_ptr<X>(owner, object);
        }
    }
    return std::shared_ptr<X>(std::shared_ptr<X>(), object);
}

template <class X>
Value Value::FromObject(std::shared_ptr<X> object) {
    if (!object) {
        return {};
    }
    using Plain = std::remove_const_t<X>;
    const NativeType* type = &TypeOf<Plain>();
    void* address = const_cast<Plain*>(object.get());
    if constexpr (std::is_polymorphic_v<Plain>) {
        // Box under the dynamic type, so that a later cast to a derived class succeeds.
        const NativeType* dynamic = NativeType::Find(std::type_index(typeid(*object)));
        if (dynamic && dynamic != type) {
            type = dynamic;
            address = const_cast<void*>(dynamic_cast<const void*>(object.get()));
        }
    }
    return Value(ObjectBox{type, std::shared_ptr<void>(object, address)});
}

template <class T>
Value Value::Box(T&& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, Value>) {
        return value;
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_arithmetic_v<U>) {
        return Value(value);
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view> ||
                         std::is_same_v<U, const char*> || std::is_same_v<U, char*> ||
                         (std::is_array_v<U> && std::is_same_v<std::remove_extent_t<U>, char>)) {
        return Value(std::string_view(value));
    } else if constexpr (IsOptional<U>::value) {
        return value ? Box(*value) : Value();
    } else if constexpr (std::is_same_v<U, std::type_index>) {
        if (value == std::type_index(typeid(void))) {
            return {};
        }
        return Value(StructBox{&TypeOf<U>(), std::make_shared<const U>(value)});
    } else if constexpr (std::is_same_v<U, std::any>) {
        if (!value.has_value()) {
            return {};
        }
        if (const auto* box = std::any_cast<Value>(&value)) {
            return *box;
        }
        return Value(StructBox{&TypeOf<U>(), std::make_shared<const U>(std::forward<T>(value))});
    } else if constexpr (std::is_enum_v<U>) {
        return Value(
            EnumBox{&TypeOf<U>(), static_cast<std::int64_t>(static_cast<std::underlying_type_t<U>>(value))});
    } else if constexpr (IsObjectHandle<U>) {
        return Box(ObjectHandle<U>::Get(value));
    } else if constexpr (IsSharedPtr<U>::value) {
        return FromObject(value);
    } else if constexpr (std::is_pointer_v<U>) {
        static_assert(NativeTypeOf<std::remove_cv_t<std::remove_pointer_t<U>>>::IsClass,
                      "only classes are boxed from a pointer");
        return value ? FromObject(Share(value)) : Value();
    } else if constexpr (NativeTypeOf<U>::IsClass) {
        return FromObject(Share(&value));
    } else {
        const NativeType& type = TypeOf<U>();
        return Value(StructBox{&type, std::make_shared<const U>(std::forward<T>(value))});
    }
}

template <class T>
T Value::CastNumber() const {
    // An enumeration unboxes as its underlying integer type.
    using Number =
        typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
    constexpr TypeCode code = CodeOf<Number>();
    using S = Storage<Number>;
    if (IsNull()) {
        ThrowNull();
    }
    if (const auto* box = std::get_if<EnumBox>(&m_data)) {
        if (box->type->Code() == code) {
            return static_cast<T>(box->number);
        }
    } else if (const auto* number = std::get_if<S>(&m_data)) {
        return static_cast<T>(*number);
    }
    ThrowCast(TypeOf<T>());
}

template <class X>
X* Value::CastObject() const {
    if (IsNull()) {
        return nullptr;
    }
    const NativeType& target = TypeOf<X>();
    if (const auto* box = std::get_if<ObjectBox>(&m_data)) {
        if (void* address = box->type->CastTo(box->object.get(), target)) {
            return static_cast<X*>(address);
        }
    }
    ThrowCast(target);
}

template <class T>
T Value::Cast() const {
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "cast to a plain type");
    if constexpr (std::is_same_v<T, Value>) {
        return *this;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return CastNumber<T>();
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        if (IsNull()) {
            return T();
        }
        if (const auto* text = std::get_if<std::string>(&m_data)) {
            return T(*text);
        }
        ThrowCast(TypeOf<std::string>());
    } else if constexpr (IsOptional<T>::value) {
        return IsNull() ? T() : T(Cast<typename T::value_type>());
    } else if constexpr (std::is_same_v<T, std::type_index> || std::is_same_v<T, std::any>) {
        if (IsNull()) {
            if constexpr (std::is_same_v<T, std::any>) {
                return T();
            } else {
                return T(typeid(void));
            }
        }
        const NativeType& target = TypeOf<T>();
        if (const auto* box = std::get_if<StructBox>(&m_data); box && box->type == &target) {
            return *static_cast<const T*>(box->data.get());
        }
        if constexpr (std::is_same_v<T, std::any>) {
            // Any other object is kept as its box.
            return std::any(*this);
        } else {
            ThrowCast(target);
        }
    } else if constexpr (IsObjectHandle<T>) {
        return ObjectHandle<T>::From(Cast<typename ObjectHandle<T>::Object*>());
    } else if constexpr (IsSharedPtr<T>::value) {
        using X = typename T::element_type;
        X* address = CastObject<std::remove_const_t<X>>();
        return address ? T(std::get<ObjectBox>(m_data).object, address) : T();
    } else if constexpr (std::is_pointer_v<T>) {
        return CastObject<std::remove_cv_t<std::remove_pointer_t<T>>>();
    } else {
        static_assert(!NativeTypeOf<T>::IsClass, "a class is cast to std::shared_ptr or a pointer");
        const NativeType& target = TypeOf<T>();
        if (IsNull()) {
            ThrowNull();
        }
        if (const auto* box = std::get_if<StructBox>(&m_data); box && box->type == &target) {
            return *static_cast<const T*>(box->data.get());
        }
        ThrowCast(target);
    }
}

}  // namespace Runtime
