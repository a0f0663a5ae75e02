#include "hotupdate/serializer/CollectionSerializers.h"

#include <cassert>
#include <exception>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/RLStream.h"
#include "hotupdate/serializer/ScriptCollections.h"
#include "hotupdate/serializer/TypeFlags.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/script/Object.h"

namespace qorm {
namespace {

using Collections = ScriptCollections;

constexpr int kMaxNesting = 5;

// Every element or entry takes at least one stored byte (or node), so a larger count is damage,
// found before anything is allocated for it.
void CheckCount(std::int32_t count, std::size_t available) {
    if (count < 0 || static_cast<std::size_t>(count) > available) {
        throw Runtime::FormatException(
            Runtime::Format("A stored count of {0} exceeds the stored data.", count));
    }
}

const ITypeSerialize& Required(const ITypeSerialize* serializer, const char* what) {
    if (!serializer) {
        throw Runtime::NotSupportedException(std::string("No serializer for the ") + what + " type.");
    }
    return *serializer;
}

std::string ElementKey(std::int32_t index) {
    return Runtime::Format("[{0}]", index);
}

}  // namespace

std::uint8_t IListAnyType::typeFlag() const {
    return TypeFlags::arrayType;
}

const ITypeSerialize& IListAnyType::Element() const {
    return Required(m_elementTypeSerialize, "element");
}

void IListAnyType::Prepare(Runtime::Value& value, std::int32_t count) const {
    if (!Collections::IsList(value) || Collections::Count(value) != count) {
        value = Create(count);
    }
}

void IListAnyType::WriteTo(const Runtime::Value& value, IStream& ms) const {
    if (value.IsNull()) {
        ms.WriteByte(0);
        return;
    }
    const ITypeSerialize& element = Element();
    const std::int32_t count = Collections::Count(value);
    ms.WriteByte(1);
    ms.WriteByte(element.typeFlag());
    ms.WriteVarInt32(count);
    for (std::int32_t i = 0; i < count; ++i) {
        const Runtime::Value item = Collections::Get(value, i);
        RLStream::Write(ms, [&] { element.WriteTo(item, ms); });
    }
}

void IListAnyType::MergeFrom(Runtime::Value& value, IStream& ms) const {
    if (ms.ReadByte() == 0) {
        value = nullptr;
        return;
    }
    const std::uint8_t flag = ms.ReadByte();
    const std::int32_t count = ms.ReadVarInt32();
    CheckCount(count, static_cast<std::size_t>(ms.ReadSize()));
    const ITypeSerialize& element = Element();
    if (flag != element.typeFlag()) {
        for (std::int32_t i = 0; i < count; ++i) {
            RLStream::Next(ms);
        }
        return;
    }
    Prepare(value, count);
    for (std::int32_t i = 0; i < count; ++i) {
        // Reading and storing the element happen inside its block's guard too, so a failure there
        // also leaves the next element at its own block.
        RLStream::MergeFrom(ms, [&](IStream& block) {
            Runtime::Value item = Collections::Get(value, i);
            element.MergeFrom(item, block);
            Collections::Set(value, i, item);
        });
    }
}

bool IListAnyType::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    const std::int32_t count = Collections::Count(x);
    if (count != Collections::Count(y)) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (!BinarySerializable::IsEquip(Collections::Get(x, i), Collections::Get(y, i))) {
            return false;
        }
    }
    return true;
}

void IListAnyType::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    if (value.IsNull()) {
        ab.valueType = 0;
        return;
    }
    const ITypeSerialize& element = Element();
    const std::int32_t count = Collections::Count(value);
    ab.valueType = 1;
    ab.elementTypeFlags = element.typeFlag();
    ab.listCount = count;
    for (std::int32_t i = 0; i < count; ++i) {
        element.WriteTo(Collections::Get(value, i), *ab.Create(ElementKey(i), element.typeFlag()));
    }
}

void IListAnyType::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    if (ab.valueType == 0) {
        value = nullptr;
        return;
    }
    const ITypeSerialize& element = Element();
    if (ab.elementTypeFlags != element.typeFlag()) {
        return;
    }
    CheckCount(ab.listCount, ab.items().size());
    Prepare(value, ab.listCount);
    for (std::int32_t i = 0; i < ab.listCount; ++i) {
        try {
            Runtime::Value item = Collections::Get(value, i);
            std::shared_ptr<Nested::AnyBase> child;
            ab.Get(ElementKey(i), child);
            if (!child) {
                throw Runtime::NullReferenceException("Object reference not set to an instance of an object");
            }
            element.MergeFrom(item, *child);
            Collections::Set(value, i, item);
        } catch (const std::exception&) {
            // An element that does not read keeps what it held; the tree form reports nothing.
        }
    }
}

