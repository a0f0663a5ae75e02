#include "hotupdate/serializer/BinarySerializable.h"

#include <cstdio>
#include <exception>
#include <iterator>
#include <limits>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/CollectionSerializers.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "hotupdate/serializer/EnumSerializers.h"
#include "hotupdate/serializer/ObjectSerializers.h"
#include "hotupdate/serializer/RecordSerializers.h"
#include "hotupdate/serializer/ReferenceSerializers.h"
#include "hotupdate/serializer/TypeFlags.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector2Int.h"
#include "platform/engine/Vector3Int.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Text.h"

namespace qorm {
namespace {

using Engine::Vector2Int;
using Engine::Vector3Int;
using Runtime::DateTime;

// The invariant culture's general number format.
std::string General(double value, int digits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.*G", digits, value);
    return text;
}

template <class T>
std::string Decimal(const T& value) {
    return std::to_string(value);
}

// At least `count` comma-separated parts; extra ones are ignored.
std::vector<std::int32_t> Components(const std::string& text, std::size_t count) {
    std::vector<std::int32_t> parts;
    std::size_t start = 0;
    while (parts.size() < count) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string::npos && start > text.size()) {
            break;
        }
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        parts.push_back(Runtime::ParseInt32(std::string_view(text).substr(start, end - start)));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (parts.size() < count) {
        throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return parts;
}

char16_t OneCodeUnit(const std::string& text) {
    const std::u16string units = Runtime::Utf8ToUtf16(text);
    if (units.size() != 1) {
        throw Runtime::FormatException("String must be exactly one character long.");
    }
    return units.front();
}

// UTF-8 has no form for half of a surrogate pair; the replacement character would change the value
// unseen.
std::string OneCodeUnitText(const char16_t& unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(unit));
        throw Runtime::ArgumentException(std::string("Unable to translate Unicode character \\u") + hex +
                                         " at index 0 to specified code page.");
    }
    return Runtime::Utf16ToUtf8(std::u16string(1, unit));
}

// Fifteen digits round the largest doubles above them; their text stands for them.
double ParseDoubleText(const std::string& text) {
    constexpr double largest = std::numeric_limits<double>::max();
    if (text == "1.79769313486232E+308") {
        return largest;
    }
    if (text == "-1.79769313486232E+308") {
        return -largest;
    }
    return Runtime::ParseDouble(text);
}

struct FieldKey {
    IL::TypeInfo declaringType;
    std::string name;

    bool operator==(const FieldKey&) const = default;
};

struct FieldKeyHash {
    std::size_t operator()(const FieldKey& key) const {
        return key.declaringType.Hash() ^ (std::hash<std::string>()(key.name) << 1);
    }
};

}  // namespace

struct BinarySerializable::State {
    std::unordered_map<std::string, std::shared_ptr<const ITypeSerialize>> AllTypes;
    std::shared_ptr<const EngineObjectSerialize> engineObjectSerialize;
    std::shared_ptr<const ObjectSerialize> objectSerialize;
    std::unordered_map<FieldKey, std::shared_ptr<const RefTypeSerialize>, FieldKeyHash> RefTypes;
    std::unordered_map<FieldKey, const ITypeSerialize*, FieldKeyHash> FieldInfoTypes;
    // The serializers made for one field, which no type name holds.
    std::vector<std::shared_ptr<const ITypeSerialize>> fieldOwned;
};

BinarySerializable::State& BinarySerializable::Registry() {
    static State state;
    static bool initialized = false;
    if (!initialized) {
        initialized = true;
        // The serializers hold types of the registry, so they go when it goes.
        IL::Help::OnReleaseAll(&BinarySerializable::Release);
        Init();
    }
    return state;
}

void BinarySerializable::Add(const std::string& name, std::shared_ptr<const ITypeSerialize> serializer) {
    if (!Registry().AllTypes.emplace(name, std::move(serializer)).second) {
        throw Runtime::ArgumentException("An item with the same key has already been added. Key: " + name);
    }
}

