/*
 * Stores values whose type is known only at run time by putting a description of the type before
 * the value's own data. ObjectSerialize describes it with a small tree of codes, SmartSerializer
 * with the full type name. Writing takes the instance's type, finds the payload serializer for it
 * and lets that write the content. Reading turns the description back into a type, makes a new
 * instance when the present value is null or of another type, and merges the payload into it. In a
 * tree node the description goes into typeName and the payload into the same node.
 */
#include "hotupdate/serializer/ObjectSerializers.h"

#include <array>
#include <utility>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "hotupdate/serializer/ScriptCollections.h"
#include "hotupdate/serializer/TypeFlags.h"
#include "platform/runtime/Base64.h"
#include "platform/runtime/Errors.h"

namespace qorm {
namespace {

using Runtime::TypeCode;

// These codes are part of the stored data, so changing one would make existing descriptors mean
// another type. Codes 4 to 99 and those above 110 have no type, and GetCurrentType raises on them.
constexpr std::uint8_t kNamed = 0;
constexpr std::uint8_t kArray = 1;
constexpr std::uint8_t kList = 2;
constexpr std::uint8_t kDictionary = 3;
constexpr std::uint8_t kFirstBaseCode = 100;

// The base types by code, from 100: the stored codes depend on this order.
const std::array<IL::TypeInfo, 11>& BaseTypes() {
    // Built at the first call and then shared, which is why callers can hold a reference to it.
    static const std::array<IL::TypeInfo, 11> types = {
        IL::TypeInfo(Runtime::NativeType::Object()),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::Char)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::Byte)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::SByte)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::Int16)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::UInt16)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::Int32)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::UInt32)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::Int64)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::UInt64)),
        IL::TypeInfo(Runtime::NativeType::Primitive(TypeCode::String))};
    return types;
}

// The code is the position in the table plus 100: Int32 stands at index 6 and gets 106. Types
// outside the table give no code and are described by structure or name.
std::optional<std::uint8_t> BaseCodeOf(const IL::TypeInfo& type) {
    const auto& types = BaseTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == type) {
            return static_cast<std::uint8_t>(kFirstBaseCode + i);
        }
    }
    return std::nullopt;
}

// Refused names are logged; the registry logs the ones it does not know.
bool Storable(const IL::TypeInfo& type, const std::string& name) {
    if (!type) {
        return false;
    }
    if (!BinarySerializable::IsStorable(type)) {
        L::LogErrorFormat("type:{0} is not serializable!", name);
        return false;
    }
    return true;
}

}  // namespace

// Base types are tried first, then the collection shapes, and whatever is left is stored by full
// name. Element types are described by the same method, so a dictionary from string to an array of
// int32 becomes the codes 3, 110, 1, 106.
ObjectSerialize::TypeDesc ObjectSerialize::TypeDesc::Get(const IL::TypeInfo& asked) {
    const IL::TypeInfo type = IL::Help::GetRealType(asked);
    TypeDesc desc;
    if (const std::optional<std::uint8_t> code = BaseCodeOf(type)) {
        desc.flag = *code;
    } else if (type.IsArray()) {
        desc.flag = kArray;
        desc.element1 = std::make_unique<TypeDesc>(Get(type.ElementType()));
    } else if (IL::Help::isListType(type)) {
        desc.flag = kList;
        desc.element1 = std::make_unique<TypeDesc>(Get(type.GenericArguments().front()));
    } else if (IL::Help::isDictionaryType(type)) {
        IL::TypeInfo key;
        IL::TypeInfo value;
        IL::Help::GetDictionaryKVType(type, key, value);
        desc.flag = kDictionary;
        desc.element1 = std::make_unique<TypeDesc>(Get(key));
        desc.element2 = std::make_unique<TypeDesc>(Get(value));
    } else {
        desc.flag = kNamed;
        desc.name = type.FullName();
    }
    return desc;
}

// Codes are written parent first and without lengths, because the flag alone tells how many
// descriptors follow: one for an array or list, two for a dictionary, none for a name or base
// type. Reader must take them in the same order.
void ObjectSerialize::TypeDesc::Write(IStream& ms) const {
    ms.WriteByte(flag);
    switch (flag) {
        case kNamed:
            ms.WriteString(name.value_or(std::string()));
            break;
        case kArray:
        case kList:
            element1->Write(ms);
            break;
        case kDictionary:
            element1->Write(ms);
            element2->Write(ms);
            break;
        default:
            break;
    }
}

void ObjectSerialize::TypeDesc::Reader(IStream& ms) {
    Reader(ms, 1);
}

