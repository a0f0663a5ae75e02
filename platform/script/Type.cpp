/*
 * Answers questions about a managed type from Mono's metadata and reads its members, attributes,
 * enumeration constants and static fields. A Type holds just a MonoType pointer and the shared
 * domain state, so answers are fetched anew on each call, and the types and methods handed out
 * carry the same domain state. Apart from the equality test, the queries go through CheckEntry,
 * directly or by way of Class(). A by-reference type shares its class with the type it refers to,
 * which is why the predicates test IsByRef as well as the class.
 */
#include "platform/script/Type.h"

#include <algorithm>

#include "platform/runtime/Errors.h"
#include "platform/script/CustomAttributeBlob.h"
#include "platform/script/ManagedException.h"
#include "platform/script/Marshal.h"
#include "platform/script/Method.h"

namespace Script {

namespace Detail {

namespace {

// Tells the blob reader how each constructor argument is encoded, because the blob stores these
// arguments without their types. A kind with no case of its own becomes Unsupported, and
// CustomAttributeBlob::Read decides what to do with it.
CustomAttributeBlob::Param ParamOf(MonoType* type) {
    using P = CustomAttributeBlob::Param;
    switch (KindOf(type)) {
        case Kind::Boolean:
            return P::Boolean;
        case Kind::Char:
            return P::Char;
        case Kind::SByte:
            return P::SByte;
        case Kind::Byte:
            return P::Byte;
        case Kind::Int16:
            return P::Int16;
        case Kind::UInt16:
            return P::UInt16;
        case Kind::Int32:
            return P::Int32;
        case Kind::UInt32:
            return P::UInt32;
        case Kind::Int64:
            return P::Int64;
        case Kind::UInt64:
            return P::UInt64;
        case Kind::Single:
            return P::Single;
        case Kind::Double:
            return P::Double;
        case Kind::String:
            return P::String;
        // Both special cases arrive as plain references but are encoded differently: an object
        // argument has a type tag ahead of its value, while a System.Type argument is stored as
        // the type's name.
        case Kind::Reference: {
            MonoClass* klass = mono_class_from_mono_type(type);
            if (mono_type_get_type(type) == MONO_TYPE_OBJECT) {
                return P::Object;
            }
            if (ClassName(klass) == "System.Type") {
                return P::Type;
            }
            return P::Unsupported;
        }
        default:
            return P::Unsupported;
    }
}

}  // namespace

// Takes over `info` and decodes each attribute from its metadata blob, without creating the
// attribute or running its constructor. `scope` is the image in which type names are looked up.
std::vector<Attribute> ReadAttributes(MonoCustomAttrInfo* info, MonoImage* scope, const DomainRef& state) {
    std::vector<Attribute> attributes;
    // Mono returns null when there are no attributes.
    if (!info) {
        return attributes;
    }
    // Releases the list on the throwing paths below too. A cached list belongs to the runtime and
    // must not be freed here.
    struct Free {
        MonoCustomAttrInfo* info;
        ~Free() {
            if (!info->cached) {
                mono_custom_attrs_free(info);
            }
        }
    } free{info};
    for (int i = 0; i < info->num_attrs; ++i) {
        const MonoCustomAttrEntry& entry = info->attrs[i];
        // A missing constructor and one whose signature does not load end the same way: the whole
        // read fails instead of leaving one attribute out.
        MonoMethodSignature* signature = entry.ctor ? mono_method_signature(entry.ctor) : nullptr;
        if (!signature) {
            throw ManagedException("System.TypeLoadException",
                                   "A custom attribute's constructor does not load.");
        }
        std::vector<CustomAttributeBlob::Param> params;
        // Mono's iterators start from null and keep their position in this pointer; a null result
        // ends the loop. A constructor taking (string, bool) gives String, Boolean.
        void* iterator = nullptr;
        while (MonoType* param = mono_signature_get_params(signature, &iterator)) {
            params.push_back(ParamOf(param));
        }
        const auto blob = std::as_bytes(std::span(entry.data, entry.data_size));
        Attribute attribute{Type(state, mono_class_get_type(mono_method_get_class(entry.ctor))), {}};
        for (CustomAttributeBlob::Argument& argument : CustomAttributeBlob::Read(blob, params)) {
            // Only a type argument that is not null needs resolving; a null one stays a null
            // value, and all others are passed on as decoded.
            if (!argument.isTypeName || argument.value.IsNull()) {
                attribute.arguments.push_back(std::move(argument.value));
                continue;
            }
            // A copy, because mono_reflection_type_from_name takes a writable buffer. The error
            // message therefore goes back to the decoded value, not to this string.
            std::string name = argument.value.Cast<std::string>();
            MonoType* named = mono_reflection_type_from_name(name.data(), scope);
            if (!named) {
                throw ManagedException("System.TypeLoadException",
                                       "Could not load type '" + argument.value.Cast<std::string>() + "'.");
            }
            attribute.arguments.push_back(Runtime::Value::Box(std::make_shared<const Type>(state, named)));
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

}  // namespace Detail

Type::Type(std::shared_ptr<Detail::DomainState> domain, MonoType* type)
    : m_domain(std::move(domain)), m_type(type) {}

bool Type::operator==(const Type& other) const {
    if (m_type == other.m_type) {
        return true;
    }
    // Different handles can stand for one type, so the classes are compared. The by-reference flag
    // must be compared as well, since "System.Int32" and "System.Int32&" have the same class.
    return mono_type_is_byref(m_type) == mono_type_is_byref(other.m_type) &&
           mono_class_from_mono_type(m_type) == mono_class_from_mono_type(other.m_type);
}

// Drops the by-reference part: for "System.Int32&" this is the class of System.Int32. Callers that
// must tell the two apart ask IsByRef.
MonoClass* Type::Class() const {
    Detail::CheckEntry(*m_domain);
    return mono_class_from_mono_type(m_type);
}

std::string Type::FullName() const {
    Detail::CheckEntry(*m_domain);
    const Detail::DomainScope scope(m_domain->domain);
    return Detail::TypeName(m_type, *m_domain);
}

std::string Type::Name() const {
    const std::string name = mono_class_get_name(Class());
    // The class name does not show the reference, so the mark is added here: "Int32&".
    return IsByRef() ? name + "&" : name;
}

std::string Type::Namespace() const {
    MonoClass* klass = Class();
    // Metadata records a namespace only on the outermost type, so the walk goes outwards: for
    // "A.B.Outer/Inner" it ends at Outer and returns "A.B".
    while (MonoClass* outer = mono_class_get_nesting_type(klass)) {
        klass = outer;
    }
    return mono_class_get_namespace(klass);
}

std::optional<Type> Type::BaseType() const {
    MonoClass* klass = Class();
    // Without the by-reference test, "System.String&" would report the base of System.String.
    if (IsByRef() || IsInterface()) {
        return std::nullopt;
    }
    MonoClass* parent = mono_class_get_parent(klass);
    return parent ? std::optional<Type>(Type(m_domain, mono_class_get_type(parent))) : std::nullopt;
}

bool Type::IsEnum() const {
    return !IsByRef() && mono_class_is_enum(Class());
}

bool Type::IsInterface() const {
    return !IsByRef() && (mono_class_get_flags(Class()) & MONO_TYPE_ATTR_INTERFACE) != 0;
}

// True for enumerations and primitive types as well as structures.
bool Type::IsValueType() const {
    return !IsByRef() && mono_class_is_valuetype(Class());
}

bool Type::IsArray() const {
    const int kind = mono_type_get_type(m_type);
    // SZARRAY is the one-dimensional, zero-based form such as int[]; ARRAY covers the general form
    // such as int[,].
    return !IsByRef() && (kind == MONO_TYPE_SZARRAY || kind == MONO_TYPE_ARRAY);
}

// Also true for interfaces and for C# static classes, as metadata marks both abstract.
bool Type::IsAbstract() const {
    return !IsByRef() && (mono_class_get_flags(Class()) & MONO_TYPE_ATTR_ABSTRACT) != 0;
}

bool Type::IsDelegate() const {
    return !IsByRef() && mono_class_is_delegate(Class());
}

bool Type::IsPointer() const {
    Detail::CheckEntry(*m_domain);
    return !mono_type_is_byref(m_type) && mono_type_get_type(m_type) == MONO_TYPE_PTR;
}

// The compiler turns [Serializable] into a flag on the class, so it is read here and does not
// appear among CustomAttributes.
bool Type::IsSerializable() const {
    return !IsByRef() && (mono_class_get_flags(Class()) & MONO_TYPE_ATTR_SERIALIZABLE) != 0;
}

std::string Type::HostName() const {
    Detail::CheckEntry(*m_domain);
    return Detail::HostName(Class(), *m_domain);
}

// Compares image pointers with those the domain has recorded as loaded. A by-reference type
// answers for the type it refers to.
bool Type::IsInLoadedAssembly() const {
    MonoImage* image = mono_class_get_image(Class());
    return std::find(m_domain->loaded.begin(), m_domain->loaded.end(), image) != m_domain->loaded.end();
}

bool Type::IsByRef() const {
    Detail::CheckEntry(*m_domain);
    return mono_type_is_byref(m_type);
}

std::optional<Type> Type::ElementType() const {
    MonoClass* klass = Class();
    // Removes one layer per call: "System.Int32[]&" gives "System.Int32[]", and asking that type
    // gives System.Int32.
    if (IsByRef()) {
        return Type(m_domain, mono_class_get_type(klass));
    }
    if (IsArray()) {
        return Type(m_domain, mono_class_get_type(mono_class_get_element_class(klass)));
    }
    return std::nullopt;
}

Type Type::ArrayType() const {
    MonoClass* klass = Class();
    const Detail::DomainScope scope(m_domain->domain);
    // The 1 is the rank. Because Class() drops a reference, the array type of "System.Int32&" is
    // "System.Int32[]".
    return Type(m_domain, mono_class_get_type(mono_array_class_get(klass, 1)));
}

std::vector<Type> Type::GenericArguments() const {
    Detail::CheckEntry(*m_domain);
    const Detail::DomainScope scope(m_domain->domain);
    std::vector<Type> arguments;
    for (MonoType* argument : Detail::GenericArguments(m_type, *m_domain)) {
        arguments.emplace_back(m_domain, argument);
    }
    return arguments;
}

std::vector<Attribute> Type::CustomAttributes() const {
    MonoClass* klass = Class();
    const Detail::DomainScope scope(m_domain->domain);
    // The class's own image is the scope because a type argument defined in the same assembly may
    // be stored without an assembly name.
    return Detail::ReadAttributes(mono_custom_attrs_from_class(klass), mono_class_get_image(klass), m_domain);
}

// Keep the runtime's order: Object::New tries constructors in the order given here.
std::vector<Method> Type::Methods() const {
    MonoClass* klass = Class();
    std::vector<Method> methods;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator)) {
        methods.emplace_back(m_domain, method);
    }
    return methods;
}

std::vector<Field> Type::Fields() const {
    MonoClass* klass = Class();
    // Field types resolve their assemblies in this domain.
    const Detail::DomainScope scope(m_domain->domain);
    std::vector<Field> fields;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator)) {
        const std::uint32_t flags = mono_field_get_flags(field);
        // Accessibility is a number within the mask, not one bit per level, so it is masked and
        // compared. Public is 6 and family is 4: testing for shared bits would take a protected
        // field for a public one.
        fields.push_back(Field{mono_field_get_name(field), Type(m_domain, mono_field_get_type(field)),
                               (flags & MONO_FIELD_ATTR_STATIC) != 0,
                               (flags & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) == MONO_FIELD_ATTR_PUBLIC,
                               (flags & MONO_FIELD_ATTR_NOT_SERIALIZED) != 0,
                               Detail::ReadAttributes(mono_custom_attrs_from_field(klass, field),
                                                      mono_class_get_image(klass), m_domain)});
    }
    return fields;
}

