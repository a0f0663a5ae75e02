/*
 * Carries values between native Runtime::Value and managed code, for field access and method
 * calls. ToSlot converts a value for a declared managed type and relies on ToManaged where the
 * target is a reference; ToValue and FromSlot bring results back. Native objects enter managed
 * code as wrappers that hold an id into a native table, while managed objects come out as Object
 * handles or as adaptor proxies. The domain map and the native table have no lock and belong to
 * the main thread; a finalizer merely queues its id under a mutex, and the next wrap clears the
 * queue.
 */
#include "platform/script/Marshal.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Host.h"
#include "platform/script/ManagedException.h"
#include "platform/script/Object.h"

namespace Script::Detail {

namespace {

// The references are weak, so being tracked does not keep a domain's state alive.
std::unordered_map<MonoDomain*, std::weak_ptr<DomainState>>& Domains() {
    static std::unordered_map<MonoDomain*, std::weak_ptr<DomainState>> domains;
    return domains;
}

// The native values that managed code holds through a Script.NativeObject, by id. Ids are never
// reused, so a late release from an unloaded domain cannot drop a value of another.
struct NativeEntry {
    // Lets ForgetDomain drop in one sweep what an unloaded domain held.
    MonoDomain* domain;
    Runtime::Value value;
};
struct NativeTable {
    std::unordered_map<std::int64_t, NativeEntry> entries;
    // Ids start at 1, so a wrapper whose id field was never set holds 0, finds no entry and
    // unwraps to null.
    std::int64_t next = 1;
};
NativeTable& Natives() {
    static NativeTable table;
    return table;
}

// Filled by the finalizer thread; never destroyed, since finalizers may still run at exit.
struct ReleasedIds {
    // Guards `ids`, which finalizers append to while the main thread empties it.
    std::mutex mutex;
    std::vector<std::int64_t> ids;
};
ReleasedIds& Released() {
    static auto* released = new ReleasedIds;
    return *released;
}

// Takes the whole queue under the lock and erases after releasing it, so finalizers do not wait
// while native values are destroyed. An id already removed by ForgetDomain is simply not found.
void DropReleased() {
    std::vector<std::int64_t> ids;
    {
        ReleasedIds& released = Released();
        const std::lock_guard lock(released.mutex);
        ids.swap(released.ids);
    }
    for (const std::int64_t id : ids) {
        Natives().entries.erase(id);
    }
}

// Finds a managed class with the native type's full name, in the support assembly first and then
// in load order. "Game.Unit" is looked up as namespace "Game" and name "Unit".
MonoClass* ViewNamed(const std::string& fullName, const DomainState& state) {
    const std::size_t dot = fullName.rfind('.');
    const std::string space = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    const std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    std::vector<MonoImage*> images{state.support};
    images.insert(images.end(), state.loaded.begin(), state.loaded.end());
    for (MonoImage* image : images) {
        MonoClass* klass = mono_class_from_name(image, space.c_str(), name.c_str());
        // A class of the right name that does not derive from NativeObject is passed over, since
        // it lacks the id field a wrapper needs. NativeObject itself is excluded because ViewOf
        // uses it to mean that nothing was found.
        if (klass && klass != state.nativeObject &&
            mono_class_is_subclass_of(klass, state.nativeObject, false)) {
            return klass;
        }
    }
    return nullptr;
}

// The view of the type or, breadth first, of its nearest base that has one.
MonoClass* ViewOf(const Runtime::NativeType* type, const DomainState& state) {
    if (const auto found = state.views.find(type); found != state.views.end()) {
        return found->second;
    }
    // Doubles as the fallback and as the "still searching" mark that the loop tests.
    MonoClass* view = state.nativeObject;
    std::vector<const Runtime::NativeType*> pending{type};
    // The list grows while it is walked, hence the index instead of an iterator. For D with bases
    // B and C, where B derives from A, the order is D, B, C, A.
    for (std::size_t i = 0; i < pending.size() && view == state.nativeObject; ++i) {
        if (MonoClass* named = ViewNamed(pending[i]->FullName(), state)) {
            view = named;
        }
        for (const Runtime::NativeType::Base& base : pending[i]->Bases()) {
            pending.push_back(base.type);
        }
    }
    // The fallback is cached too, so a type without a view is searched for once.
    state.views.emplace(type, view);
    return view;
}

// Each call makes a new wrapper with a new id, even for a value wrapped before, so managed
// reference equality does not tell whether two wrappers hold the same native object. UnwrapNative
// is the way back.
MonoObject* WrapNative(const Runtime::Value& value, const DomainState& state) {
    // Released ids wait until the next wrap, which keeps changes to the table on the thread that
    // uses it.
    DropReleased();
    NativeTable& table = Natives();
    const std::int64_t id = table.next++;
    MonoObject* wrapper = mono_object_new(state.domain, ViewOf(value.Type(), state));
    mono_field_set_value(wrapper, state.nativeId, const_cast<std::int64_t*>(&id));
    table.entries.emplace(id, NativeEntry{state.domain, value});
    return wrapper;
}

// Picks the adaptor that serves a managed class, or null. Classes from outside the loaded
// assemblies never have one and are turned away before the cache is asked.
CrossBindingAdaptor* AdaptorOf(MonoClass* klass, DomainState& state) {
    if (state.adaptors.empty() || !IsLoadedClass(klass, state)) {
        return nullptr;
    }
    if (const auto found = state.adaptorOf.find(klass); found != state.adaptorOf.end()) {
        return found->second;
    }
    std::vector<std::string> names;
    std::vector<MonoClass*> pending;
    // Starts from the class and its ancestors; the loop below adds the interfaces of each, and the
    // interfaces of those in turn. A name reached by two routes is listed twice, which does no
    // harm to the search.
    for (MonoClass* type = klass; type; type = mono_class_get_parent(type)) {
        pending.push_back(type);
    }
    while (!pending.empty()) {
        MonoClass* type = pending.back();
        pending.pop_back();
        names.push_back(HostName(type, state));
        void* iterator = nullptr;
        while (MonoClass* implemented = mono_class_get_interfaces(type, &iterator)) {
            pending.push_back(implemented);
        }
    }
    struct Match {
        CrossBindingAdaptor* adaptor;
        const Runtime::NativeType* host;
    };
    std::vector<Match> matches;
    for (const auto& adaptor : state.adaptors) {
        // The single host type goes in front of the list, so it is tried first. The break below
        // limits an adaptor to one match, its first host type that fits.
        std::vector<const Runtime::NativeType*> hosts = adaptor->BaseHostTypes();
        if (const Runtime::NativeType* host = adaptor->BaseHostType()) {
            hosts.insert(hosts.begin(), host);
        }
        for (const Runtime::NativeType* host : hosts) {
            if (std::find(names.begin(), names.end(), host->FullName()) != names.end()) {
                matches.push_back({adaptor.get(), host});
                break;
            }
        }
    }
    // The adaptor of the most derived host type serves (a dynamic ECS manager is also a manager);
    // among unrelated ones, the first registered.
    CrossBindingAdaptor* chosen = matches.empty() ? nullptr : matches.front().adaptor;
    // Looks for a host type assignable to the host types of all matches. With hosts A and B, where
    // B derives from A and A came first, A fails against B and B is chosen. If no candidate
    // passes, the front match stays.
    for (const Match& candidate : matches) {
        if (std::all_of(matches.begin(), matches.end(),
                        [&](const Match& other) { return candidate.host->IsAssignableTo(*other.host); })) {
            chosen = candidate.adaptor;
            break;
        }
    }
    // A null answer is stored as well, so classes without an adaptor are not walked again until
    // the cache is cleared.
    state.adaptorOf.emplace(klass, chosen);
    return chosen;
}

// An id without an entry gives a null value, not an error.
Runtime::Value UnwrapNative(MonoObject* wrapper, const DomainState& state) {
    std::int64_t id = 0;
    mono_field_get_value(wrapper, state.nativeId, &id);
    const auto found = Natives().entries.find(id);
    return found == Natives().entries.end() ? Runtime::Value() : found->second.value;
}

// Arguments live in a fixed array on the stack: a heap array would hide references from the
// collector's stack scan.
constexpr std::size_t kMaxArguments = 32;

std::string KindName(const Runtime::Value& value) {
    return value.IsNull() ? "null" : value.Type()->FullName();
}

// Gives ToSlot's failed conversions one message, naming the value's own type and the managed
// target.
[[noreturn]] void ThrowConversion(const Runtime::Value& value, MonoType* target, const DomainState& state) {
    throw Runtime::ArgumentException("Object of type '" + KindName(value) +
                                     "' cannot be converted to type '" + TypeName(target, state) + "'.");
}

// Null becomes zero, so a null argument for an int parameter arrives as 0. Only a failed cast is
// turned into the ArgumentException; anything else that Cast throws passes through unchanged.
template <class T>
T Number(const Runtime::Value& value, MonoType* target, const DomainState& state) {
    if (value.IsNull()) {
        return T{};
    }
    try {
        return value.Cast<T>();
    } catch (const Runtime::InvalidCastException&) {
        ThrowConversion(value, target, state);
    }
}

MonoClass* PrimitiveClass(Runtime::ValueKind kind) {
    using K = Runtime::ValueKind;
    switch (kind) {
        case K::Boolean:
            return mono_get_boolean_class();
        case K::Char:
            return mono_get_char_class();
        case K::SByte:
            return mono_get_sbyte_class();
        case K::Byte:
            return mono_get_byte_class();
        case K::Int16:
            return mono_get_int16_class();
        case K::UInt16:
            return mono_get_uint16_class();
        case K::Int32:
            return mono_get_int32_class();
        case K::UInt32:
            return mono_get_uint32_class();
        case K::Int64:
            return mono_get_int64_class();
        case K::UInt64:
            return mono_get_uint64_class();
        case K::Single:
            return mono_get_single_class();
        case K::Double:
            return mono_get_double_class();
        default:
            return nullptr;
    }
}

// A native enumeration box travels as its underlying number.
Runtime::ValueKind NumberKind(const Runtime::Value& value) {
    using K = Runtime::ValueKind;
    // An enumeration over Byte becomes K::Byte and is boxed as System.Byte, so managed code sees
    // the number without the enumeration type.
    if (value.Kind() != K::Enum) {
        return value.Kind();
    }
    switch (value.Type()->Code()) {
        case Runtime::TypeCode::SByte:
            return K::SByte;
        case Runtime::TypeCode::Byte:
            return K::Byte;
        case Runtime::TypeCode::Int16:
            return K::Int16;
        case Runtime::TypeCode::UInt16:
            return K::UInt16;
        case Runtime::TypeCode::UInt32:
            return K::UInt32;
        case Runtime::TypeCode::Int64:
            return K::Int64;
        case Runtime::TypeCode::UInt64:
            return K::UInt64;
        default:
            return K::Int32;
    }
}

// Returns a raw reference that the collector does not know by itself: it has to stay on the stack
// while in use and must not be put in heap memory.
MonoObject* ObjectOf(const Runtime::Value& value, const DomainState& state) {
    const auto object = value.Cast<std::shared_ptr<Object>>();
    MonoObject* raw = object->Get();
    // Each domain has its own objects, and a reference must not cross from one to another, so this
    // is checked before managed code sees it.
    if (mono_object_get_domain(raw) != state.domain) {
        throw Runtime::ArgumentException("An object of another domain cannot be passed.");
    }
    return raw;
}

// Copies the bytes out, which puts no demands on the alignment or declared type of `data`.
template <class T>
T Read(const void* data) {
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

// Matches the exact handle type. An adaptor's proxy has a native type of its own and answers
// false, so ToManaged handles it in a separate step.
bool IsScriptObject(const Runtime::Value& value) {
    return value.Kind() == Runtime::ValueKind::Object && value.Type() == &Runtime::TypeOf<Object>();
}

std::string MessageOf(MonoObject* exception) {
    MonoClass* klass = mono_get_exception_class();
    MonoMethod* getter = mono_class_get_method_from_name(klass, "get_Message", 0);
    MonoObject* nested = nullptr;
    // An exception thrown by the getter is caught in `nested` and gives an empty message, so it
    // does not replace the exception being reported.
    MonoObject* message = getter ? mono_runtime_invoke(getter, exception, nullptr, &nested) : nullptr;
    if (nested || !message) {
        return {};
    }
    return ToUtf8(reinterpret_cast<MonoString*>(message));
}

}  // namespace

// Compares images, so classes of corlib and of the support assembly give false: neither is in
// `loaded`.
bool IsLoadedClass(MonoClass* klass, const DomainState& state) {
    return std::find(state.loaded.begin(), state.loaded.end(), mono_class_get_image(klass)) !=
           state.loaded.end();
}

// As an adaptor's host type is named: a class of the loaded assemblies among generic arguments is
// "Script.Object".
std::string HostName(MonoClass* klass, const DomainState& state) {
    // With Game.Unit in a loaded assembly, List<Game.Unit> is named
    // "System.Collections.Generic.List`1[Script.Object]", while List<int> keeps "[System.Int32]".
    // AdaptorOf compares these names with those of the native host types.
    MonoType* type = mono_class_get_type(klass);
    if (mono_type_get_type(type) != MONO_TYPE_GENERICINST) {
        return TypeName(type, state);
    }
    std::string name = ClassName(klass) + "[";
    bool first = true;
    for (MonoType* argument : GenericArguments(type, state)) {
        MonoClass* argumentClass = mono_class_from_mono_type(argument);
        name += (first ? "" : ",") + (IsLoadedClass(argumentClass, state) ? std::string("Script.Object")
                                                                          : TypeName(argument, state));
        first = false;
    }
    return name + "]";
}

// The thread is checked before the state is read. Both checks are assertions and disappear in a
// build with NDEBUG, where `state` would otherwise be unused.
void CheckEntry(const DomainState& state) {
    Host::AssertMainThread();
    assert(state.alive && "a view or object of a domain that has unloaded");
    (void)state;
}

// Remembers the thread's current domain before switching, so scopes can nest as long as they end
// in reverse order, which block scope ensures.
DomainScope::DomainScope(MonoDomain* domain) : m_previous(mono_domain_get()) {
    if (domain != m_previous) {
        mono_domain_set(domain, false);
    }
}

DomainScope::~DomainScope() {
    // Compares with the domain current now, not the one the constructor set, so a switch made
    // inside the scope is undone too.
    if (mono_domain_get() != m_previous) {
        mono_domain_set(m_previous, false);
    }
}

void TrackDomain(const DomainRef& state) {
    // Assignment replaces an expired entry if the runtime hands out the same address again.
    Domains()[state->domain] = state;
}

// After this, a wrapper of the domain unwraps to null and CurrentDomain no longer finds the state.
void ForgetDomain(MonoDomain* domain) {
    Domains().erase(domain);
    std::erase_if(Natives().entries, [&](const auto& entry) { return entry.second.domain == domain; });
}

// Reached from managed code as Script.NativeObject::Release. It must not touch the native table,
// since it may run on the finalizer thread while the main thread is using that table; DropReleased
// does the erasing.
void ReleaseNative(std::int64_t id) {
    ReleasedIds& released = Released();
    const std::lock_guard lock(released.mutex);
    released.ids.push_back(id);
}

// Null when the thread is in a domain that is not tracked, such as the root domain, or when the
// state has already gone.
DomainRef CurrentDomain() {
    const auto found = Domains().find(mono_domain_get());
    return found == Domains().end() ? nullptr : found->second.lock();
}

// Recurses outward and takes the namespace from the outermost class, as nested classes carry none.
// With '+' as separator, Inner inside A.Outer gives "A.Outer+Inner".
std::string ClassName(MonoClass* klass, char nested) {
    if (MonoClass* outer = mono_class_get_nesting_type(klass)) {
        return ClassName(outer, nested) + nested + mono_class_get_name(klass);
    }
    const std::string space = mono_class_get_namespace(klass);
    return space.empty() ? std::string(mono_class_get_name(klass)) : space + "." + mono_class_get_name(klass);
}

std::string TypeName(MonoType* type, const DomainState& state) {
    MonoClass* klass = mono_class_from_mono_type(type);
    // The class's own type is not by reference, so the recursion ends, and a `ref int` parameter
    // is named "System.Int32&".
    if (mono_type_is_byref(type)) {
        return TypeName(mono_class_get_type(klass), state) + "&";
    }
    switch (mono_type_get_type(type)) {
        case MONO_TYPE_SZARRAY:
            return TypeName(mono_class_get_type(mono_class_get_element_class(klass)), state) + "[]";
        case MONO_TYPE_ARRAY:
            // One comma fewer than the rank: a two-dimensional int array is "System.Int32[,]",
            // while an array of arrays goes through the case above and gives "System.Int32[][]".
            return TypeName(mono_class_get_type(mono_class_get_element_class(klass)), state) + "[" +
                   std::string(mono_class_get_rank(klass) - 1, ',') + "]";
        case MONO_TYPE_VAR:
        case MONO_TYPE_MVAR: {
            // A type parameter is named by the runtime, in memory the caller must free, so the
            // text is copied first.
            char* name = mono_type_get_name(type);
            std::string text = name;
            mono_free(name);
            return text;
        }
        case MONO_TYPE_GENERICINST: {
            std::string text = ClassName(klass) + "[";
            bool first = true;
            for (MonoType* argument : GenericArguments(type, state)) {
                text += (first ? "" : ",") + TypeName(argument, state);
                first = false;
            }
            return text + "]";
        }
        default:
            return ClassName(klass);
    }
}

// Empty for a type that is not a generic instance. Otherwise it runs managed code, so it can
// throw, and it needs the domain to be usable.
std::vector<MonoType*> GenericArguments(MonoType* type, const DomainState& state) {
    if (mono_type_get_type(type) != MONO_TYPE_GENERICINST) {
        return {};
    }
    // The runtime offers the arguments through reflection only.
    MonoObject* reflected = reinterpret_cast<MonoObject*>(mono_type_get_object(state.domain, type));
    // The search starts at the reflected object's real class, so it meets the runtime's
    // implementation before the declaration in System.Type.
    MonoMethod* getter = FindMethod(mono_object_get_class(reflected), "GetGenericArguments", 0);
    MonoObject* exception = nullptr;
    auto* array = reinterpret_cast<MonoArray*>(mono_runtime_invoke(getter, reflected, nullptr, &exception));
    if (exception) {
        ThrowManaged(exception);
    }
    // A heap vector is fine here because MonoType pointers are runtime metadata, not objects the
    // collector moves.
    std::vector<MonoType*> arguments;
    for (uintptr_t i = 0; i < mono_array_length(array); ++i) {
        arguments.push_back(mono_reflection_type_get_type(mono_array_get(array, MonoReflectionType*, i)));
    }
    return arguments;
}

// Ignores by-reference: `ref int` and `int` both give Int32, so callers that care ask
// mono_type_is_byref as well. Types without a case, such as pointers and native-sized integers,
// are Unsupported.
Kind KindOf(MonoType* type) {
    switch (mono_type_get_type(type)) {
        case MONO_TYPE_VOID:
            return Kind::Void;
        case MONO_TYPE_BOOLEAN:
            return Kind::Boolean;
        case MONO_TYPE_CHAR:
            return Kind::Char;
        case MONO_TYPE_I1:
            return Kind::SByte;
        case MONO_TYPE_U1:
            return Kind::Byte;
        case MONO_TYPE_I2:
            return Kind::Int16;
        case MONO_TYPE_U2:
            return Kind::UInt16;
        case MONO_TYPE_I4:
            return Kind::Int32;
        case MONO_TYPE_U4:
            return Kind::UInt32;
        case MONO_TYPE_I8:
            return Kind::Int64;
        case MONO_TYPE_U8:
            return Kind::UInt64;
        case MONO_TYPE_R4:
            return Kind::Single;
        case MONO_TYPE_R8:
            return Kind::Double;
        case MONO_TYPE_STRING:
            return Kind::String;
        case MONO_TYPE_VALUETYPE: {
            MonoClass* klass = mono_class_from_mono_type(type);
            // An enumeration counts as its underlying number, so one over Byte gives Byte.
            return mono_class_is_enum(klass) ? KindOf(mono_class_enum_basetype(klass)) : Kind::Struct;
        }
        case MONO_TYPE_GENERICINST:
            // A generic instance can be either sort: Nullable<int> is a Struct, List<int> a
            // Reference.
            return mono_class_is_valuetype(mono_class_from_mono_type(type)) ? Kind::Struct : Kind::Reference;
        case MONO_TYPE_CLASS:
        case MONO_TYPE_OBJECT:
        case MONO_TYPE_SZARRAY:
        case MONO_TYPE_ARRAY:
            return Kind::Reference;
        default:
            return Kind::Unsupported;
    }
}

// Null becomes an empty string. The length is passed along, so a zero character inside the text
// does not cut it short.
std::string ToUtf8(MonoString* text) {
    if (!text) {
        return {};
    }
    const auto* units = reinterpret_cast<const char16_t*>(mono_string_chars(text));
    return Runtime::Utf16ToUtf8(std::u16string_view(units, std::size_t(mono_string_length(text))));
}

MonoString* ToManagedString(std::string_view text, const DomainState& state) {
    const std::u16string units = Runtime::Utf8ToUtf16(text);
    return mono_string_new_utf16(state.domain, reinterpret_cast<const mono_unichar2*>(units.data()),
                                 std::int32_t(units.size()));
}

// Turns a managed object into a native value, testing from the most specific form to the most
// general: string, wrapper of a native value, boxed number, type object, object served by an
// adaptor, and last a plain handle.
Runtime::Value ToValue(MonoObject* object, const DomainRef& state) {
    if (!object) {
        return {};
    }
    MonoClass* klass = mono_object_get_class(object);
    if (klass == mono_get_string_class()) {
        return ToUtf8(reinterpret_cast<MonoString*>(object));
    }
    // Gives back the native value that was wrapped, so a native object passed into managed code
    // and returned is not wrapped a second time.
    if (klass == state->nativeObject || mono_class_is_subclass_of(klass, state->nativeObject, false)) {
        return UnwrapNative(object, *state);
    }
    if (mono_class_is_valuetype(klass)) {
        const void* data = mono_object_unbox(object);
        // A boxed enumeration comes out as its number. Other structs leave the switch and are
        // carried as objects further down.
        switch (KindOf(mono_class_get_type(klass))) {
            case Kind::Boolean:
                return Read<std::uint8_t>(data) != 0;
            case Kind::Char:
                return static_cast<char16_t>(Read<std::uint16_t>(data));
            case Kind::SByte:
                return Read<std::int8_t>(data);
            case Kind::Byte:
                return Read<std::uint8_t>(data);
            case Kind::Int16:
                return Read<std::int16_t>(data);
            case Kind::UInt16:
                return Read<std::uint16_t>(data);
            case Kind::Int32:
                return Read<std::int32_t>(data);
            case Kind::UInt32:
                return Read<std::uint32_t>(data);
            case Kind::Int64:
                return Read<std::int64_t>(data);
            case Kind::UInt64:
                return Read<std::uint64_t>(data);
            case Kind::Single:
                return Read<float>(data);
            case Kind::Double:
                return Read<double>(data);
            default:
                break;
        }
    }
    // A type object stands for its type, as attribute arguments do.
    static MonoClass* const typeClass = mono_class_from_name(mono_get_corlib(), "System", "Type");
    // An instance test, since the objects that describe types are of a class derived from
    // System.Type.
    if (mono_object_isinst(object, typeClass)) {
        return Runtime::Value::Box(std::make_shared<Type>(
            state, mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(object))));
    }
    CrossBindingAdaptor* adaptor = AdaptorOf(klass, *state);
    if (!adaptor) {
        // Without an adaptor each crossing makes a new handle, so two handles may refer to one
        // managed object.
        return Runtime::Value::Box(std::make_shared<Object>(state, object));
    }
    // The hash stays the same when the collector moves the object, which its address would not.
    // Different objects can share a hash, so the loop also compares the objects themselves.
    const unsigned hash = mono_object_hash(object);
    auto [first, last] = state->proxies.equal_range(hash);
    while (first != last) {
        if (const std::shared_ptr<IAdapterInstance> proxy = first->second.lock()) {
            if (proxy->ILInstance()->Get() == object) {
                return Runtime::Value::Box(proxy);
            }
            ++first;
        } else {
            // Proxies that native code has let go are removed when a lookup comes across them;
            // erase returns the next entry, so the loop does not advance again.
            first = state->proxies.erase(first);
        }
    }
    Runtime::Value proxy = adaptor->CreateHostInstance(std::make_shared<Object>(state, object));
    // The table does not keep the proxy alive. While native code holds it, the same managed object
    // gives the same proxy; afterwards a new one is made.
    state->proxies.emplace(hash, proxy.Cast<std::shared_ptr<IAdapterInstance>>());
    return proxy;
}

// Converts by the value's own kind, without a declared target; ToSlot checks afterwards that the
// result suits the parameter or field.
MonoObject* ToManaged(const Runtime::Value& value, const DomainState& state) {
    using K = Runtime::ValueKind;
    switch (value.Kind()) {
        case K::Null:
            return nullptr;
        case K::String:
            return reinterpret_cast<MonoObject*>(ToManagedString(value.Cast<std::string>(), state));
        case K::Object:
            if (IsScriptObject(value)) {
                return ObjectOf(value, state);
            }
            if (value.Type() == &Runtime::TypeOf<Type>()) {
                const auto type = value.Cast<std::shared_ptr<Type>>();
                if (type->Domain()->domain != state.domain) {
                    throw Runtime::ArgumentException("A type of another domain cannot be passed.");
                }
                return reinterpret_cast<MonoObject*>(mono_type_get_object(state.domain, type->Handle()));
            }
            // Tested before wrapping: a proxy stands for a managed object, and managed code must
            // get that object back, not a wrapper around its proxy. Boxing the instance sends it
            // through ObjectOf and its domain check.
            if (value.Type()->IsAssignableTo(Runtime::TypeOf<IAdapterInstance>())) {
                return ObjectOf(Runtime::Value::Box(value.Cast<IAdapterInstance*>()->ILInstance()), state);
            }
            return WrapNative(value, state);
        case K::Struct:
            // A native struct is not turned into a managed struct; it crosses as a wrapper with an
            // id, like a native object.
            return WrapNative(value, state);
        default:
            break;
    }
    const K kind = NumberKind(value);
    Slot slot{};
    switch (kind) {
        case K::Boolean:
            slot.u8 = value.Cast<bool>() ? 1 : 0;
            break;
        case K::Char:
            slot.u16 = value.Cast<char16_t>();
            break;
        case K::SByte:
            slot.i8 = value.Cast<std::int8_t>();
            break;
        case K::Byte:
            slot.u8 = value.Cast<std::uint8_t>();
            break;
        case K::Int16:
            slot.i16 = value.Cast<std::int16_t>();
            break;
        case K::UInt16:
            slot.u16 = value.Cast<std::uint16_t>();
            break;
        case K::Int32:
            slot.i32 = value.Cast<std::int32_t>();
            break;
        case K::UInt32:
            slot.u32 = value.Cast<std::uint32_t>();
            break;
        case K::Int64:
            slot.i64 = value.Cast<std::int64_t>();
            break;
        case K::UInt64:
            slot.u64 = value.Cast<std::uint64_t>();
            break;
        case K::Single:
            slot.f32 = value.Cast<float>();
            break;
        default:
            slot.f64 = value.Cast<double>();
            break;
    }
    // Boxing copies as many bytes as the class needs from the start of the slot, so `kind` must
    // choose both the member written above and the class given here.
    return mono_value_box(state.domain, PrimitiveClass(kind), &slot);
}

// Returns what the runtime's invoke and field setters expect: the address of the data for a value
// type, the object itself for a reference. The result may point into `slot`, which therefore has
// to outlive the call it is used in.
void* ToSlot(const Runtime::Value& value, MonoType* target, Slot& slot, const DomainState& state) {
    const bool byRef = mono_type_is_byref(target);
    MonoClass* klass = mono_class_from_mono_type(target);
    // Clears the bytes that a narrower member would leave as they were.
    slot.u64 = 0;
    switch (KindOf(target)) {
        case Kind::Boolean:
            slot.u8 = Number<bool>(value, target, state) ? 1 : 0;
            return &slot;
        case Kind::Char:
            slot.u16 = Number<char16_t>(value, target, state);
            return &slot;
        case Kind::SByte:
            slot.i8 = Number<std::int8_t>(value, target, state);
            return &slot;
        case Kind::Byte:
            slot.u8 = Number<std::uint8_t>(value, target, state);
            return &slot;
        case Kind::Int16:
            slot.i16 = Number<std::int16_t>(value, target, state);
            return &slot;
        case Kind::UInt16:
            slot.u16 = Number<std::uint16_t>(value, target, state);
            return &slot;
        case Kind::Int32:
            slot.i32 = Number<std::int32_t>(value, target, state);
            return &slot;
        case Kind::UInt32:
            slot.u32 = Number<std::uint32_t>(value, target, state);
            return &slot;
        case Kind::Int64:
            slot.i64 = Number<std::int64_t>(value, target, state);
            return &slot;
        case Kind::UInt64:
            slot.u64 = Number<std::uint64_t>(value, target, state);
            return &slot;
        case Kind::Single:
            slot.f32 = Number<float>(value, target, state);
            return &slot;
        case Kind::Double:
            slot.f64 = Number<double>(value, target, state);
            return &slot;
        case Kind::String:
            // Strings are not made from other values: a number passed for a string parameter is an
            // error.
            if (!value.IsNull() && value.Kind() != Runtime::ValueKind::String) {
                ThrowConversion(value, target, state);
            }
            slot.p = value.IsNull() ? nullptr : ToManagedString(value.Cast<std::string>(), state);
            // A `string` parameter gets the reference itself. A `ref string` gets the address of
            // slot.p, so the callee can put another string there and FromSlot can read it.
            return byRef ? &slot.p : slot.p;
        case Kind::Struct: {
            MonoObject* box = nullptr;
            if (value.IsNull()) {
                // Null stands for the struct's default, a new box with all fields zero.
                box = mono_object_new(state.domain, klass);
            } else if (IsScriptObject(value)) {
                box = ObjectOf(value, state);
            }
            // The class must match exactly, since the callee reads the box's bytes as that struct.
            if (!box || mono_object_get_class(box) != klass) {
                ThrowConversion(value, target, state);
            }
            // Keeps the box within the collector's sight on the stack, and lets InvokeMethod find
            // it again after the call.
            slot.p = box;
            return mono_object_unbox(box);
        }
        case Kind::Reference: {
            MonoObject* object = ToManaged(value, state);
            // Any value may become an object, so the check comes after conversion: the number 5
            // suits an `object` parameter as a boxed Int32 but is refused for a List<int>.
            if (object && !mono_object_isinst(object, klass)) {
                ThrowConversion(value, target, state);
            }
            slot.p = object;
            return byRef ? &slot.p : slot.p;
        }
        default:
            throw Runtime::NotSupportedException("Values of type '" + TypeName(target, state) +
                                                 "' do not cross between native and managed code.");
    }
}

// Reads a slot back after a call, using the same kind as ToSlot so that the same member is read.
// Strings and references share slot.p and go through ToValue.
Runtime::Value FromSlot(MonoType* target, const Slot& slot, const DomainRef& state) {
    switch (KindOf(target)) {
        case Kind::Boolean:
            return slot.u8 != 0;
        case Kind::Char:
            return static_cast<char16_t>(slot.u16);
        case Kind::SByte:
            return slot.i8;
        case Kind::Byte:
            return slot.u8;
        case Kind::Int16:
            return slot.i16;
        case Kind::UInt16:
            return slot.u16;
        case Kind::Int32:
            return slot.i32;
        case Kind::UInt32:
            return slot.u32;
        case Kind::Int64:
            return slot.i64;
        case Kind::UInt64:
            return slot.u64;
        case Kind::Single:
            return slot.f32;
        case Kind::Double:
            return slot.f64;
        default:
            return ToValue(static_cast<MonoObject*>(slot.p), state);
    }
}

void ThrowManaged(MonoObject* exception) {
    // Type name and message are copied into native strings, so the C++ exception does not depend
    // on the managed object. Nested types use the reflection spelling, as in "Outer+Inner".
    throw ManagedException(ClassName(mono_object_get_class(exception), '+'), MessageOf(exception));
}

// Searches from the class towards its bases, so a field that hides an inherited one of the same
// name is found first. The error names the class the search began with.
MonoClassField* FindField(MonoClass* klass, std::string_view name) {
    for (MonoClass* type = klass; type; type = mono_class_get_parent(type)) {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(type, &iterator)) {
            if (name == mono_field_get_name(field)) {
                return field;
            }
        }
    }
    throw Runtime::NotSupportedException("Field not found: '" + ClassName(klass, '+') + "." +
                                         std::string(name) + "'.");
}