// The outermost descriptor is level 1. Without the limit, a run of bytes holding 1 or 2 would open
// one more level of recursion per byte.
void ObjectSerialize::TypeDesc::Reader(IStream& ms, int depth) {
    if (depth > MaxDepth) {
        throw Runtime::FormatException("A type descriptor nests more than 32 levels.");
    }
    flag = ms.ReadByte();
    switch (flag) {
        case kNamed:
            name = ms.ReadString();
            break;
        case kArray:
        case kList:
            element1 = std::make_unique<TypeDesc>();
            element1->Reader(ms, depth + 1);
            break;
        case kDictionary:
            element1 = std::make_unique<TypeDesc>();
            element2 = std::make_unique<TypeDesc>();
            element1->Reader(ms, depth + 1);
            element2->Reader(ms, depth + 1);
            break;
        // A base code has nothing after it. An unknown code is accepted here too and is refused
        // only when GetCurrentType resolves it.
        default:
            break;
    }
}

// Builds the type from the innermost descriptor outwards. An element, key or value type that comes
// back null makes the whole type null, whereas an unknown code raises.
IL::TypeInfo ObjectSerialize::TypeDesc::GetCurrentType() const {
    switch (flag) {
        case kNamed:
            return IL::Help::GetTypeByFullName(name.value_or(std::string()));
        case kArray:
        case kList: {
            const IL::TypeInfo element = element1->GetCurrentType();
            if (!element) {
                return {};
            }
            return flag == kArray ? ScriptCollections::ArrayOf(element) : ScriptCollections::ListOf(element);
        }
        case kDictionary: {
            const IL::TypeInfo key = element1->GetCurrentType();
            const IL::TypeInfo value = element2->GetCurrentType();
            if (!key || !value) {
                return {};
            }
            return ScriptCollections::DictionaryOf(key, value);
        }
        default:
            break;
    }
    if (flag < kFirstBaseCode || flag >= kFirstBaseCode + BaseTypes().size()) {
        throw Runtime::KeyNotFoundException("The given key was not present in the dictionary.");
    }
    // The check above keeps the index within the table: code 100 gives index 0 and code 110 the
    // last one, 10.
    return BaseTypes()[flag - kFirstBaseCode];
}

// Encodes the bytes that Write produces, so that a tree node can carry the descriptor as text.
std::string ObjectSerialize::TypeDesc::ToBase64() const {
    DefaultStream stream(512);
    Write(stream);
    return Runtime::ToBase64(stream.GetBytes());
}

ObjectSerialize::TypeDesc ObjectSerialize::TypeDesc::CreateByBase64(const std::string& text) {
    std::vector<std::uint8_t> bytes = Runtime::FromBase64(text);
    // Taken before the vector is moved into the stream, after which its size can no longer be
    // relied on.
    const auto count = static_cast<std::int32_t>(bytes.size());
    DefaultStream stream(std::move(bytes));
    stream.SetWritePos(count);
    TypeDesc desc;
    desc.Reader(stream);
    return desc;
}

std::uint8_t ObjectSerialize::typeFlag() const {
    return TypeFlags::objectType;
}

const ITypeSerialize& ObjectSerialize::PayloadOf(const IL::TypeInfo& type) const {
    const ITypeSerialize* serializer = BinarySerializable::GetByType(type);
    if (!serializer) {
        throw Runtime::NotSupportedException("No serializer for " + type.FullName() + ".");
    }
    // It would describe the value again and again.
    if (serializer == this) {
        throw Runtime::NotSupportedException("A value of the root object type itself is not stored.");
    }
    return *serializer;
}

void ObjectSerialize::WriteTo(const Runtime::Value& value, IStream& ms) const {
    if (value.IsNull()) {
        ms.WriteByte(0);
        return;
    }
    const IL::TypeInfo type = IL::Help::GetInstanceType(value);
    // Looked up before the first byte is written, so a type without a serializer raises and leaves
    // the stream as it was.
    const ITypeSerialize& payload = PayloadOf(type);
    ms.WriteByte(1);
    TypeDesc::Get(type).Write(ms);
    payload.WriteTo(value, ms);
}

// Serves streams and tree nodes alike, as the type of the source selects the payload's overload. A
// type that is refused leaves the value unchanged and the payload unread.
template <class Source>
void ObjectSerialize::Merge(Runtime::Value& value, const TypeDesc& desc, Source& source) const {
    const IL::TypeInfo type = desc.GetCurrentType();
    if (!Storable(type, type.FullName())) {
        return;
    }
    const ITypeSerialize& payload = PayloadOf(type);
    // By name: the runtime may hand out another handle for the same constructed type.
    if (value.IsNull() || IL::Help::GetInstanceType(value).FullName() != type.FullName()) {
        value = IL::Help::Create(type);
    }
    payload.MergeFrom(value, source);
}