std::vector<Property> Type::Properties() const {
    MonoClass* klass = Class();
    const Detail::DomainScope scope(m_domain->domain);
    std::vector<Property> properties;
    // Turns an accessor that the property does not have into an empty optional.
    const auto view = [&](MonoMethod* method) {
        return method ? std::optional<Method>(Method(m_domain, method)) : std::nullopt;
    };
    void* iterator = nullptr;
    while (MonoProperty* property = mono_class_get_properties(klass, &iterator)) {
        std::optional<Method> getter = view(mono_property_get_get_method(property));
        std::optional<Method> setter = view(mono_property_get_set_method(property));
        // A setter's value is its last parameter, after any index parameters: set_Item(int,
        // string) gives string. The type is worked out before the accessors are moved into the
        // Property.
        Type type = getter ? getter->ReturnType() : setter->ParameterTypes().back();
        properties.push_back(Property{mono_property_get_name(property), std::move(type), std::move(getter),
                                      std::move(setter)});
    }
    return properties;
}

// Works through a stack of classes and interfaces whose directly listed interfaces are still to be
// read, until it is empty.
std::vector<Type> Type::Interfaces() const {
    const Detail::DomainScope scope(m_domain->domain);
    std::vector<Type> interfaces;
    std::vector<MonoClass*> pending;
    // Bases are pushed after the types derived from them, so the root of the hierarchy is popped
    // first and its interfaces lead the result.
    for (MonoClass* klass = Class(); klass; klass = mono_class_get_parent(klass)) {
        pending.push_back(klass);
    }
    while (!pending.empty()) {
        MonoClass* klass = pending.back();
        pending.pop_back();
        void* iterator = nullptr;
        while (MonoClass* implemented = mono_class_get_interfaces(klass, &iterator)) {
            Type type(m_domain, mono_class_get_type(implemented));
            // An interface reached by several routes is listed and queued once. With IA and IB
            // both extending IC, the second meeting with IC adds nothing.
            if (std::find(interfaces.begin(), interfaces.end(), type) == interfaces.end()) {
                interfaces.push_back(type);
                // Queued so that the interfaces it extends are collected in turn.
                pending.push_back(implemented);
            }
        }
    }
    return interfaces;
}