void BinarySerializable::Init() {
    State& state = Registry();
    state.engineObjectSerialize = std::make_shared<EngineObjectSerialize>();
    state.objectSerialize = std::make_shared<ObjectSerialize>();
    Reg<std::int32_t>(
        TypeFlags::intType, [](const std::int32_t& v, IStream& s) { s.WriteVarInt32(v); },
        [](IStream& s) { return s.ReadVarInt32(); }, Decimal<std::int32_t>,
        [](const std::string& t) { return Runtime::ParseInt32(t); });
    Reg<std::uint32_t>(
        TypeFlags::uintType, [](const std::uint32_t& v, IStream& s) { s.WriteVarUInt32(v); },
        [](IStream& s) { return s.ReadVarUInt32(); }, Decimal<std::uint32_t>,
        [](const std::string& t) { return Runtime::ParseUInt32(t); });
    Reg<std::int8_t>(
        TypeFlags::sbyteType, [](const std::int8_t& v, IStream& s) { s.WriteSByte(v); },
        [](IStream& s) { return s.ReadSByte(); }, [](const std::int8_t& v) { return std::to_string(v); },
        [](const std::string& t) { return Runtime::ParseSByte(t); });
    Reg<std::uint8_t>(
        TypeFlags::byteType, [](const std::uint8_t& v, IStream& s) { s.WriteByte(v); },
        [](IStream& s) { return s.ReadByte(); }, [](const std::uint8_t& v) { return std::to_string(v); },
        [](const std::string& t) { return Runtime::ParseByte(t); });
    Reg<char16_t>(
        TypeFlags::charType, [](const char16_t& v, IStream& s) { s.WriteChar(v); },
        [](IStream& s) { return s.ReadChar(); }, OneCodeUnitText, OneCodeUnit);
    Reg<std::int64_t>(
        TypeFlags::longType, [](const std::int64_t& v, IStream& s) { s.WriteVarInt64(v); },
        [](IStream& s) { return s.ReadVarInt64(); }, Decimal<std::int64_t>,
        [](const std::string& t) { return Runtime::ParseInt64(t); });
    Reg<std::uint64_t>(
        TypeFlags::ulongType, [](const std::uint64_t& v, IStream& s) { s.WriteVarUInt64(v); },
        [](IStream& s) { return s.ReadVarUInt64(); }, Decimal<std::uint64_t>,
        [](const std::string& t) { return Runtime::ParseUInt64(t); });
    Reg<std::int16_t>(
        TypeFlags::shortType, [](const std::int16_t& v, IStream& s) { s.WriteShort(v); },
        [](IStream& s) { return s.ReadShort(); }, [](const std::int16_t& v) { return std::to_string(v); },
        [](const std::string& t) { return Runtime::ParseInt16(t); });
    Reg<std::uint16_t>(
        TypeFlags::ushortType, [](const std::uint16_t& v, IStream& s) { s.WriteUShort(v); },
        [](IStream& s) { return s.ReadUShort(); }, [](const std::uint16_t& v) { return std::to_string(v); },
        [](const std::string& t) { return Runtime::ParseUInt16(t); });
    Reg<float>(
        TypeFlags::floatType, [](const float& v, IStream& s) { s.WriteFloat(v); },
        [](IStream& s) { return s.ReadFloat(); }, [](const float& v) { return General(v, 7); },
        [](const std::string& t) { return Runtime::ParseSingle(t); });
    Reg<double>(
        TypeFlags::doubleType, [](const double& v, IStream& s) { s.WriteDouble(v); },
        [](IStream& s) { return s.ReadDouble(); }, [](const double& v) { return General(v, 15); },
        ParseDoubleText);
    Reg<DateTime>(
        TypeFlags::DateTimeType, [](const DateTime& v, IStream& s) { s.WriteLong(v.ticks); },
        [](IStream& s) {
            const std::int64_t ticks = s.ReadLong();
            if (ticks < 0 || ticks > DateTime::MaxTicks) {
                throw Runtime::ArgumentOutOfRangeException(
                    "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.\nParameter "
                    "name: ticks");
            }
            return DateTime{ticks, Runtime::DateTimeKind::Unspecified};
        },
        [](const DateTime& v) { return v.ToString(); },
        [](const std::string& t) { return DateTime::Parse(t); });
    Reg<std::string>(
        TypeFlags::stringType, [](const std::string& v, IStream& s) { s.WriteString(v); },
        [](IStream& s) { return s.ReadString(); }, [](const std::string& v) { return v; },
        [](const std::string& t) { return t; });
    Reg<bool>(
        TypeFlags::boolType, [](const bool& v, IStream& s) { s.WriteByte(v ? 1 : 0); },
        [](IStream& s) { return s.ReadByte() != 0; },
        [](const bool& v) { return std::string(v ? "True" : "False"); },
        [](const std::string& t) { return Runtime::ParseBoolean(t); });
    Reg<Vector2Int>(
        TypeFlags::vector2Int,
        [](const Vector2Int& v, IStream& s) {
            s.WriteInt32(v.x);
            s.WriteInt32(v.y);
        },
        [](IStream& s) {
            const std::int32_t x = s.ReadInt32();
            return Vector2Int{x, s.ReadInt32()};
        },
        [](const Vector2Int& v) { return std::to_string(v.x) + "," + std::to_string(v.y); },
        [](const std::string& t) {
            const auto parts = Components(t, 2);
            return Vector2Int{parts[0], parts[1]};
        });
    Reg<Vector3Int>(
        TypeFlags::vector3Int,
        [](const Vector3Int& v, IStream& s) {
            s.WriteInt32(v.x);
            s.WriteInt32(v.y);
            s.WriteInt32(v.z);
        },
        [](IStream& s) {
            const std::int32_t x = s.ReadInt32();
            const std::int32_t y = s.ReadInt32();
            return Vector3Int{x, y, s.ReadInt32()};
        },
        [](const Vector3Int& v) {
            return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
        },
        [](const std::string& t) {
            const auto parts = Components(t, 3);
            return Vector3Int{parts[0], parts[1], parts[2]};
        });
}