bool IsStaticField(MonoClassField* field) {
    return (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0;
}

Runtime::Value GetFieldValue(MonoClassField* field, MonoObject* instance, const DomainRef& state) {
    if (!instance && !IsStaticField(field)) {
        throw Runtime::NullReferenceException("Non-static field requires a target.");
    }
    // The runtime boxes a value-type field, so one call to ToValue serves fields of every kind.
    // For a static field `instance` may be null.
    return ToValue(mono_field_get_value_object(state->domain, field, instance), state);
}

void SetFieldValue(MonoClassField* field, MonoObject* instance, const Runtime::Value& value,
                   const DomainState& state) {
    Slot slot;
    // Conversion comes before the target check, so an unsuitable value is reported even when the
    // instance is missing.
    void* data = ToSlot(value, mono_field_get_type(field), slot, state);
    if (IsStaticField(field)) {
        MonoVTable* vtable = mono_class_vtable(state.domain, mono_field_get_parent(field));
        // Runs the static constructor before the write; if it ran later, its initialisers could
        // overwrite the new value.
        mono_runtime_class_init(vtable);
        mono_field_static_set_value(vtable, field, data);
    } else if (instance) {
        mono_field_set_value(instance, field, data);
    } else {
        throw Runtime::NullReferenceException("Non-static field requires a target.");
    }
}

// Tells overloads apart by parameter count alone, not by type. Of several that fit, the most
// derived class wins and, within a class, the first one listed. Null means none was found.
MonoMethod* FindMethod(MonoClass* klass, std::string_view name, int parameterCount) {
    for (MonoClass* type = klass; type; type = mono_class_get_parent(type)) {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(type, &iterator)) {
            if (name != mono_method_get_name(method)) {
                continue;
            }
            MonoMethodSignature* signature = mono_method_signature(method);
            if (signature && int(mono_signature_get_param_count(signature)) == parameterCount) {
                return method;
            }
        }
    }
    return nullptr;
}

