/*
 * Creates managed objects and arrays, then reads, writes and calls them through a GC handle. The
 * creating functions allocate first and wrap the raw pointer in an Object at once, so the handle
 * keeps it alive while a constructor is found and run. Later access goes through Get, which checks
 * entry and resolves the handle to the object's current address. Conversions between
 * Runtime::Value and managed data then run inside a DomainScope for the object's domain.
 */
#include "platform/script/Object.h"

#include "platform/runtime/Errors.h"
#include "platform/script/Host.h"
#include "platform/script/Marshal.h"
#include "platform/script/Method.h"

namespace Script {

namespace {

// The result is a raw pointer to zeroed memory that no handle holds yet, so callers wrap it in an
// Object straight away.
MonoObject* Allocate(const Type& type) {
    MonoClass* klass = type.Class();
    // IsByRef needs its own test because Class() gives the referred type's class: "System.Int32&"
    // would otherwise allocate a System.Int32. Interfaces carry the abstract flag in metadata, so
    // IsAbstract stops them too.
    if (type.IsAbstract() || type.IsByRef() || mono_type_get_type(type.Handle()) == MONO_TYPE_VAR) {
        throw Runtime::ArgumentException("Cannot create an instance of '" + type.FullName() +
                                         "': it is abstract or not a class.");
    }
    return mono_object_new(type.Domain()->domain, klass);
}

// The instance constructors of exactly this class (constructors are not inherited).
std::vector<Method> Constructors(const Type& type, std::size_t parameterCount) {
    std::vector<Method> constructors;
    for (const Method& method : type.Methods()) {
        // A static constructor is named ".cctor" and so never matches.
        if (method.Name() == ".ctor" && method.ParameterTypes().size() == parameterCount) {
            constructors.push_back(method);
        }
    }
    return constructors;
}

// The array, checked to hold references and to reach `index`.
MonoArray* ReferenceArray(const Object& object, std::size_t index) {
    // Comes first because ArrayLength throws for an object that is not an array, which makes the
    // cast at the end valid.
    const std::size_t length = object.ArrayLength();
    MonoObject* array = object.Get();
    // Callers read and write pointer-sized elements. An int[] stores four-byte numbers instead,
    // and reading those as references would give meaningless pointers.
    if (mono_class_is_valuetype(mono_class_get_element_class(mono_object_get_class(array)))) {
        throw Runtime::NotSupportedException("The array holds values, not references.");
    }
    if (index >= length) {
        throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return reinterpret_cast<MonoArray*>(array);
}

}  // namespace

// The false asks for a handle that does not pin, so the address passed in can go stale and is not
// kept; Get looks it up again each time.
Object::Object(std::shared_ptr<Detail::DomainState> domain, MonoObject* object)
    : m_domain(std::move(domain)), m_handle(mono_gchandle_new(object, false)) {}

Object::~Object() {
    Host::AssertMainThread();
    // An unloaded domain took its handles with it.
    if (m_domain->alive) {
        mono_gchandle_free(m_handle);
    }
}

std::shared_ptr<Object> Object::NewArray(const Type& elementType, std::size_t length) {
    MonoClass* element = elementType.Class();
    const Detail::DomainScope scope(elementType.Domain()->domain);
    MonoArray* array = mono_array_new(elementType.Domain()->domain, element, static_cast<uintptr_t>(length));
    return std::make_shared<Object>(elementType.Domain(), reinterpret_cast<MonoObject*>(array));
}

// Counts the elements of all dimensions together: a 2 by 3 array gives 6.
std::size_t Object::ArrayLength() const {
    if (!GetType().IsArray()) {
        throw Runtime::InvalidCastException("The object is not an array.");
    }
    return mono_array_length(reinterpret_cast<MonoArray*>(Get()));
}

Runtime::Value Object::GetElement(std::size_t index) const {
    MonoArray* array = ReferenceArray(*this, index);
    const Detail::DomainScope scope(m_domain->domain);
    return Detail::ToValue(mono_array_get(array, MonoObject*, index), m_domain);
}

void Object::SetElement(std::size_t index, const Runtime::Value& value) {
    // Called for its checks alone, so a wrong array or index throws before the value is converted.
    ReferenceArray(*this, index);
    const Detail::DomainScope scope(m_domain->domain);
    // The store that follows uses mono_array_setref because it runs the collector's write barrier;
    // a plain pointer write could leave a young object unseen by a generational collection.
    MonoObject* element = Detail::ToManaged(value, *m_domain);
    // Taken after the conversion, which may allocate and move the array.
    mono_array_setref(reinterpret_cast<MonoArray*>(Get()), index, element);
}

std::shared_ptr<Object> Object::New(const Type& type) {
    const Detail::DomainScope scope(type.Domain()->domain);
    auto object = std::make_shared<Object>(type.Domain(), Allocate(type));
    const std::vector<Method> constructors = Constructors(type, 0);
    if (constructors.empty()) {
        // A structure has its zero value without a constructor.
        if (type.IsValueType()) {
            return object;
        }
        throw Runtime::NotSupportedException("No parameterless constructor defined for type '" +
                                             type.FullName() + "'.");
    }
    // If the constructor throws, the exception passes through and the last shared_ptr releases the
    // half-built object's handle.
    constructors.front().Invoke(Runtime::Value::Box(object), {});
    return object;
}

std::shared_ptr<Object> Object::New(const Type& type, const Runtime::Value& argument) {
    const Detail::DomainScope scope(type.Domain()->domain);
    auto object = std::make_shared<Object>(type.Domain(), Allocate(type));
    const Runtime::Value self = Runtime::Value::Box(object);
    // The first constructor, in the order of Type::Methods, whose parameter accepts the argument
    // is run. There is no search for a closer match, so declaration order decides between two that
    // both fit.
    for (const Method& constructor : Constructors(type, 1)) {
        MonoType* parameter = constructor.ParameterTypes().front().Handle();
        // Only the target of the trial conversion; the call below starts again from the argument
        // itself.
        Detail::Slot slot;
        try {
            // Only the conversion decides; errors of the constructor itself reach the caller.
            Detail::ToSlot(argument, parameter, slot, *type.Domain());
        } catch (const Runtime::ArgumentException&) {
            continue;
        }
        Runtime::Value args[] = {argument};
        constructor.Invoke(self, args);
        return object;
    }
    // Reached when the type has no one-parameter constructor or when each one refused the
    // argument.
    throw Runtime::NotSupportedException(
        "No constructor of type '" + type.FullName() + "' takes an argument of type '" +
        (argument.IsNull() ? std::string("null") : argument.Type()->FullName()) + "'.");
}

std::shared_ptr<Object> Object::NewUninitialized(const Type& type) {
    const Detail::DomainScope scope(type.Domain()->domain);
    return std::make_shared<Object>(type.Domain(), Allocate(type));
}

// The entry check must precede the handle lookup, since the handle is gone once its domain has
// unloaded.
MonoObject* Object::Get() const {
    Detail::CheckEntry(*m_domain);
    return mono_gchandle_get_target(m_handle);
}

// Gives the object's runtime class, which may be more derived than the type through which managed
// code handed it out.
Type Object::GetType() const {
    return Type(m_domain, mono_class_get_type(mono_object_get_class(Get())));
}

Runtime::Value Object::GetField(std::string_view name) const {
    MonoObject* object = Get();
    MonoClassField* field = Detail::FindField(mono_object_get_class(object), name);
    const Detail::DomainScope scope(m_domain->domain);
    return Detail::GetFieldValue(field, object, m_domain);
}

void Object::SetField(std::string_view name, const Runtime::Value& value) {
    MonoObject* object = Get();
    MonoClassField* field = Detail::FindField(mono_object_get_class(object), name);
    const Detail::DomainScope scope(m_domain->domain);
    Detail::SetFieldValue(field, object, value, *m_domain);
}

Runtime::Value Object::Invoke(std::string_view method, std::span<Runtime::Value> args) {
    const Type type = GetType();
    // Overloads are told apart by argument count alone, not by the types of the arguments.
    const std::optional<Method> found = type.FindMethod(method, args.size());
    if (!found) {
        throw Runtime::NotSupportedException("Method not found: '" + type.FullName() + "." +
                                             std::string(method) + "'.");
    }
    // Resolved after the lookup, so that nothing done there can leave the address stale.
    MonoObject* self = Get();
    const Detail::DomainScope scope(m_domain->domain);
    return Detail::InvokeMethod(found->Handle(), self, args, m_domain);
}

}  // namespace Script