ArrayAnyType::ArrayAnyType(IL::TypeInfo arrayType)
    : IListAnyType(BinarySerializable::GetByType(arrayType.ElementType())),
      m_arrayType(std::move(arrayType)) {}

Runtime::Value ArrayAnyType::Create(std::int32_t length) const {
    return Collections::NewArray(elementType(), length);
}

ListAnyType::ListAnyType(IL::TypeInfo listType)
    : ListAnyType(IL::Help::GetElementByList(listType), listType) {}

ListAnyType::ListAnyType(IL::TypeInfo elementType, IL::TypeInfo listType)
    : IListAnyType(BinarySerializable::GetByType(elementType)),
      m_listType(std::move(listType)),
      m_elementType(std::move(elementType)) {
    try {
        // A list cannot hold null for a value type; an enumeration travels as its number.
        if (m_elementType.IsEnum()) {
            elementDefaultValue = std::int32_t{0};
        } else if (m_elementType.IsValueType()) {
            elementDefaultValue = IL::Help::Create(m_elementType);
        }
    } catch (const std::exception& error) {
        L::LogException(error);
    }
}

Runtime::Value ListAnyType::Create(std::int32_t length) const {
    try {
        Runtime::Value list = Collections::New(m_listType, length);
        for (std::int32_t i = 0; i < length; ++i) {
            Collections::Add(list, elementDefaultValue);
        }
        return list;
    } catch (const std::exception& error) {
        L::LogException(error);
        return {};
    }
}

HotArrayAnyType::HotArrayAnyType(IL::TypeInfo elementType, bool isListType, int arrayCount)
    : HotArrayAnyType(arrayCount > 1
                          ? std::make_unique<HotArrayAnyType>(elementType, isListType, arrayCount - 1)
                          : nullptr,
                      elementType, isListType, arrayCount) {}

HotArrayAnyType::HotArrayAnyType(std::unique_ptr<HotArrayAnyType> inner, IL::TypeInfo elementType,
                                 bool isListType, int arrayCount)
    : IListAnyType(inner ? inner.get() : BinarySerializable::GetByType(elementType)),
      m_inner(std::move(inner)),
      m_elementType(std::move(elementType)),
      m_isListType(isListType),
      m_arrayCount(arrayCount) {
    assert(arrayCount >= 1 && "a nesting depth counts the outermost level");
}

IL::TypeInfo HotArrayAnyType::LevelType(int depth) const {
    IL::TypeInfo type = m_elementType;
    for (int level = 0; level < depth; ++level) {
        type = m_isListType ? Collections::ListOf(type) : Collections::ArrayOf(type);
    }
    return type;
}

// Collections of the field's own element types: the script runtime's fields are typed, so a list
// of plain objects could not be stored into a field declaring a list of records.
Runtime::Value HotArrayAnyType::Create(std::int32_t length) const {
    if (m_arrayCount > kMaxNesting) {
        Engine::Debug::LogError(Runtime::Format(
            m_isListType ? "CreateList {0} type arrayCount:{1}" : "CreateArray {0} type arrayCount:{1}",
            m_elementType.Name(), m_arrayCount));
        return {};
    }
    if (length < 0) {
        throw Runtime::ArgumentOutOfRangeException("Non-negative number required.\nParameter name: count");
    }
    const IL::TypeInfo inner = LevelType(m_arrayCount - 1);
    const auto item = [&]() -> Runtime::Value {
        if (m_arrayCount > 1) {
            return m_isListType ? Collections::New(inner, 0) : Collections::NewArray(inner.ElementType(), 0);
        }
        if (m_elementType.IsEnum()) {
            return std::int32_t{0};
        }
        return Runtime::Value::Box(Script::Object::NewUninitialized(Collections::ScriptType(m_elementType)));
    };
    if (m_isListType) {
        Runtime::Value list = Collections::New(LevelType(m_arrayCount), length);
        for (std::int32_t i = 0; i < length; ++i) {
            Collections::Add(list, item());
        }
        return list;
    }
    Runtime::Value array = Collections::NewArray(inner, length);
    for (std::int32_t i = 0; i < length; ++i) {
        Collections::Set(array, i, item());
    }
    return array;
}

DictionaryType::DictionaryType(IL::TypeInfo type, const IL::FieldInfo* fieldInfo) : m_type(std::move(type)) {
    if (fieldInfo) {
        m_fieldInfo = *fieldInfo;
    }
    IL::Help::GetDictionaryKVType(m_type, m_keyType, m_valueType);
    m_keyTypeSerialize = BinarySerializable::GetByType(m_keyType);
    m_valueTypeSerialize = BinarySerializable::GetByType(m_valueType);
}

std::uint8_t DictionaryType::typeFlag() const {
    return TypeFlags::dicType;
}

const ITypeSerialize& DictionaryType::Key() const {
    return Required(m_keyTypeSerialize, "key");
}

