/*
 * Keeps one process-wide registry of types by name and builds reflection, object creation and the
 * choice of serialised fields on it. Init fills the registry from the script domain, the native
 * types and the short aliases, so SetDomain has to come before it for script types to be included.
 * Names that are missing later are resolved through the domain and added on first use. Member
 * lookups go through one CacheType per type, and ReleaseAll drops types and caches together. Many
 * types exist in a script and a native form; GetRealType picks the native one before types are
 * compared.
 */
#include "hotupdate/reflection/Help.h"

#include <array>
#include <cassert>
#include <exception>

#include "hotupdate/hook/L.h"
#include "platform/engine/Color.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Object.h"

namespace qorm::IL {
namespace {

using Runtime::TypeCode;

// Init uses this list twice: to put the native types over script types of the same name, and to
// fill the set behind IsBaseType, where Boolean is added separately.
constexpr std::array kBaseTypes = {TypeCode::Int32,  TypeCode::UInt32, TypeCode::SByte,  TypeCode::Byte,
                                   TypeCode::Int16,  TypeCode::UInt16, TypeCode::Int64,  TypeCode::UInt64,
                                   TypeCode::String, TypeCode::Single, TypeCode::Double, TypeCode::Char};

struct Alias {
    const char* name;
    TypeCode code;
};
// Registered last and through Add, so a type already registered under one of these short names
// makes Init throw.
constexpr std::array<Alias, 13> kAliases = {{{"int", TypeCode::Int32},
                                             {"uint", TypeCode::UInt32},
                                             {"sbyte", TypeCode::SByte},
                                             {"byte", TypeCode::Byte},
                                             {"short", TypeCode::Int16},
                                             {"ushort", TypeCode::UInt16},
                                             {"long", TypeCode::Int64},
                                             {"ulong", TypeCode::UInt64},
                                             {"string", TypeCode::String},
                                             {"float", TypeCode::Single},
                                             {"double", TypeCode::Double},
                                             {"bool", TypeCode::Boolean},
                                             {"char", TypeCode::Char}}};

// Used to turn the script spelling of a nested type, "Outer/Inner", into the native "Outer+Inner".
std::string Replace(std::string text, char from, char to) {
    for (char& c : text) {
        if (c == from) {
            c = to;
        }
    }
    return text;
}

// The deepest list or array nesting that IsNestedDepth accepts, inclusive.
constexpr int kMaxNesting = 5;

// Compares names, so the script form and the native form of the type are both recognised.
bool IsNativeInt(const TypeInfo& type) {
    const std::string name = type.FullName();
    return name == "System.IntPtr" || name == "System.UIntPtr";
}

}  // namespace

struct Help::State {
    const Script::Domain* domain = nullptr;
    // In the order of insertion, which ForEach keeps.
    std::vector<std::pair<std::string, TypeInfo>> types;
    // Holds indexes into types, so an entry there may be replaced in place but not erased or moved
    // on its own.
    std::unordered_map<std::string, std::size_t> byName;
    std::unordered_set<TypeInfo, TypeInfoHash> baseTypes;
    // The unique_ptr keeps each CacheType at its address when the map grows, so references from
    // GetOrCreate hold until ReleaseAll.
    std::unordered_map<TypeInfo, std::unique_ptr<CacheType>, TypeInfoHash> caches;
    // Survives ReleaseAll: the callbacks stay registered and run at each release.
    std::vector<std::function<void()>> releases;
};

Help::State& Help::Registry() {
    static State state;
    return state;
}

void Help::SetDomain(const Script::Domain* domain) {
    Registry().domain = domain;
}

// The index is taken before the append, so it is the position the new entry is about to get. A
// duplicate name throws before either container has changed.
void Help::Add(const std::string& name, const TypeInfo& type) {
    State& state = Registry();
    if (!state.byName.emplace(name, state.types.size()).second) {
        throw Runtime::ArgumentException("An item with the same key has already been added. Key: " + name);
    }
    state.types.emplace_back(name, type);
}

void Help::Store(const std::string& name, const TypeInfo& type) {
    State& state = Registry();
    const auto found = state.byName.find(name);
    if (found == state.byName.end()) {
        Add(name, type);
    } else {
        // Replacing in place keeps the entry's index and its position in the ForEach order.
        state.types[found->second].second = type;
    }
}

// The order of the steps decides who wins a name: script types come first, the base types then
// overwrite them, other native types fill names still free, and aliases come last.
void Help::Init() {
    // Without this a second Init would fail on duplicate names. It also runs the release
    // callbacks.
    ReleaseAll();
    State& state = Registry();
    if (state.domain) {
        for (const Script::Type& type : state.domain->Types()) {
            const std::string name = type.FullName();
            Add(name, type);
            // A nested type is registered under both spellings, "A/B" and "A+B", so ForEach meets
            // it twice. A clash on the second spelling is logged and skipped, whereas a clash on
            // the first ends Init with the exception.
            if (name.find('/') != std::string::npos) {
                try {
                    Add(Replace(name, '/', '+'), type);
                } catch (const Runtime::Exception& error) {
                    Engine::Debug::LogException(error);
                }
            }
        }
    }
    // The native forms of these win over script types of the same name; boolean is not among them.
    for (const TypeCode code : kBaseTypes) {
        const Runtime::NativeType& type = Runtime::NativeType::Primitive(code);
        Store(type.FullName(), type);
    }
    for (const Runtime::NativeType* type : Runtime::NativeType::All()) {
        // A script type that already holds the name stays, and native types whose names begin with
        // '<' are left out.
        if (!type->FullName().starts_with('<') && !state.byName.contains(type->FullName())) {
            Add(type->FullName(), *type);
        }
    }
    for (const TypeCode code : kBaseTypes) {
        state.baseTypes.insert(Runtime::NativeType::Primitive(code));
    }
    state.baseTypes.insert(Runtime::NativeType::Primitive(TypeCode::Boolean));
    for (const Alias& alias : kAliases) {
        Add(alias.name, Runtime::NativeType::Primitive(alias.code));
    }
}

// Ends the life of each pointer and reference obtained from the caches, such as the results of
// GetMethod or GetOrCreate. The domain is kept, so Init can follow directly; until then IsBaseType
// finds nothing. The callbacks run last, when the registry is already empty.
void Help::ReleaseAll() {
    State& state = Registry();
    state.types.clear();
    state.byName.clear();
    state.baseTypes.clear();
    state.caches.clear();
    for (const std::function<void()>& release : state.releases) {
        release();
    }
}

void Help::OnReleaseAll(std::function<void()> release) {
    Registry().releases.push_back(std::move(release));
}

void Help::RegType(const TypeInfo& type) {
    Add(type.FullName(), type);
}

// On failure the output argument is left untouched and the miss is not remembered, so a type that
// the domain learns later can still be found.
bool Help::TryGetTypeByFullName(const std::string& name, TypeInfo& type) {
    State& state = Registry();
    if (const auto found = state.byName.find(name); found != state.byName.end()) {
        type = state.types[found->second].second;
        return true;
    }
    if (!state.domain) {
        return false;
    }
    std::optional<Script::Type> resolved = state.domain->FindType(name);
    if (!resolved) {
        return false;
    }
    // The native form is stored if there is one, under the name asked for, so the next request for
    // that name is answered from the registry.
    type = GetRealType(*resolved);
    Add(name, type);
    return true;
}

// An unknown name is logged and gives an empty TypeInfo, which tests as false.
TypeInfo Help::GetTypeByFullName(const std::string& name) {
    TypeInfo type;
    if (!TryGetTypeByFullName(name, type)) {
        L::LogErrorFormat("type:{0} not find!", name);
    }
    return type;
}

TypeInfo Help::GetType(const std::string& name) {
    return GetTypeByFullName(name);
}

// Replaces a script type that is not interpreted by the native type of the same name, with '/'
// turned into '+'. Interpreted types, native types and script types without a native counterpart
// come back unchanged. The two forms of one type do not compare equal, so a comparison needs both
// sides in the same form.
TypeInfo Help::GetRealType(const TypeInfo& type) {
    if (type.Script() && !type.IsInterpreted()) {
        if (const Runtime::NativeType* native =
                Runtime::NativeType::Find(Replace(type.FullName(), '/', '+'))) {
            return *native;
        }
    }
    return type;
}

TypeInfo Help::ObjectClass() {
    return Runtime::TypeOf<Script::Object>();
}

// A null value gives an empty TypeInfo.
TypeInfo Help::GetInstanceType(const Runtime::Value& object) {
    const Runtime::NativeType* type = object.Type();
    if (!type) {
        return {};
    }
    // A proxy is seen as the managed object it stands for.
    if (const std::shared_ptr<Script::Object> managed = Script::ManagedObjectOf(object)) {
        return managed->GetType();
    }
    return *type;
}

// An interpreted "A/B" is reported as "A+B"; other types keep their own spelling.
std::string Help::GetTypeFullName(const TypeInfo& type) {
    return type.IsInterpreted() ? Replace(type.FullName(), '/', '+') : type.FullName();
}

bool Help::IsBaseType(const TypeInfo& type) {
    return Registry().baseTypes.contains(type);
}

void Help::ForEach(const std::function<void(const TypeInfo&)>& action) {
    // A copy, in case the action registers more.
    const auto types = Registry().types;
    for (const auto& [name, type] : types) {
        action(type);
    }
}

// Climbs through the interpreted types and ends with the first one that is not. For interpreted A
// over interpreted B over native C over D, it asks A, B and C but not D. An exception is logged
// and counts as not having the attribute.
bool Help::HasCustomAttributes(const TypeInfo& type, const TypeInfo& attribute) {
    try {
        for (TypeInfo walk = type; walk; walk = walk.BaseType()) {
            if (walk.HasAttribute(attribute)) {
                return true;
            }
            if (!walk.IsInterpreted()) {
                return false;
            }
        }
    } catch (const std::exception& error) {
        L::LogException(error);
    }
    return false;
}

// The result follows the order of registration, and a type registered under several names appears
// once for each, as a nested script type does.
std::vector<TypeInfo> Help::GetCustomAttributesType(const TypeInfo& attribute) {
    std::vector<TypeInfo> types;
    ForEach([&](const TypeInfo& type) {
        if (!type.IsAbstract() && !type.IsInterface() && HasCustomAttributes(type, attribute)) {
            types.push_back(type);
        }
    });
    return types;
}

// The walk begins at the type itself, so a concrete type named fullName is part of its own result.
std::vector<TypeInfo> Help::GetBaseType(const std::string& fullName) {
    std::vector<TypeInfo> types;
    ForEach([&](const TypeInfo& type) {
        if (type.IsAbstract() || type.IsInterface()) {
            return;
        }
        for (TypeInfo walk = type; walk; walk = walk.BaseType()) {
            if (walk.FullName() == fullName) {
                types.push_back(type);
                return;
            }
        }
    });
    return types;
}

// The reference stays valid until ReleaseAll.
CacheType& Help::GetOrCreate(const TypeInfo& type) {
    auto& slot = Registry().caches[type];
    if (!slot) {
        slot = std::make_unique<CacheType>(type);
    }
    return *slot;
}

// Runs over the live map, unlike ForEach, so the action must not cause a cache for a new type to
// be created: an insertion can rehash the map and invalidate the iteration.
void Help::ForEachCacheType(const std::function<void(CacheType&)>& action) {
    for (auto& [type, cache] : Registry().caches) {
        action(*cache);
    }
}

// An empty type gives null here and in the two lookups below, and creates no cache entry.
const FieldInfo* Help::GetField(const TypeInfo& type, const std::string& name) {
    return type ? GetOrCreate(type).GetField(name) : nullptr;
}

const MethodInfo* Help::GetMethod(const TypeInfo& type, const std::string& name) {
    return type ? GetOrCreate(type).GetMethod(name) : nullptr;
}

const PropertyInfo* Help::GetProperty(const TypeInfo& type, const std::string& name) {
    return type ? GetOrCreate(type).GetProperty(name) : nullptr;
}

const MethodInfo* Help::GetConstructor(const TypeInfo& type, const TypeInfo& param) {
    return GetOrCreate(type).GetCtor(param);
}

// With a parent, a constructor taking the parent's type or one of its bases is preferred; if there
// is none, or no parent, the parameterless one is used. Finding neither is logged and gives an
// empty value, while an exception from a constructor is logged with the type's name and passed on.
Runtime::Value Help::CreateInstaince(const TypeInfo& type, const Runtime::Value& parent) {
    CacheType& cache = GetOrCreate(type);
    try {
        if (!parent.IsNull()) {
            if (const MethodInfo* constructor = cache.GetCtor(GetInstanceType(parent))) {
                std::array<Runtime::Value, 1> oneObj{parent};
                return constructor->Invoke({}, oneObj);
            }
        }
        const MethodInfo* constructor = cache.GetCtor();
        if (!constructor) {
            L::LogErrorFormat("{0}: not find Constructor!", type.Name());
            return {};
        }
        return constructor->Invoke({}, {});
    } catch (const std::exception& error) {
        L::LogErrorFormat("type:{0}", type.FullName());
        L::LogException(error);
        throw;
    }
}

// Makes a default value of the type. Interfaces, abstract types and an empty type give an empty
// value.
Runtime::Value Help::Create(const TypeInfo& asked) {
    TypeInfo type = asked;
    while (true) {
        if (!type || type.IsInterface() || type.IsAbstract()) {
            return {};
        }
        // A script array becomes an array of length 0, not an empty value.
        if (const Script::Type* script = type.Script(); script && type.IsArray()) {
            return Runtime::Value::Box(Script::Object::NewArray(*script->ElementType(), 0));
        }
        if (type.IsInterpreted()) {
            const MethodInfo* constructor = GetOrCreate(type).GetCtor();
            if (!constructor) {
                L::LogErrorFormat("type:{0} not GetConstructor", type.Name());
                return {};
            }
            return constructor->Invoke({}, {});
        }
        const TypeInfo real = GetRealType(type);
        // Goes round again with the native form, so that the checks for interfaces and abstract
        // types are applied to it as well.
        if (!(real == type)) {
            type = real;
            continue;
        }
        // The general script object class does not tell which script type is wanted, so no object
        // is made.
        if (type == ObjectClass()) {
            L::LogError("type error is " + type.Name() + "!");
            return {};
        }
        const Runtime::NativeType* native = type.Native();
        if (!native) {
            // A type of the script runtime without a native form.
            return Runtime::Value::Box(Script::Object::New(*type.Script()));
        }
        // Each literal has the exact C++ type of its case, because the returned value is built
        // from it; a plain 0 would be an int in each integer case.
        switch (native->Code()) {
            case TypeCode::String:
                return std::string();
            case TypeCode::Boolean:
                return false;
            case TypeCode::Char:
                return u'\0';
            case TypeCode::SByte:
                return std::int8_t{0};
            case TypeCode::Byte:
                return std::uint8_t{0};
            case TypeCode::Int16:
                return std::int16_t{0};
            case TypeCode::UInt16:
                return std::uint16_t{0};
            case TypeCode::Int32:
                return std::int32_t{0};
            case TypeCode::UInt32:
                return std::uint32_t{0};
            case TypeCode::Int64:
                return std::int64_t{0};
            case TypeCode::UInt64:
                return std::uint64_t{0};
            case TypeCode::Single:
                return 0.0f;
            case TypeCode::Double:
                return 0.0;
            default:
                break;
        }
        // A missing constructor throws here, whereas the interpreted branch above logs it and
        // returns an empty value.
        const MethodInfo* constructor = GetOrCreate(type).GetCtor();
        if (!constructor) {
            throw Runtime::Exception("No parameterless constructor defined for type '" + type.FullName() +
                                     "'.");
        }
        return constructor->Invoke({}, {});
    }
}

// The result of FindType is dereferenced unchecked, so the name has to exist in the domain, and
// the domain has to be set.
Script::Type Help::DomainType(std::string_view name) {
    const Script::Domain* domain = Registry().domain;
    assert(domain && "lists of interpreted objects need the hot-update domain");
    return *domain->FindType(name);
}

Runtime::Value Help::NestedList(int depth, int capacity) {
    Runtime::Value args[] = {depth, capacity};
    return DomainType("Script.Lists").Invoke("Nested", args);
}

namespace {

// The element needs a script form; a purely native type raises ArgumentException.
std::shared_ptr<Script::Object> NewElement(const TypeInfo& element) {
    if (!element.Script()) {
        throw Runtime::ArgumentException("Not a script type: " + element.FullName());
    }
    return Script::Object::NewUninitialized(*element.Script());
}

// Zero is allowed and gives an empty list or array.
void CheckCount(int count) {
    if (count < 0) {
        throw Runtime::ArgumentOutOfRangeException("Non-negative number required.\nParameter name: count");
    }
}

// The list value must hold a script object with an Add method that takes one argument.
void Append(const Runtime::Value& list, Runtime::Value item) {
    list.Cast<std::shared_ptr<Script::Object>>()->Invoke("Add", std::span(&item, 1));
}

}  // namespace

// With an arrayCount of 1 the list is filled with count new elements. Another depth goes to the
// overload below, which does not use the element type because its items are themselves lists.
Runtime::Value Help::CreateIList(const TypeInfo& element, int arrayCount, int count) {
    if (arrayCount != 1) {
        return CreateIList(arrayCount, count);
    }
    CheckCount(count);
    // Enum elements are plain numbers in the list, so the script side fills it and no objects are
    // created.
    if (element.IsEnum()) {
        Runtime::Value args[] = {count};
        return DomainType("Script.Lists").Invoke("Zeros", args);
    }
    // The count is passed as capacity; the list gets its items from the loop.
    const Runtime::Value list = NestedList(1, count);
    for (int i = 0; i < count; ++i) {
        Append(list, Runtime::Value::Box(NewElement(element)));
    }
    return list;
}

// Accepts depths 2 to 5. Depth 1 belongs to the overloads that take an element type, so it is
// logged as an error here like 0 or 6.
bool Help::IsNestedDepth(const char* operation, int arrayCount) {
    if (arrayCount >= 2 && arrayCount <= kMaxNesting) {
        return true;
    }
    Engine::Debug::LogError(
        Runtime::Format("{0} {1} type arrayCount:{2}", operation, ObjectClass().Name(), arrayCount));
    return false;
}

// For arrayCount 3 and count 2 the result is a list of depth 3 that holds two empty lists of depth
// 2. The depth is checked first, so a wrong depth gives an empty value even when the count is
// negative.
Runtime::Value Help::CreateIList(int arrayCount, int count) {
    if (!IsNestedDepth("CreateList", arrayCount)) {
        return {};
    }
    CheckCount(count);
    const Runtime::Value list = NestedList(arrayCount, count);
    for (int i = 0; i < count; ++i) {
        Append(list, NestedList(arrayCount - 1, 0));
    }
    return list;
}

Runtime::Value Help::CreateArray(const TypeInfo& element, int arrayCount, int count) {
    if (arrayCount != 1) {
        return CreateArray(arrayCount, count);
    }
    CheckCount(count);
    // Enums are held as Int32, so the array is returned without filling it with objects.
    if (element.IsEnum()) {
        return Runtime::Value::Box(Script::Object::NewArray(DomainType("System.Int32"), count));
    }
    const auto array = Script::Object::NewArray(DomainType("System.Object"), count);
    for (int i = 0; i < count; ++i) {
        array->SetElement(i, Runtime::Value::Box(NewElement(element)));
    }
    return Runtime::Value::Box(array);
}

Runtime::Value Help::CreateArray(int arrayCount, int count) {
    if (!IsNestedDepth("CreateArray", arrayCount)) {
        return {};
    }
    CheckCount(count);
    Script::Type inner = DomainType("System.Object");
    // Builds the element type of the inner arrays. For arrayCount 4 the loop runs for levels 2 and
    // 3 and gives Object[][]; each inner array is then an Object[][][] of length 0, and the outer
    // one has four levels. For arrayCount 2 the loop does not run and the inner arrays are
    // Object[].
    for (int level = 2; level < arrayCount; ++level) {
        inner = inner.ArrayType();
    }
    const auto array = Script::Object::NewArray(inner.ArrayType(), count);
    for (int i = 0; i < count; ++i) {
        array->SetElement(i, Runtime::Value::Box(Script::Object::NewArray(inner, 0)));
    }
    return Runtime::Value::Box(array);
}

// Returns a copy, so the caller's list outlives ReleaseAll. The cache calls the overload with an
// output list once for each type of the chain.
std::vector<FieldInfo> Help::GetSerializeField(const TypeInfo& type) {
    return GetOrCreate(type).GetSerializeField();
}

std::vector<FieldInfo> Help::GetSerializeField(const Runtime::Value& object) {
    return GetSerializeField(GetInstanceType(object));
}

// Appends to fields without clearing it, which lets CacheType gather a whole chain of types in one
// list.
void Help::GetSerializeField(const TypeInfo& type, std::vector<FieldInfo>& fields) {
    // The runtime names the generic list interface with its arity, so this finds none: classes
    // derived from a list keep their fields, as the stored data was written.
    if (type.IsArray() || type.GetInterface("System.Collections.Generic.IList")) {
        return;
    }
    for (const FieldInfo& field : type.Fields()) {
        const TypeInfo fieldType = field.FieldType();
        if (field.IsStatic() || fieldType.IsPointer() || IsNativeInt(fieldType)) {
            continue;
        }
        // Looks at the direct base, which is MulticastDelegate for a concrete delegate type.
        const std::string directBase = fieldType.BaseType().FullName();
        if (directBase == "System.MulticastDelegate" || directBase == "System.Delegate") {
            continue;
        }
        // Being marked as not serialised excludes even a public field; a non-public one needs the
        // SerializeField attribute.
        if (field.IsNotSerialized() || (!field.IsPublic() && !field.HasAttribute("Engine.SerializeField"))) {
            continue;
        }
        // A field of this type may name its target type in an attribute. Without a name it is
        // kept; with a name that cannot be resolved it is logged and dropped. A name found through
        // the domain is registered as a side effect.
        if (GetRealType(fieldType).FullName() == "qorm.RefType") {
            const Runtime::Value named = field.AttributeArgument("qorm.ILSerializable");
            TypeInfo found;
            if (!named.IsNull() && !TryGetTypeByFullName(named.ToString(), found)) {
                L::LogErrorFormat("class:{0} field:{1} {2}不存在此类型!", type.FullName(), field.Name(),
                                  named.ToString());
                continue;
            }
            fields.push_back(field);
            continue;
        }
        if (IsSerializableType(field)) {
            fields.push_back(field);
        }
    }
}

bool Help::IsSerializableType(const FieldInfo& field) {
    return IsSerializableType(field.FieldType(), &field);
}

// The field is passed for the outermost type; the recursion into elements, keys and values passes
// null.
bool Help::IsSerializableType(const TypeInfo& fieldType, const FieldInfo* field) {
    const TypeInfo type = GetRealType(fieldType);
    if (!type) {
        return false;
    }
    // Interfaces and abstract types are accepted without a look at what they may hold. isType does
    // not count the base itself, so this test accepts classes derived from Engine::Object.
    if (IsBaseType(type) || type.IsEnum() || isType(type, Runtime::TypeOf<Engine::Object>()) ||
        IsDefaultSerializableType(type) || type.IsSerializable() || type.IsInterface() || type.IsAbstract()) {
        return true;
    }
    if (type.IsArray() || isListType(type)) {
        // Peels one level per call: a list of int[] leads to int[], then to int, which is a base
        // type and makes the whole accepted.
        const TypeInfo element = type.IsArray() ? type.ElementType() : type.GenericArguments().front();
        if (IsSerializableType(element, nullptr)) {
            return true;
        }
        // When the native view of the element is refused, a field of an interpreted class gets a
        // second check on its script declaration.
        if (field && field->DeclaringType().IsInterpreted() && field->FieldType().Script()) {
            return IsSerializableType(*field->FieldType().Script());
        }
        return false;
    }
    if (isDictionaryType(type)) {
        TypeInfo key;
        TypeInfo value;
        GetDictionaryKVType(type, key, value);
        return IsSerializableType(key, nullptr) && IsSerializableType(value, nullptr);
    }
    return false;
}

// Strips arrays and lists down to the innermost element and judges that: "List`1[Foo[]]" leads to
// Foo[] and then to Foo. An exception is logged and counts as not serialisable.
bool Help::IsSerializableType(const Script::Type& declared) {
    try {
        if (declared.IsArray()) {
            return IsSerializableType(*declared.ElementType());
        }
        // The runtime spells a constructed list "List`1[T]".
        if (declared.FullName().starts_with("System.Collections.Generic.List`1[")) {
            return IsSerializableType(declared.GenericArguments().front());
        }
        // A plain prefix test, so sub-namespaces of Engine pass, as does a namespace whose name
        // merely begins with these letters.
        if (declared.Namespace().starts_with("Engine")) {
            return true;
        }
        return declared.IsEnum() || declared.IsSerializable();
    } catch (const std::exception& error) {
        L::LogException(error);
        return false;
    }
}

// Holds native types, so the argument should already have gone through GetRealType. The set is
// built on the first call and is not affected by ReleaseAll.
bool Help::IsDefaultSerializableType(const TypeInfo& type) {
    static const std::unordered_set<TypeInfo, TypeInfoHash> types = {
        Runtime::TypeOf<Engine::Vector2>(), Runtime::TypeOf<Engine::Vector3>(),
        Runtime::TypeOf<Engine::Vector4>(), Runtime::TypeOf<Engine::Color>(),
        Runtime::TypeOf<Engine::Color32>()};
    return types.contains(type);
}

// True for a strict descendant: the walk starts at the base, so a type is not its own descendant.
// The base must be given in its real form, since each step is converted before the comparison.
bool Help::isType(const TypeInfo& type, const TypeInfo& base) {
    for (TypeInfo walk = type.BaseType(); walk; walk = walk.BaseType()) {
        if (GetRealType(walk) == base) {
            return true;
        }
    }
    return false;
}

// Being generic is required because callers take the first generic argument; a non-generic class
// that implements IList passes IsArrayOrList but not this.
bool Help::isListType(const TypeInfo& type) {
    return type.IsGenericType() && type.GetInterface("System.Collections.IList");
}

bool Help::isDictionaryType(const TypeInfo& type) {
    return type.IsGenericType() && type.GetInterface("System.Collections.IDictionary");
}

bool Help::IsArrayOrList(const TypeInfo& type) {
    return type.IsArray() || type.GetInterface("System.Collections.IList");
}

// Peels arrays and generic lists until an interpreted type or the script object class appears: a
// list of Foo[] leads to Foo[], then to Foo. A dictionary or a non-generic list ends the walk with
// false.
bool Help::IsILType(const TypeInfo& asked) {
    TypeInfo type = GetRealType(asked);
    while (type) {
        if (type.IsInterpreted() || type == ObjectClass()) {
            return true;
        }
        if (type.IsArray()) {
            type = GetRealType(type.ElementType());
        } else if (type.GetInterface("System.Collections.IList") && type.IsGenericType()) {
            type = GetRealType(type.GenericArguments().front());
        } else {
            return false;
        }
    }
    return false;
}

bool Help::isListType(const FieldInfo& field, const TypeInfo& element) {
    const TypeInfo type = field.FieldType();
    if (!isListType(type)) {
        return false;
    }
    const TypeInfo argument = type.GenericArguments().front();
    // In an interpreted class the names are compared, so the script and the native form of one
    // type match; elsewhere the types themselves must be equal. isArrayType follows the same rule.
    return field.DeclaringType().IsInterpreted() ? argument.FullName() == element.FullName()
                                                 : argument == element;
}

bool Help::isArrayType(const FieldInfo& field, const TypeInfo& element) {
    const TypeInfo type = field.FieldType();
    if (!type.IsArray()) {
        return false;
    }
    const TypeInfo declared = type.ElementType();
    return field.DeclaringType().IsInterpreted() ? declared.FullName() == element.FullName()
                                                 : declared == element;
}

TypeInfo Help::GetElementByList(const FieldInfo& field) {
    const std::vector<TypeInfo> arguments = GetRealType(field.FieldType()).GenericArguments();
    if (arguments.empty()) {
        return {};
    }
    // The script domain names the element as the field declares it, so no object class stands in.
    return arguments.front();
}

// Unlike the overload for a field, this returns the element in its real form. The script object
// class is logged as an error but still returned.
TypeInfo Help::GetElementByList(const TypeInfo& type) {
    const std::vector<TypeInfo> arguments = GetRealType(type).GenericArguments();
    if (arguments.empty()) {
        return {};
    }
    const TypeInfo element = GetRealType(arguments.front());
    if (element == ObjectClass()) {
        L::LogError(element.FullName());
    }
    return element;
}

// Both outputs are overwritten in each case; a missing generic argument leaves an empty TypeInfo.
void Help::GetDictionaryKVType(const TypeInfo& type, TypeInfo& key, TypeInfo& value) {
    const std::vector<TypeInfo> arguments = GetRealType(type).GenericArguments();
    key = arguments.size() > 0 ? arguments[0] : TypeInfo();
    value = arguments.size() > 1 ? arguments[1] : TypeInfo();
}

}  // namespace qorm::IL