// Calls a managed method with converted arguments. `args` is also an output: by-reference
// parameters are written back to it once the call has succeeded.
Runtime::Value InvokeMethod(MonoMethod* method, MonoObject* instance, std::span<Runtime::Value> args,
                            const DomainRef& state) {
    MonoMethodSignature* signature = mono_method_signature(method);
    if (!signature) {
        throw ManagedException(
            "System.BadImageFormatException",
            std::string("The signature of ") + mono_method_get_name(method) + " does not load.");
    }
    if (mono_signature_get_param_count(signature) != args.size()) {
        throw Runtime::ArgumentException("Parameter count mismatch.");
    }
    // Keeps the loop below within the fixed arrays.
    if (args.size() > kMaxArguments) {
        throw Runtime::NotSupportedException("Managed calls take at most 32 arguments.");
    }
    const bool isStatic = (mono_method_get_flags(method, nullptr) & MONO_METHOD_ATTR_STATIC) != 0;
    const bool isConstructor = std::string_view(mono_method_get_name(method)) == ".ctor";
    void* self = nullptr;
    if (!isStatic) {
        if (!instance) {
            throw Runtime::NullReferenceException("Non-static method requires a target.");
        }
        MonoClass* klass = mono_object_get_class(instance);
        // The runtime does not check the target itself, and running a method on an object of
        // another class would misread its memory.
        if (!mono_object_isinst(instance, mono_method_get_class(method))) {
            throw Runtime::ArgumentException("Object does not match target type.");
        }
        // Dispatch as a managed call would, to the override of the object's class.
        MonoMethod* target = isConstructor ? method : mono_object_get_virtual_method(instance, method);
        method = target ? target : method;
        // An instance method of a struct works on the fields inside the box, so changes it makes
        // to them stay in the object.
        self = mono_class_is_valuetype(klass) ? mono_object_unbox(instance) : instance;
    }
    std::array<Slot, kMaxArguments> slots;
    std::array<void*, kMaxArguments> params{};
    std::array<MonoType*, kMaxArguments> types{};
    void* iterator = nullptr;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The iterator hands out the parameter types in order, one per step, so it has to advance
        // exactly once for each argument.
        types[i] = mono_signature_get_params(signature, &iterator);
        params[i] = ToSlot(args[i], types[i], slots[i], *state);
    }
    MonoObject* exception = nullptr;
    // With somewhere to put it, a managed exception is returned here and does not unwind through
    // native frames.
    MonoObject* result = mono_runtime_invoke(method, self, params.data(), &exception);
    if (exception) {
        // Leaves before the loop below, so a call that throws does not replace any entry of
        // `args`.
        ThrowManaged(exception);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!mono_type_is_byref(types[i])) {
            continue;
        }
        // A caller that passed a handle to this box already sees the change and keeps its handle.
        // For a null argument ToSlot made the box, so a value for it is created here.
        if (KindOf(types[i]) == Kind::Struct) {
            // The callee wrote into the box itself.
            if (!IsScriptObject(args[i]) || args[i].Cast<std::shared_ptr<Object>>()->Get() != slots[i].p) {
                args[i] = ToValue(static_cast<MonoObject*>(slots[i].p), state);
            }
        } else {
            // For a `ref int` passed as 5 and set to 7 by the callee, the slot now holds 7 and so
            // does args[i]. An `out int` may be passed as null and comes back as a number.
            args[i] = FromSlot(types[i], slots[i], state);
        }
    }
    // A void method or a constructor gives no result object, which becomes a null value; a
    // constructed object is the `instance` the caller already holds.
    return ToValue(result, state);
}

}  // namespace Script::Detail
