#pragma once

#include <cstdint>
#include <vector>

#include "hotupdate/reflection/TypeInfo.h"
#include "platform/runtime/Value.h"

namespace qorm {

// Arrays, lists and dictionaries of the script runtime as the collection serializers use them,
// through their untyped interfaces. Collections live in the script runtime only: a native array
// value is refused with NotSupportedException. Main thread only.
class ScriptCollections {
public:
    // An array, or an object of a type implementing the untyped list or dictionary interface.
    static bool IsList(const Runtime::Value& value);
    static bool IsDictionary(const Runtime::Value& value);

    static std::int32_t Count(const Runtime::Value& items);
    static Runtime::Value Get(const Runtime::Value& items, std::int32_t index);
    static void Set(const Runtime::Value& items, std::int32_t index, const Runtime::Value& value);
    static void Add(const Runtime::Value& items, const Runtime::Value& value);
    // In the dictionary's enumeration order.
    static std::vector<Runtime::Value> Keys(const Runtime::Value& map);
    static bool Contains(const Runtime::Value& map, const Runtime::Value& key);
    static Runtime::Value Lookup(const Runtime::Value& map, const Runtime::Value& key);
    static void Put(const Runtime::Value& map, const Runtime::Value& key, const Runtime::Value& value);

    // The script runtime's form of a type: a script type itself, a native one by its full name.
    static Script::Type ScriptType(const IL::TypeInfo& type);
    static IL::TypeInfo ArrayOf(const IL::TypeInfo& element);
    static IL::TypeInfo ListOf(const IL::TypeInfo& element);
    static IL::TypeInfo DictionaryOf(const IL::TypeInfo& key, const IL::TypeInfo& value);
    static Runtime::Value NewArray(const IL::TypeInfo& element, std::int32_t length);
    // Through the constructor that takes a capacity, or the parameterless one.
    static Runtime::Value New(const IL::TypeInfo& type, std::int32_t capacity);
    static Runtime::Value New(const IL::TypeInfo& type);
};

}  // namespace qorm