void BinarySerializable::Release() {
    State& state = Registry();
    state.engineObjectSerialize.reset();
    state.FieldInfoTypes.clear();
    state.fieldOwned.clear();
    state.RefTypes.clear();
    state.AllTypes.clear();
    Init();
}

std::shared_ptr<const ITypeSerialize> BinarySerializable::Make(const IL::TypeInfo& type) {
    const State& state = Registry();
    // The strict bases only: the engine's object type itself is a record.
    if (IL::Help::isType(type, Runtime::TypeOf<Engine::Object>())) {
        return state.engineObjectSerialize;
    }
    if (type == IL::TypeInfo(Runtime::NativeType::Object())) {
        return state.objectSerialize;
    }
    if (type.IsEnum()) {
        // Only the enumeration's own attribute counts.
        const bool byName = type.HasAttribute("qorm.EnumString");
        if (type.Native()) {
            return byName ? std::shared_ptr<const ITypeSerialize>(
                                std::make_shared<EnumStringTypeSerialize>(type))
                          : std::make_shared<EnumTypeSerialize>(type);
        }
        return byName
                   ? std::shared_ptr<const ITypeSerialize>(std::make_shared<HotEnumStringTypeSerialize>(type))
                   : std::make_shared<HotEnumTypeSerialize>(type);
    }
    if (type.IsArray()) {
        return std::make_shared<ArrayAnyType>(type);
    }
    if (IL::Help::isListType(type)) {
        return std::make_shared<ListAnyType>(type);
    }
    if (IL::Help::isDictionaryType(type)) {
        return std::make_shared<DictionaryType>(type, nullptr);
    }
    if (type.HasAttribute("qorm.SmartAttribute")) {
        return std::make_shared<SmartSerializer>(
            type, std::make_unique<AnyTypeSerialize>(type, IL::Help::GetSerializeField(type)));
    }
    if (type.HasAttribute("qorm.ScriptAgent")) {
        return std::make_shared<ScriptAgentSerialize>(type);
    }
    return std::make_shared<AnyTypeSerialize>(type, IL::Help::GetSerializeField(type));
}