// The first byte is the null marker: 0 sets the value to null and ends there, and other values are
// followed by the descriptor and the payload.
void ObjectSerialize::MergeFrom(Runtime::Value& value, IStream& ms) const {
    if (ms.ReadByte() == 0) {
        value = nullptr;
        return;
    }
    TypeDesc desc;
    desc.Reader(ms);
    Merge(value, desc, ms);
}

// Types are compared before contents, so an int32 5 and an int64 5 are not equal. Two separate
// bare objects are.
bool ObjectSerialize::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    const IL::TypeInfo type = IL::Help::GetInstanceType(x);
    if (!(type == IL::Help::GetInstanceType(y))) {
        return false;
    }
    // Two bare objects have nothing that could differ.
    return BinarySerializable::GetByType(type) == this || BinarySerializable::IsEquip(x, y);
}

void ObjectSerialize::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    if (value.IsNull()) {
        ab.valueType = 0;
        return;
    }
    const IL::TypeInfo type = IL::Help::GetInstanceType(value);
    const ITypeSerialize& payload = PayloadOf(type);
    // The marker has the role of the leading byte in the stream form. The payload then fills in
    // the rest of the same node.
    ab.valueType = 1;
    ab.typeName = TypeDesc::Get(type).ToBase64();
    payload.WriteTo(value, ab);
}

void ObjectSerialize::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    if (ab.valueType == 0) {
        value = nullptr;
        return;
    }
    Merge(value, TypeDesc::CreateByBase64(ab.typeName.value_or(std::string())), ab);
}

SmartSerializer::SmartSerializer(IL::TypeInfo baseType, std::unique_ptr<AnyTypeSerialize> baseTypeSerialize)
    : m_baseType(std::move(baseType)), m_baseTypeSerialize(std::move(baseTypeSerialize)) {}

std::uint8_t SmartSerializer::typeFlag() const {
    return TypeFlags::smartType;
}

// A value of exactly the base type goes to the owned serializer without asking the registry, so
// that one must not be null. Other types, derived ones included, need a registered serializer or
// raise.
const ITypeSerialize& SmartSerializer::PayloadOf(const IL::TypeInfo& type) const {
    if (type == m_baseType) {
        return *m_baseTypeSerialize;
    }
    const ITypeSerialize* serializer = BinarySerializable::GetByType(type);
    if (!serializer) {
        throw Runtime::NotSupportedException("No serializer for " + type.FullName() + ".");
    }
    return *serializer;
}

void SmartSerializer::WriteTo(const Runtime::Value& value, IStream& ms) const {
    if (value.IsNull()) {
        // The empty name stands for null, and no payload follows it.
        ms.WriteString("");
        return;
    }
    const IL::TypeInfo type = IL::Help::GetInstanceType(value);
    ms.WriteString(type.FullName());
    PayloadOf(type).WriteTo(value, ms);
}

template <class Source>
void SmartSerializer::Merge(Runtime::Value& value, const std::string& typeName, Source& source) const {
    // The name of a null ends the merge here with the present value kept, unlike in
    // ObjectSerialize, where a stored null replaces it.
    if (typeName.empty()) {
        return;
    }
    IL::TypeInfo type = IL::Help::GetInstanceType(value);
    // An instance whose type name matches is kept and filled in place. The null test comes first,
    // so a null value's type is not asked for its name.
    if (value.IsNull() || type.FullName() != typeName) {
        type = IL::Help::GetTypeByFullName(typeName);
        if (!Storable(type, typeName)) {
            return;
        }
        // The type has passed Storable by now, so a refused name never leads to a new instance and
        // the old value stays.
        value = IL::Help::Create(type);
    }
    PayloadOf(type).MergeFrom(value, source);
}

void SmartSerializer::MergeFrom(Runtime::Value& value, IStream& ms) const {
    Merge(value, ms.ReadString(), ms);
}

bool SmartSerializer::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    const IL::TypeInfo type = IL::Help::GetInstanceType(x);
    if (!(type == IL::Help::GetInstanceType(y))) {
        return false;
    }
    // Follows the same split as PayloadOf: the base type is compared by the owned serializer,
    // other types through the registry.
    return type == m_baseType ? m_baseTypeSerialize->IsEquals(x, y) : BinarySerializable::IsEquip(x, y);
}

void SmartSerializer::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    if (value.IsNull()) {
        ab.typeName = std::string();
        return;
    }
    const IL::TypeInfo type = IL::Help::GetInstanceType(value);
    ab.typeName = type.FullName();
    PayloadOf(type).WriteTo(value, ab);
}

void SmartSerializer::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    // A node without a type name is read like one holding a null.
    Merge(value, ab.typeName.value_or(std::string()), ab);
}

}  // namespace qorm
