#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "hotupdate/reflection/CacheType.h"
#include "hotupdate/reflection/TypeInfo.h"
#include "platform/script/Domain.h"

namespace qorm::IL {

// The type registry: every type by name, native or of the hot-update assembly, the rules for the
// fields the serializer stores and how new values of a type are made. Main thread only.
class Help {
public:
    // The domain holding the hot-update assembly, kept by the loader; null while none is loaded.
    static void SetDomain(const Script::Domain* domain);

    static void Init();
    // Also runs the release of every registry built over this one (enum tables, serializers).
    static void ReleaseAll();
    // Files such a release, once, when that registry is first used.
    static void OnReleaseAll(std::function<void()> release);

    template <class T>
    static void Reg() {
        Store(Runtime::TypeOf<T>().FullName(), Runtime::TypeOf<T>());
    }
    static void RegType(const TypeInfo& type);

    static bool TryGetTypeByFullName(const std::string& name, TypeInfo& type);
    static TypeInfo GetTypeByFullName(const std::string& name);
    static TypeInfo GetType(const std::string& name);
    // A type of the script domain that names a native type (corlib's and the support assembly's)
    // stands for that native type.
    static TypeInfo GetRealType(const TypeInfo& type);
    static TypeInfo GetInstanceType(const Runtime::Value& object);
    static std::string GetTypeFullName(const TypeInfo& type);
    static bool IsBaseType(const TypeInfo& type);
    // The native class that every interpreted object is an instance of.
    static TypeInfo ObjectClass();

    static void ForEach(const std::function<void(const TypeInfo&)>& action);
    static std::vector<TypeInfo> GetCustomAttributesType(const TypeInfo& attribute);
    static bool HasCustomAttributes(const TypeInfo& type, const TypeInfo& attribute);
    static std::vector<TypeInfo> GetBaseType(const std::string& fullName);

    static CacheType& GetOrCreate(const TypeInfo& type);
    static void ForEachCacheType(const std::function<void(CacheType&)>& action);
    static const FieldInfo* GetField(const TypeInfo& type, const std::string& name);
    static const MethodInfo* GetMethod(const TypeInfo& type, const std::string& name);
    static const PropertyInfo* GetProperty(const TypeInfo& type, const std::string& name);
    static const MethodInfo* GetConstructor(const TypeInfo& type, const TypeInfo& param);
    // A new object through the one-argument constructor that takes the parent, or else the
    // parameterless one; null when there is none. A failing constructor is logged and raised.
    static Runtime::Value CreateInstaince(const TypeInfo& type, const Runtime::Value& parent = {});
    // A new value of the type: null for an interface or abstract type, an empty array, "", 0.
    static Runtime::Value Create(const TypeInfo& type);
    // Lists and arrays that the collection readers fill. Depth 1: a list or array of `count` new
    // objects of the interpreted element type, made without a constructor (of `count` zeros for an
    // enumeration). Depths 2 to 5 ignore the element type: `count` empty lists or arrays one level
    // shallower, down to lists of interpreted objects. Any other depth is logged and gives null.
    static Runtime::Value CreateIList(const TypeInfo& element, int arrayCount, int count);
    static Runtime::Value CreateIList(int arrayCount, int count);
    static Runtime::Value CreateArray(const TypeInfo& element, int arrayCount, int count);
    static Runtime::Value CreateArray(int arrayCount, int count);
    static std::vector<FieldInfo> GetSerializeField(const TypeInfo& type);
    static std::vector<FieldInfo> GetSerializeField(const Runtime::Value& object);
    // Appends the serialisable fields that the type itself declares.
    static void GetSerializeField(const TypeInfo& type, std::vector<FieldInfo>& fields);
    static bool IsSerializableType(const FieldInfo& field);
    static bool IsSerializableType(const TypeInfo& fieldType, const FieldInfo* field);
    // For the type as a field of an interpreted type declares it.
    static bool IsSerializableType(const Script::Type& declared);
    static bool IsDefaultSerializableType(const TypeInfo& type);

    // Whether one of the type's bases (not the type itself) is `base`.
    static bool isType(const TypeInfo& type, const TypeInfo& base);
    static bool isListType(const TypeInfo& type);
    static bool isDictionaryType(const TypeInfo& type);
    static bool IsArrayOrList(const TypeInfo& type);
    static bool IsILType(const TypeInfo& type);
    // Whether the field is a list, or an array, of `element`: by full name for a field of an
    // interpreted type, else by identity.
    static bool isListType(const FieldInfo& field, const TypeInfo& element);
    static bool isArrayType(const FieldInfo& field, const TypeInfo& element);
    static TypeInfo GetElementByList(const TypeInfo& type);
    static TypeInfo GetElementByList(const FieldInfo& field);
    static void GetDictionaryKVType(const TypeInfo& type, TypeInfo& key, TypeInfo& value);

private:
    struct State;
    static State& Registry();
    static void Add(const std::string& name, const TypeInfo& type);
    static void Store(const std::string& name, const TypeInfo& type);
    // A type of corlib or the support assembly in the hot-update domain, which must be there.
    static Script::Type DomainType(std::string_view name);
    static Runtime::Value NestedList(int depth, int capacity);
    // Depths 2 to 5; any other is logged.
    static bool IsNestedDepth(const char* operation, int arrayCount);
};

}  // namespace qorm::IL