const ITypeSerialize* BinarySerializable::GetByType(const IL::TypeInfo& asked) {
    const IL::TypeInfo type = IL::Help::GetRealType(asked);
    if (!type) {
        return nullptr;
    }
    const std::string name = type.FullName();
    if (const auto found = Registry().AllTypes.find(name); found != Registry().AllTypes.end()) {
        return found->second.get();
    }
    // Made before it is filed: an element type may be filed meanwhile, never this name.
    std::shared_ptr<const ITypeSerialize> made = Make(type);
    return Registry().AllTypes.emplace(name, std::move(made)).first->second.get();
}

void BinarySerializable::GetElementType(const Script::Type& declared, std::int32_t& arrayCount,
                                        std::string& elementType) {
    Script::Type type = declared;
    while (true) {
        if (std::optional<Script::Type> element = type.IsArray() ? type.ElementType() : std::nullopt) {
            ++arrayCount;
            type = *element;
        } else if (type.FullName().starts_with("System.Collections.Generic.List`1")) {
            ++arrayCount;
            type = type.GenericArguments().front();
        } else {
            break;
        }
    }
    elementType = type.FullName();
}

const ITypeSerialize* BinarySerializable::MakeForField(const IL::FieldInfo& field) {
    State& state = Registry();
    const IL::TypeInfo type = IL::Help::GetRealType(field.FieldType());
    if (IL::Help::isType(type, Runtime::TypeOf<Engine::Object>())) {
        return state.engineObjectSerialize.get();
    }
    if (IL::Help::isDictionaryType(type)) {
        return state.fieldOwned.emplace_back(std::make_shared<DictionaryType>(type, &field)).get();
    }
    const bool isList = !type.IsArray() && IL::Help::isListType(type);
    if ((!type.IsArray() && !isList) || !type.Script()) {
        return GetByType(type);
    }
    std::int32_t arrayCount = 0;
    std::string elementName;
    GetElementType(*type.Script(), arrayCount, elementName);
    IL::TypeInfo element;
    if (IL::Help::TryGetTypeByFullName(elementName, element) && element.IsInterpreted()) {
        return state.fieldOwned.emplace_back(std::make_shared<HotArrayAnyType>(element, isList, arrayCount))
            .get();
    }
    return GetByType(type);
}

const ITypeSerialize* BinarySerializable::GetByType(const IL::FieldInfo& field) {
    const FieldKey key{field.DeclaringType(), field.Name()};
    if (const auto found = Registry().FieldInfoTypes.find(key); found != Registry().FieldInfoTypes.end()) {
        return found->second;
    }
    const ITypeSerialize* made = MakeForField(field);
    Registry().FieldInfoTypes.emplace(key, made);
    return made;
}

const ITypeSerialize* BinarySerializable::GetByFieldInfo(const IL::FieldInfo& field) {
    if (field.DeclaringType().IsInterpreted()) {
        return GetByType(field);
    }
    if (IL::Help::GetRealType(field.FieldType()).FullName() != "qorm.RefType") {
        return GetByType(field.FieldType());
    }
    State& state = Registry();
    const FieldKey key{field.DeclaringType(), field.Name()};
    if (const auto found = state.RefTypes.find(key); found != state.RefTypes.end()) {
        return found->second.get();
    }
    if (!field.HasAttribute("qorm.ILSerializable")) {
        return &AnyRefTypeSerialize::instance();
    }
    const std::string typeName = field.AttributeArgument("qorm.ILSerializable").ToString();
    auto made = std::make_shared<RefTypeSerialize>(IL::Help::GetTypeByFullName(typeName));
    return state.RefTypes.emplace(key, std::move(made)).first->second.get();
}