std::vector<EnumConstant> Type::EnumConstants() const {
    std::vector<EnumConstant> constants;
    if (!IsEnum()) {
        return constants;
    }
    MonoClass* klass = Class();
    const Detail::DomainScope scope(m_domain->domain);
    MonoVTable* vtable = mono_class_vtable(m_domain->domain, klass);
    // All constants of an enumeration share its underlying type, so one lookup serves the whole
    // loop.
    const Detail::Kind kind = Detail::KindOf(mono_class_enum_basetype(klass));
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator)) {
        // Skips the instance field in which an enumeration keeps its value; the named constants
        // are the literal fields.
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_LITERAL) == 0) {
            continue;
        }
        // Mono fills only as many bytes as the underlying type has, so the switch must read the
        // member of that width and sign. The byte 0xFF is 255 through u8 but -1 through i8.
        Detail::Slot slot{};
        mono_field_static_get_value(vtable, field, &slot);
        std::int64_t value = 0;
        switch (kind) {
            case Detail::Kind::SByte:
                value = slot.i8;
                break;
            case Detail::Kind::Byte:
                value = slot.u8;
                break;
            case Detail::Kind::Int16:
                value = slot.i16;
                break;
            case Detail::Kind::UInt16:
                value = slot.u16;
                break;
            case Detail::Kind::Int32:
                value = slot.i32;
                break;
            case Detail::Kind::UInt32:
                value = slot.u32;
                break;
            // Covers both 64-bit types. A UInt64 constant keeps its bits in the signed result, so
            // 18446744073709551615 comes back as -1.
            default:
                value = slot.i64;
                break;
        }
        constants.push_back(EnumConstant{mono_field_get_name(field), value});
    }
    return constants;
}