const ITypeSerialize& DictionaryType::Value() const {
    return Required(m_valueTypeSerialize, "value");
}

void DictionaryType::WriteTo(const Runtime::Value& value, IStream& ms) const {
    if (value.IsNull()) {
        ms.WriteByte(0);
        return;
    }
    const std::vector<Runtime::Value> keys = Collections::Keys(value);
    ms.WriteByte(1);
    ms.WriteVarInt32(static_cast<std::int32_t>(keys.size()));
    for (const Runtime::Value& key : keys) {
        RLStream::Write(ms, [&] { Key().WriteTo(key, ms); });
        const Runtime::Value entry = Collections::Lookup(value, key);
        RLStream::Write(ms, [&] { Value().WriteTo(entry, ms); });
    }
}

void DictionaryType::MergeFrom(Runtime::Value& value, IStream& ms) const {
    if (ms.ReadByte() == 0) {
        value = nullptr;
        return;
    }
    const std::int32_t count = ms.ReadVarInt32();
    CheckCount(count, static_cast<std::size_t>(ms.ReadSize()));
    if (value.IsNull()) {
        value = Collections::New(m_type, count);
    } else if (!Collections::IsDictionary(value)) {
        throw Runtime::InvalidCastException("Unable to cast object of type '" +
                                            IL::Help::GetInstanceType(value).FullName() +
                                            "' to a dictionary.");
    }
    for (std::int32_t i = 0; i < count; ++i) {
        Runtime::Value key = IL::Help::Create(m_keyType);
        Runtime::Value entry = IL::Help::Create(m_valueType);
        RLStream::MergeFrom(Key(), ms, key);
        RLStream::MergeFrom(Value(), ms, entry);
        Collections::Put(value, key, entry);
    }
}

namespace {

// Pairs every entry of x with an entry of y of equal key and value, each entry of y used once.
bool EntriesMatch(const Runtime::Value& x, const std::vector<Runtime::Value>& keys, const Runtime::Value& y) {
    const std::vector<Runtime::Value> others = Collections::Keys(y);
    std::vector<bool> used(others.size(), false);
    for (const Runtime::Value& key : keys) {
        const Runtime::Value entry = Collections::Lookup(x, key);
        bool matched = false;
        for (std::size_t i = 0; i < others.size() && !matched; ++i) {
            matched = !used[i] && BinarySerializable::IsEquip(key, others[i]) &&
                      BinarySerializable::IsEquip(entry, Collections::Lookup(y, others[i]));
            used[i] = used[i] || matched;
        }
        if (!matched) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Keys of a class compare by identity in the dictionaries themselves; when one is not found the
// entries are paired by deep equality instead.
bool DictionaryType::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    const std::vector<Runtime::Value> keys = Collections::Keys(x);
    if (static_cast<std::int32_t>(keys.size()) != Collections::Count(y)) {
        return false;
    }
    for (const Runtime::Value& key : keys) {
        if (!Collections::Contains(y, key)) {
            return EntriesMatch(x, keys, y);
        }
        if (!BinarySerializable::IsEquip(Collections::Lookup(x, key), Collections::Lookup(y, key))) {
            return false;
        }
    }
    return true;
}

void DictionaryType::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    if (value.IsNull()) {
        ab.valueType = 0;
        return;
    }
    const std::vector<Runtime::Value> keys = Collections::Keys(value);
    ab.valueType = 1;
    ab.listCount = static_cast<std::int32_t>(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Key().WriteTo(keys[i], *ab.Create("key:" + std::to_string(i), Key().typeFlag()));
        Value().WriteTo(Collections::Lookup(value, keys[i]),
                        *ab.Create("value:" + std::to_string(i), Value().typeFlag()));
    }
}

void DictionaryType::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    if (ab.valueType == 0) {
        value = nullptr;
        return;
    }
    CheckCount(ab.listCount, ab.items().size());
    if (value.IsNull()) {
        value = Collections::New(m_type);
    }
    for (std::int32_t i = 0; i < ab.listCount; ++i) {
        std::shared_ptr<Nested::AnyBase> child;
        if (!ab.Get("key:" + std::to_string(i), child)) {
            Engine::Debug::LogError(Runtime::Format("dic {0} {1} not find value!", ab.dataKey, i));
            continue;
        }
        Runtime::Value key = IL::Help::Create(m_keyType);
        Key().MergeFrom(key, *child);
        if (!ab.Get("value:" + std::to_string(i), child)) {
            Engine::Debug::LogError(Runtime::Format("dic {0} {1} value not find value!", ab.dataKey, i));
            continue;
        }
        Runtime::Value entry = IL::Help::Create(m_valueType);
        Value().MergeFrom(entry, *child);
        Collections::Put(value, key, entry);
    }
}

}  // namespace qorm
