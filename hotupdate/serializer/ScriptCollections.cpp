/*
 * Works on the script runtime's arrays, lists and dictionaries by invoking methods of the script
 * type "Script.Lists" by name. The accessors check the kind of their collection first, then Call
 * boxes the arguments and passes them on. The type builders and the creators send their types
 * through ScriptType, so a native element type is swapped for its script form before use. No state
 * is kept here; the script runtime has to be loaded before the first call that needs
 * "Script.Lists".
 */
#include "hotupdate/serializer/ScriptCollections.h"

#include <array>
#include <memory>
#include <string_view>

#include "hotupdate/reflection/Help.h"
#include "platform/runtime/Errors.h"
#include "platform/script/Object.h"

namespace qorm {
namespace {

// The arguments are boxed in the order given, so method name, count and order have to match the
// script side; a mismatch does not show when this is compiled. "Script.Lists" is looked up anew on
// each call, so no handle to it is held between calls.
template <class... A>
Runtime::Value Call(std::string_view method, A&&... args) {
    IL::TypeInfo lists;
    if (!IL::Help::TryGetTypeByFullName("Script.Lists", lists) || !lists.Script()) {
        throw Runtime::NotSupportedException(
            "Collections are stored through the script runtime, which is not loaded.");
    }
    std::array<Runtime::Value, sizeof...(A)> values{Runtime::Value::Box(std::forward<A>(args))...};
    return lists.Script()->Invoke(method, values);
}

// The runtime would refuse the native value with a conversion error; this one names the kind.
const Runtime::Value& Collection(const Runtime::Value& value, bool (*is)(const Runtime::Value&)) {
    if (!is(value)) {
        throw Runtime::InvalidCastException("Unable to cast object of type '" +
                                            IL::Help::GetInstanceType(value).FullName() +
                                            "' to a collection.");
    }
    // Handing the argument back lets the check sit inside the argument list of Call, where it runs
    // before the method is invoked.
    return value;
}

// The counterpart of Boxed for results: unpacks a type returned by the script side and passes it
// through GetRealType.
IL::TypeInfo TypeOf(const Runtime::Value& type) {
    return IL::Help::GetRealType(*type.Cast<std::shared_ptr<Script::Type>>());
}

Runtime::Value Boxed(const Script::Type& type) {
    return Runtime::Value::Box(std::make_shared<Script::Type>(type));
}

}  // namespace

bool ScriptCollections::IsList(const Runtime::Value& value) {
    // Compares descriptor addresses, so only a value typed exactly as Script::Object goes on; a
    // native array ends here.
    if (value.Type() != &Runtime::TypeOf<Script::Object>()) {
        return false;
    }
    const IL::TypeInfo type = IL::Help::GetInstanceType(value);
    return type.IsArray() || type.GetInterface("System.Collections.IList");
}

bool ScriptCollections::IsDictionary(const Runtime::Value& value) {
    return value.Type() == &Runtime::TypeOf<Script::Object>() &&
           IL::Help::GetInstanceType(value).GetInterface("System.Collections.IDictionary");
}

std::int32_t ScriptCollections::Count(const Runtime::Value& items) {
    // Count alone takes both kinds. The lambda captures nothing, which is what lets it convert to
    // the plain function pointer that Collection expects.
    const Runtime::Value& collection =
        Collection(items, [](const Runtime::Value& v) { return IsList(v) || IsDictionary(v); });
    return Call("Count", collection).Cast<std::int32_t>();
}

// The index is not checked on this side; it goes to the script method as given, and the same holds
// for Set.
Runtime::Value ScriptCollections::Get(const Runtime::Value& items, std::int32_t index) {
    return Call("Get", Collection(items, IsList), index);
}

void ScriptCollections::Set(const Runtime::Value& items, std::int32_t index, const Runtime::Value& value) {
    Call("Set", Collection(items, IsList), index, value);
}

void ScriptCollections::Add(const Runtime::Value& items, const Runtime::Value& value) {
    Call("Add", Collection(items, IsList), value);
}

// The script side answers with an array, which is copied into a vector, so a caller can change the
// dictionary while walking the result.
std::vector<Runtime::Value> ScriptCollections::Keys(const Runtime::Value& map) {
    const auto keys = Call("Keys", Collection(map, IsDictionary)).Cast<std::shared_ptr<Script::Object>>();
    std::vector<Runtime::Value> result;
    result.reserve(keys->ArrayLength());
    for (std::size_t i = 0; i < keys->ArrayLength(); ++i) {
        result.push_back(keys->GetElement(i));
    }
    return result;
}

bool ScriptCollections::Contains(const Runtime::Value& map, const Runtime::Value& key) {
    return Call("Contains", Collection(map, IsDictionary), key).Cast<bool>();
}

Runtime::Value ScriptCollections::Lookup(const Runtime::Value& map, const Runtime::Value& key) {
    return Call("Lookup", Collection(map, IsDictionary), key);
}

void ScriptCollections::Put(const Runtime::Value& map, const Runtime::Value& key,
                            const Runtime::Value& value) {
    Call("Put", Collection(map, IsDictionary), key, value);
}

Script::Type ScriptCollections::ScriptType(const IL::TypeInfo& type) {
    if (const Script::Type* script = type.Script()) {
        return *script;
    }
    const Runtime::Value found = Call("TypeOf", type.FullName());
    // An unknown name is turned into an exception here, so the builders and creators below never
    // go on with a missing type.
    if (found.IsNull()) {
        throw Runtime::NotSupportedException("The script runtime has no type " + type.FullName() + ".");
    }
    return *found.Cast<std::shared_ptr<Script::Type>>();
}

IL::TypeInfo ScriptCollections::ArrayOf(const IL::TypeInfo& element) {
    // The array type comes from the element type itself, while ListOf and DictionaryOf ask the
    // script side for theirs.
    return IL::Help::GetRealType(ScriptType(element).ArrayType());
}

IL::TypeInfo ScriptCollections::ListOf(const IL::TypeInfo& element) {
    return TypeOf(Call("ListOf", Boxed(ScriptType(element))));
}

IL::TypeInfo ScriptCollections::DictionaryOf(const IL::TypeInfo& key, const IL::TypeInfo& value) {
    return TypeOf(Call("DictionaryOf", Boxed(ScriptType(key)), Boxed(ScriptType(value))));
}

Runtime::Value ScriptCollections::NewArray(const IL::TypeInfo& element, std::int32_t length) {
    // Must come before the cast to size_t, where -1 would turn into the largest value of that
    // type. A length of 0 passes and asks for an empty array.
    if (length < 0) {
        throw Runtime::OverflowException("Arithmetic operation resulted in an overflow.");
    }
    return Runtime::Value::Box(
        Script::Object::NewArray(ScriptType(element), static_cast<std::size_t>(length)));
}

Runtime::Value ScriptCollections::New(const IL::TypeInfo& type, std::int32_t capacity) {
    return Runtime::Value::Box(Script::Object::New(ScriptType(type), capacity));
}

Runtime::Value ScriptCollections::New(const IL::TypeInfo& type) {
    return Runtime::Value::Box(Script::Object::New(ScriptType(type)));
}

}  // namespace qorm