const ITypeSerialize* BinarySerializable::GetByInstance(const Runtime::Value& object) {
    return GetByType(IL::Help::GetInstanceType(object));
}

IL::TypeInfo BinarySerializable::GetType(const std::string& name) {
    if (name.ends_with("[]")) {
        const IL::TypeInfo element = IL::Help::GetType(name.substr(0, name.size() - 2));
        const Script::Type* script = element.Script();
        if (!script) {
            return IL::Help::GetType(name);
        }
        return script->ArrayType();
    }
    return IL::Help::GetType(name);
}

bool BinarySerializable::IsStorable(const IL::TypeInfo& asked) {
    const IL::TypeInfo type = IL::Help::GetRealType(asked);
    if (!type) {
        return false;
    }
    if (type.IsInterpreted() || IL::Help::IsSerializableType(type, nullptr)) {
        return true;
    }
    if (type.IsArray()) {
        return IsStorable(type.ElementType());
    }
    if (IL::Help::isListType(type)) {
        return IsStorable(type.GenericArguments().front());
    }
    if (IL::Help::isDictionaryType(type)) {
        IL::TypeInfo key;
        IL::TypeInfo value;
        IL::Help::GetDictionaryKVType(type, key, value);
        return IsStorable(key) && IsStorable(value);
    }
    return false;
}

const ITypeSerialize& BinarySerializable::Required(const IL::TypeInfo& type) {
    const ITypeSerialize* serializer = GetByType(type);
    if (!serializer) {
        throw Runtime::NotSupportedException("No serializer for " + type.FullName() + ".");
    }
    return *serializer;
}

std::unique_ptr<IStream> BinarySerializable::WriteTo(const Runtime::Value& object) {
    auto stream = std::make_unique<DefaultStream>(512);
    WriteTo(object, *stream);
    return stream;
}

IStream& BinarySerializable::WriteTo(const Runtime::Value& object, IStream& stream) {
    return WriteTo(IL::Help::GetInstanceType(object), object, stream);
}

IStream& BinarySerializable::WriteTo(const IL::TypeInfo& type, const Runtime::Value& object,
                                     IStream& stream) {
    Required(type).WriteTo(object, stream);
    return stream;
}

Runtime::Value BinarySerializable::MergeFrom(const IL::TypeInfo& type, Runtime::Value object,
                                             IStream* stream) {
    if (stream && stream->ReadSize() > 0) {
        try {
            Required(type).MergeFrom(object, *stream);
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
        }
    }
    return object;
}

void BinarySerializable::MergeFrom(Runtime::Value& object, IStream* stream) {
    if (!stream || stream->ReadSize() <= 0) {
        return;
    }
    if (const ITypeSerialize* serializer = GetByInstance(object)) {
        try {
            serializer->MergeFrom(object, *stream);
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
        }
    }
}

void BinarySerializable::MergeFrom(Runtime::Value& object, Nested::AnyBase& ab) {
    if (const ITypeSerialize* serializer = GetByInstance(object)) {
        try {
            serializer->MergeFrom(object, ab);
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
        }
    }
}

bool BinarySerializable::IsEquip(const Runtime::Value& x, const Runtime::Value& y) {
    // A value and a null differ: taking one null side as equal to anything would hide that change.
    if (x.IsNull() || y.IsNull()) {
        return x.IsNull() && y.IsNull();
    }
    const IL::TypeInfo type = IL::Help::GetInstanceType(x);
    if (!(type == IL::Help::GetInstanceType(y))) {
        return false;
    }
    return Required(type).IsEquals(x, y);
}

std::unique_ptr<IStream> BinarySerializable::CreateReaderStream(std::istream& reader) {
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(reader)),
                                    std::istreambuf_iterator<char>());
    const auto count = static_cast<std::int32_t>(bytes.size());
    auto stream = std::make_unique<DefaultStream>(std::move(bytes));
    stream->SetWritePos(count);
    return stream;
}

}  // namespace qorm
