#pragma once

// The runtime's own headers stay inside this folder: only its sources include this one.
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>
#include <mono/metadata/tokentype.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Value.h"
#include "platform/script/Type.h"

namespace Script {
class CrossBindingAdaptor;
class IAdapterInstance;
}  // namespace Script

namespace Script::Detail {

// One child domain as the views and objects made in it see it; `alive` drops when it unloads.
struct DomainState {
    MonoDomain* domain = nullptr;
    MonoImage* support = nullptr;
    // The support assembly's wrapper of native values, and its id field.
    MonoClass* nativeObject = nullptr;
    MonoClassField* nativeId = nullptr;
    // Per native type, its managed view (nativeObject when none); filled as values cross.
    mutable std::unordered_map<const Runtime::NativeType*, MonoClass*> views;
    // In registration order; per managed class, the adaptor that serves it (null: none).
    std::vector<std::shared_ptr<CrossBindingAdaptor>> adaptors;
    std::unordered_map<MonoClass*, CrossBindingAdaptor*> adaptorOf;
    // The proxies made, by the object's identity hash: an object keeps its proxy while native code
    // holds it.
    std::unordered_multimap<unsigned, std::weak_ptr<IAdapterInstance>> proxies;
    std::vector<MonoImage*> loaded;
    bool alive = true;
};
using DomainRef = std::shared_ptr<DomainState>;

// Asserts the calling thread, and that the domain has not unloaded.
void CheckEntry(const DomainState& state);

// Makes a domain the current one for the scope; the runtime resolves types and runs code there.
class DomainScope {
public:
    explicit DomainScope(MonoDomain* domain);
    ~DomainScope();
    DomainScope(const DomainScope&) = delete;
    DomainScope& operator=(const DomainScope&) = delete;

private:
    MonoDomain* m_previous;
};

void TrackDomain(const DomainRef& state);
void ForgetDomain(MonoDomain* domain);
// The state of the domain managed code runs in now (for the arguments of internal calls).
DomainRef CurrentDomain();

// "Namespace.Outer/Inner"; `nested` separates nested names.
std::string ClassName(MonoClass* klass, char nested = '/');
std::string TypeName(MonoType* type, const DomainState& state);
// The type arguments of a constructed generic type.
std::vector<MonoType*> GenericArguments(MonoType* type, const DomainState& state);

bool IsLoadedClass(MonoClass* klass, const DomainState& state);
// As an adaptor's host type is named: a class of the loaded assemblies among generic arguments is
// "Script.Object".
std::string HostName(MonoClass* klass, const DomainState& state);

// How a type travels: enumerations as their underlying type.
enum class Kind {
    Void,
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
    Struct,
    Reference,
    Unsupported
};
Kind KindOf(MonoType* type);

// A managed value as C++ sees it: primitives and strings as themselves, an enumeration as its
// underlying number, a native value that crossed as a Script.NativeObject as that value, an object
// of a class that a registered adaptor serves as the adaptor's proxy, anything else as a
// Script::Object.
Runtime::Value ToValue(MonoObject* object, const DomainRef& state);
// The managed form of a value with no target type: primitives and strings boxed as themselves, a
// proxy as the object it stands for, other native objects and structures wrapped in a
// Script.NativeObject (or its view of their type) that stands for them.
MonoObject* ToManaged(const Runtime::Value& value, const DomainState& state);
// The finalizer of a Script.NativeObject, on the runtime's finalizer thread: the value it stood for
// is dropped on the main thread's next wrapping.
void ReleaseNative(std::int64_t id);
std::string ToUtf8(MonoString* text);
MonoString* ToManagedString(std::string_view text, const DomainState& state);

// Storage of one argument on the C++ stack, where the collector's conservative scan finds any
// reference it holds.
union Slot {
    std::uint8_t u8;
    std::int8_t i8;
    std::uint16_t u16;
    std::int16_t i16;
    std::uint32_t u32;
    std::int32_t i32;
    std::uint64_t u64;
    std::int64_t i64;
    float f32;
    double f64;
    void* p;
};

// Converts `value` for a parameter, field or element of `target` into `slot`; gives what the
// runtime takes for it (a pointer to the data of a value type, the reference itself for a
// reference type, a pointer to the slot for a by-reference target).
void* ToSlot(const Runtime::Value& value, MonoType* target, Slot& slot, const DomainState& state);
// The value left in `slot` for a by-reference target.
Runtime::Value FromSlot(MonoType* target, const Slot& slot, const DomainRef& state);

// Throws the managed exception as a ManagedException.
[[noreturn]] void ThrowManaged(MonoObject* exception);

// On the class or its bases; NotSupportedException when there is none.
MonoClassField* FindField(MonoClass* klass, std::string_view name);
// `instance` is ignored for a static field and must be set for an instance field.
Runtime::Value GetFieldValue(MonoClassField* field, MonoObject* instance, const DomainRef& state);
void SetFieldValue(MonoClassField* field, MonoObject* instance, const Runtime::Value& value,
                   const DomainState& state);
MonoMethod* FindMethod(MonoClass* klass, std::string_view name, int parameterCount);
// Invokes with the arguments converted to the method's parameters; writes by-reference ones back.
Runtime::Value InvokeMethod(MonoMethod* method, MonoObject* instance, std::span<Runtime::Value> args,
                            const DomainRef& state);

// Decodes every attribute of `info` (which may be null; freed here); type names resolve in `scope`.
std::vector<Attribute> ReadAttributes(MonoCustomAttrInfo* info, MonoImage* scope, const DomainRef& state);

}  // namespace Script::Detail