std::optional<Method> Type::FindMethod(std::string_view name, std::size_t parameterCount) const {
    MonoMethod* method = Detail::FindMethod(Class(), name, int(parameterCount));
    return method ? std::optional<Method>(Method(m_domain, method)) : std::nullopt;
}

Runtime::Value Type::Invoke(std::string_view method, std::span<Runtime::Value> args) const {
    const std::optional<Method> found = FindMethod(method, args.size());
    if (!found) {
        throw Runtime::NotSupportedException("Method not found: '" + FullName() + "." + std::string(method) +
                                             "'.");
    }
    // The empty value stands for "no instance", as suits a static method.
    return found->Invoke({}, args);
}

Runtime::Value Type::GetStaticField(std::string_view name) const {
    MonoClassField* field = Detail::FindField(Class(), name);
    const Detail::DomainScope scope(m_domain->domain);
    // The null object selects static storage; Object::GetField passes its instance to the same
    // helper.
    return Detail::GetFieldValue(field, nullptr, m_domain);
}

// Const because a Type is only a view: the write changes the field in the domain, not this object.
void Type::SetStaticField(std::string_view name, const Runtime::Value& value) const {
    MonoClassField* field = Detail::FindField(Class(), name);
    const Detail::DomainScope scope(m_domain->domain);
    Detail::SetFieldValue(field, nullptr, value, *m_domain);
}

}  // namespace Script
