/*
 * Writes and reads primitive values, strings and reflected properties as little-endian binary,
 * supplies the writable data folder and folds values into a running hash. WriteObject and
 * ReadObject choose the encoding from the declared type, so both sides must use the same types in
 * the same order. Writers return false for a null stream and readers give a default, while a
 * failed transfer shows in the stream's own state. String reads share one scratch buffer under a
 * lock. A HashCode overload adds to the hash it is given, so call order matters.
 */
#include "resources/FilePathMgr.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "hotupdate/reflection/Help.h"
#include "platform/engine/Application.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace Utils {

namespace {

// Returns 0 to 255, or -1 at the end of the stream, where get also sets the fail bit.
int ReadByte(std::istream& stream) {
    const auto b = stream.get();
    return b == std::istream::traits_type::eof() ? -1 : static_cast<int>(b);
}

// Emits the lowest byte first whatever the machine's own order: 0x01020304 in 4 bytes goes out as
// 04 03 02 01.
void PutLittleEndian(std::ostream& stream, std::uint64_t bits, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        stream.put(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
}

// Missing bytes at the end of the stream read as 0.
std::uint64_t GetLittleEndian(std::istream& stream, int byteCount) {
    std::uint64_t bits = 0;
    for (int i = 0; i < byteCount; ++i) {
        const int b = ReadByte(stream);
        if (b < 0) {
            break;
        }
        bits |= static_cast<std::uint64_t>(b) << (8 * i);
    }
    return bits;
}

// Bytes between the read position and the end, or -1 when the stream cannot tell.
std::int64_t BytesLeft(std::istream& stream) {
    const auto here = stream.tellg();
    if (here < 0) {
        return -1;
    }
    stream.seekg(0, std::ios::end);
    const auto end = stream.tellg();
    stream.seekg(here);
    // A stream that fails to seek is cleared and put back, so that the caller can still read it
    // forwards in chunks.
    if (end < 0 || !stream) {
        stream.clear();
        stream.seekg(here);
        return -1;
    }
    return static_cast<std::int64_t>(end - here);
}

// Reads up to count bytes without trusting count for the allocation: a corrupt length must not
// reserve memory the stream does not have.
std::vector<char> ReadUpTo(std::istream& stream, std::int32_t count) {
    // count must not be negative, as it ends up as a size. With a known remainder one read is
    // enough, and the result is cut to what arrived.
    std::vector<char> bytes;
    const std::int64_t left = BytesLeft(stream);
    if (left >= 0) {
        bytes.resize(static_cast<std::size_t>(std::min<std::int64_t>(count, left)));
        stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(stream.gcount()));
        return bytes;
    }
    constexpr std::int32_t kChunk = 64 * 1024;
    // With no known size the buffer grows by what is really there: a count of 100000 asks for
    // 65536 bytes, then 34464. A short read fails the stream and ends the loop.
    while (static_cast<std::int32_t>(bytes.size()) < count && stream) {
        const std::size_t had = bytes.size();
        bytes.resize(had +
                     static_cast<std::size_t>(std::min(kChunk, count - static_cast<std::int32_t>(had))));
        stream.read(bytes.data() + had, static_cast<std::streamsize>(bytes.size() - had));
        bytes.resize(had + static_cast<std::size_t>(stream.gcount()));
    }
    return bytes;
}

// Anything but UTF8 is taken as UTF-16 with the low byte first. A leftover odd byte becomes one
// replacement character, so 41 00 42 gives "A" followed by that character.
std::string Decode(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) {
        return Runtime::DecodeUtf8(bytes);
    }
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                              static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    }
    std::string text = Runtime::Utf16ToUtf8(units);
    if (bytes.size() % 2 != 0) {
        Runtime::AppendUtf8(text, Runtime::ReplacementCharacter);
    }
    return text;
}

// One hash step, hash * 33 + b: a hash of 1 with byte 2 gives 35. The product is taken unsigned
// because signed overflow is undefined, while unsigned wraps.
void Fold(std::int32_t& hash, std::uint8_t b) {
    hash = static_cast<std::int32_t>(static_cast<std::uint32_t>(hash) * 33u + b);
}

}  // namespace

FilePathMgr::FilePathMgr() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

std::string FilePathMgr::WritePath() {
    if (hotfix_get_WritePath) {
        return hotfix_get_WritePath.Invoke<std::string>(this);
    }
    std::lock_guard lock(m_WritePathLock);
    // Empty means not resolved yet. With no current application the empty path is returned and a
    // later call tries again; once found, the path is kept. The lock also covers the copy that is
    // returned.
    if (m_WritePath.empty()) {
        if (const Engine::Application* application = Engine::Application::Current()) {
            m_WritePath = application->PersistentDataPath().generic_string();
        }
    }
    return m_WritePath;
}

bool FilePathMgr::WriteInt(std::ostream* stream, std::int32_t value) const {
    if (!stream) {
        return false;
    }
    PutLittleEndian(*stream, static_cast<std::uint32_t>(value), 4);
    return true;
}

bool FilePathMgr::WriteShort(std::ostream* stream, std::int16_t value) const {
    if (!stream) {
        return false;
    }
    PutLittleEndian(*stream, static_cast<std::uint16_t>(value), 2);
    return true;
}

bool FilePathMgr::WriteLong(std::ostream* stream, std::int64_t value) const {
    if (!stream) {
        return false;
    }
    // Low half first, which matches ReadLong and equals one 8-byte little-endian number:
    // 0x0000000100000002 goes out as 02 00 00 00 01 00 00 00.
    const auto bits = static_cast<std::uint64_t>(value);
    WriteInt(stream, static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
    WriteInt(stream, static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
    return true;
}

bool FilePathMgr::WriteBool(std::ostream* stream, bool value) const {
    if (!stream) {
        return false;
    }
    stream->put(value ? 1 : 0);
    return true;
}

bool FilePathMgr::WriteSingle(std::ostream* stream, float value) const {
    if (!stream) {
        return false;
    }
    PutLittleEndian(*stream, std::bit_cast<std::uint32_t>(value), 4);
    return true;
}

bool FilePathMgr::WriteDouble(std::ostream* stream, double value) const {
    if (!stream) {
        return false;
    }
    PutLittleEndian(*stream, std::bit_cast<std::uint64_t>(value), 8);
    return true;
}

// A 32-bit byte count followed by the bytes. An empty span is just the count 0, which ReadBytes
// returns as nullopt, so a reader cannot tell empty from absent.
bool FilePathMgr::WriteBytes(std::ostream* stream, std::span<const std::uint8_t> bytes) const {
    if (bytes.empty()) {
        return WriteInt(stream, 0);
    }
    const bool ok = WriteInt(stream, static_cast<std::int32_t>(bytes.size()));
    if (ok) {
        stream->write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
    }
    return ok;
}

bool FilePathMgr::WriteString(std::ostream* stream, std::string_view value) const {
    if (value.empty()) {
        return WriteInt(stream, 0);
    }
    return WriteBytes(stream, std::span(reinterpret_cast<const std::uint8_t*>(value.data()), value.size()));
}

namespace {

// The table's kinds of declared type.
enum class ObjectKind { Int, Long, Short, Single, Double, String, Byte, Bool, Vector3, Enum };

// Picks the encoding for a declared type. Enums are caught before the type codes are looked at, so
// they are stored as 32-bit numbers whatever their underlying width. Signed and unsigned types of
// one width share a kind because they take the same number of bytes. Structs other than Vector3
// and unlisted codes throw.
ObjectKind KindOf(const qorm::IL::TypeInfo& declared) {
    const qorm::IL::TypeInfo type = qorm::IL::Help::GetRealType(declared);
    if (type.IsEnum()) {
        return ObjectKind::Enum;
    }
    if (type == qorm::IL::TypeInfo(Runtime::TypeOf<Engine::Vector3>())) {
        return ObjectKind::Vector3;
    }
    if (const Runtime::NativeType* native = type.Native();
        native && native->Kind() != Runtime::TypeKind::Struct) {
        switch (native->Code()) {
            case Runtime::TypeCode::Int32:
            case Runtime::TypeCode::UInt32:
                return ObjectKind::Int;
            case Runtime::TypeCode::Int64:
            case Runtime::TypeCode::UInt64:
                return ObjectKind::Long;
            case Runtime::TypeCode::Int16:
            case Runtime::TypeCode::UInt16:
                return ObjectKind::Short;
            case Runtime::TypeCode::Single:
                return ObjectKind::Single;
            case Runtime::TypeCode::Double:
                return ObjectKind::Double;
            case Runtime::TypeCode::String:
                return ObjectKind::String;
            case Runtime::TypeCode::Byte:
                return ObjectKind::Byte;
            case Runtime::TypeCode::Boolean:
                return ObjectKind::Bool;
            default:
                break;
        }
    }
    throw Runtime::Exception("not support convert: " + type.Name());
}

// A null value is the type's zero.
template <class T>
T Or(const Runtime::Value& value, T zero) {
    return value.IsNull() ? zero : value.Cast<T>();
}

}  // namespace

bool FilePathMgr::WriteObject(std::ostream* stream, const Runtime::Value& value,
                              const qorm::IL::TypeInfo& type) const {
    if (!stream || !type) {
        return false;
    }
    // The real type is needed beside the kind, because Int, Long and Short each cover a signed and
    // an unsigned type, and the value must be cast to its own type before its bits are written.
    const qorm::IL::TypeInfo real = qorm::IL::Help::GetRealType(type);
    switch (KindOf(type)) {
        case ObjectKind::Int:
            return WriteInt(stream, real.Native()->Code() == Runtime::TypeCode::UInt32
                                        ? static_cast<std::int32_t>(Or<std::uint32_t>(value, 0))
                                        : Or<std::int32_t>(value, 0));
        case ObjectKind::Long:
            return WriteLong(stream, real.Native()->Code() == Runtime::TypeCode::UInt64
                                         ? static_cast<std::int64_t>(Or<std::uint64_t>(value, 0))
                                         : Or<std::int64_t>(value, 0));
        case ObjectKind::Short:
            return WriteShort(stream, real.Native()->Code() == Runtime::TypeCode::UInt16
                                          ? static_cast<std::int16_t>(Or<std::uint16_t>(value, 0))
                                          : Or<std::int16_t>(value, 0));
        case ObjectKind::Single:
            return WriteSingle(stream, Or(value, 0.0f));
        case ObjectKind::Double:
            return WriteDouble(stream, Or(value, 0.0));
        case ObjectKind::String:
            return WriteString(stream, value.Cast<std::string>());
        case ObjectKind::Byte:
            stream->put(static_cast<char>(Or<std::uint8_t>(value, 0)));
            return true;
        case ObjectKind::Bool:
            return WriteBool(stream, Or(value, false));
        case ObjectKind::Vector3: {
            // Three doubles, 24 bytes in the order x, y, z, though ReadObject narrows each to
            // float again. The first two results can be ignored, as they depend only on the stream
            // being non-null.
            const Engine::Vector3 vector = Or(value, Engine::Vector3::Zero());
            WriteDouble(stream, vector.x);
            WriteDouble(stream, vector.y);
            return WriteDouble(stream, vector.z);
        }
        case ObjectKind::Enum:
            return WriteInt(stream, value.IsNull() ? 0
                                    : value.Kind() == Runtime::ValueKind::Enum
                                        ? static_cast<std::int32_t>(value.EnumNumber())
                                        : value.Cast<std::int32_t>());
    }
    return false;
}

// Mirrors WriteObject. Integers wider than a byte come back in the signed type of their width, and
// an enum as its number: a UInt32 of 4294967295 is returned as the Int32 -1. A null type gives an
// empty value without reading.
Runtime::Value FilePathMgr::ReadObject(std::istream* stream, const qorm::IL::TypeInfo& type) const {
    if (!type) {
        return {};
    }
    switch (KindOf(type)) {
        case ObjectKind::Int:
        case ObjectKind::Enum:
            return ReadInt(stream);
        case ObjectKind::Long:
            return ReadLong(stream);
        case ObjectKind::Short:
            return ReadShort(stream);
        case ObjectKind::Single:
            return ReadSingle(stream);
        case ObjectKind::Double:
            return ReadDouble(stream);
        case ObjectKind::String:
            return ReadString(stream);
        case ObjectKind::Byte:
            // The end of the stream reads as the byte 255.
            return static_cast<std::uint8_t>(stream ? ReadByte(*stream) : -1);
        case ObjectKind::Bool:
            return ReadBool(stream);
        case ObjectKind::Vector3: {
            const auto x = static_cast<float>(ReadDouble(stream));
            const auto y = static_cast<float>(ReadDouble(stream));
            return Runtime::Value::Box(Engine::Vector3{x, y, static_cast<float>(ReadDouble(stream))});
        }
    }
    return {};
}

// The property's declared type decides the format, not what value holds, so ReadProperty on the
// same property consumes exactly what was written.
bool FilePathMgr::WriteProperty(std::ostream* stream, const qorm::IL::PropertyInfo* property,
                                const Runtime::Value& value) const {
    if (!stream || !property) {
        return false;
    }
    return WriteObject(stream, value, property->PropertyType());
}

bool FilePathMgr::ReadProperty(std::istream* stream, const qorm::IL::PropertyInfo* property,
                               const Runtime::Value& parent) const {
    if (!stream || !property || parent.IsNull()) {
        return false;
    }
    property->SetValue(parent, ReadObject(stream, property->PropertyType()));
    return true;
}

// A stream that ends within the number gives a negative result, since the top byte becomes FF: 05
// 00 and then the end gives 0xFFFF0005, or -65531. ReadBytes and ReadString therefore treat a cut
// length as no data.
std::int32_t FilePathMgr::ReadInt(std::istream* stream) const {
    if (!stream) {
        return 0;
    }
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        // An end-of-stream -1 sets every bit from its position up, as the stored files expect.
        bits |= static_cast<std::uint32_t>(ReadByte(*stream)) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

std::int16_t FilePathMgr::ReadShort(std::istream* stream) const {
    if (!stream) {
        return 0;
    }
    const auto low = static_cast<std::uint32_t>(ReadByte(*stream));
    const auto high = static_cast<std::uint32_t>(ReadByte(*stream));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

// Each half goes through uint32_t so that a low half with its top bit set does not spread ones
// over the high half: FF FF FF FF 00 00 00 00 is 4294967295, not -1.
std::int64_t FilePathMgr::ReadLong(std::istream* stream) const {
    const auto low = static_cast<std::uint32_t>(ReadInt(stream));
    const auto high = static_cast<std::uint32_t>(ReadInt(stream));
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(high) << 32 | low);
}

// Any non-zero byte is true, and so is the end of the stream, because -1 is not 0; a null stream
// is false.
bool FilePathMgr::ReadBool(std::istream* stream) const {
    return stream && ReadByte(*stream) != 0;
}

// Unlike in ReadInt, missing bytes count as 0 here. The bit pattern is copied, not converted: 00
// 00 80 3F is 0x3F800000, or 1.0f.
float FilePathMgr::ReadSingle(std::istream* stream) const {
    if (!stream) {
        return 0.0f;
    }
    return std::bit_cast<float>(static_cast<std::uint32_t>(GetLittleEndian(*stream, 4)));
}

double FilePathMgr::ReadDouble(std::istream* stream) const {
    if (!stream) {
        return 0.0;
    }
    return std::bit_cast<double>(GetLittleEndian(*stream, 8));
}

// ReadInt gives 0 for a null stream, so the early return also guards the dereference below. When
// the payload is shorter than its count, the bytes that were there are returned.
std::optional<std::vector<std::uint8_t>> FilePathMgr::ReadBytes(std::istream* stream) const {
    const std::int32_t count = ReadInt(stream);
    if (count <= 0) {
        return std::nullopt;
    }
    const std::vector<char> bytes = ReadUpTo(*stream, count);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::string FilePathMgr::ReadString(std::istream* stream) const {
    const std::int32_t count = ReadInt(stream);
    if (count < 1) {
        return {};
    }
    return ReadShared(*stream, count, TextEncoding::UTF8);
}

// For callers that have read the length themselves, as no prefix is consumed. cnt is in bytes, so
// 4 bytes of UTF-16 make two units.
std::string FilePathMgr::ReadString(std::istream* stream, std::int32_t cnt, TextEncoding encoding) const {
    if (!stream || cnt < 1) {
        return {};
    }
    return ReadShared(*stream, cnt, encoding);
}

// Reads through m_TempStrBuf to spare an allocation per string. m_Lock covers the buffer, not the
// stream, so two threads may read different streams at once but must not share one.
std::string FilePathMgr::ReadShared(std::istream& stream, std::int32_t count, TextEncoding encoding) const {
    const std::int64_t left = BytesLeft(stream);
    if (left < 0) {
        const std::vector<char> bytes = ReadUpTo(stream, count);
        return Decode(std::string_view(bytes.data(), bytes.size()), encoding);
    }
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, left));
    bool grow = false;
    {
        std::lock_guard lock(m_Lock);
        grow = n > m_TempStrBuf.size();
    }
    if (grow) {
        // Read outside the lock so a long read does not hold up the other reader.
        std::vector<char> grown(n);
        stream.read(grown.data(), static_cast<std::streamsize>(n));
        const auto got = static_cast<std::size_t>(stream.gcount());
        std::lock_guard lock(m_Lock);
        // Another thread may have enlarged the buffer since the first check, so the size is
        // compared again. Only a larger buffer is swapped in; otherwise the text is decoded from
        // the private one. The buffer thus does not shrink here, which keeps the first check valid
        // for the path below.
        if (grown.size() > m_TempStrBuf.size()) {
            m_TempStrBuf.swap(grown);
            return Decode(std::string_view(m_TempStrBuf.data(), got), encoding);
        }
        return Decode(std::string_view(grown.data(), got), encoding);
    }
    std::lock_guard lock(m_Lock);
    stream.read(m_TempStrBuf.data(), static_cast<std::streamsize>(n));
    // Only the bytes just read are decoded; the rest of the buffer may still hold older text.
    return Decode(std::string_view(m_TempStrBuf.data(), static_cast<std::size_t>(stream.gcount())), encoding);
}

void FilePathMgr::HashCode(std::int32_t& hash, std::uint8_t value) {
    if (hotfix_HashCode_2) {
        hotfix_HashCode_2.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    Fold(hash, value);
}

void FilePathMgr::HashCode(std::int32_t& hash, bool value) {
    if (hotfix_HashCode_1) {
        hotfix_HashCode_1.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    Fold(hash, value ? 1 : 0);
}

void FilePathMgr::HashCode(std::int32_t& hash, char16_t value) {
    if (hotfix_HashCode_3) {
        hotfix_HashCode_3.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    Fold(hash, static_cast<std::uint8_t>(value & 0xFF));
}

void FilePathMgr::HashCode(std::int32_t& hash, std::int16_t value) {
    if (hotfix_HashCode_4) {
        hotfix_HashCode_4.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    // The cast picks the unsigned overload, whose own hook therefore also applies.
    HashCode(hash, static_cast<std::uint16_t>(value));
}

void FilePathMgr::HashCode(std::int32_t& hash, std::uint16_t value) {
    if (hotfix_HashCode_7) {
        hotfix_HashCode_7.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    // Low byte first: from a hash of 0, 0x0102 gives 2 and then 2 * 33 + 1 = 67.
    Fold(hash, static_cast<std::uint8_t>(value & 0xFF));
    Fold(hash, static_cast<std::uint8_t>(value >> 8));
}

void FilePathMgr::HashCode(std::int32_t& hash, std::int32_t value) {
    if (hotfix_HashCode_5) {
        hotfix_HashCode_5.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    HashCode(hash, static_cast<std::uint32_t>(value));
}

void FilePathMgr::HashCode(std::int32_t& hash, std::uint32_t value) {
    if (hotfix_HashCode_8) {
        hotfix_HashCode_8.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    // Four steps whatever the value, so zero bytes count too: 1 from a hash of 0 gives 33 * 33 *
    // 33 = 35937.
    for (int i = 0; i < 4; ++i) {
        Fold(hash, static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    }
}

void FilePathMgr::HashCode(std::int32_t& hash, std::string_view value) {
    if (hotfix_HashCode_6) {
        hotfix_HashCode_6.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    // std::hash is only guaranteed to repeat within one run of the program, so a hash with a
    // string in it is not fit to be saved or compared across runs.
    HashCode(hash, static_cast<std::uint32_t>(std::hash<std::string_view>{}(value)));
}

void FilePathMgr::HashCode(std::int32_t& hash, std::type_index value) {
    HashCode(hash, static_cast<std::uint32_t>(value.hash_code()));
}

void FilePathMgr::HashCode(std::int32_t& hash, const Engine::Object* value) {
    if (hotfix_HashCode_0) {
        hotfix_HashCode_0.Invoke<void>(IL::Ref(hash), value);
        return;
    }
    // A null or destroyed object adds nothing, so the hash is as if the call had not been made.
    if (value && !value->IsDestroyed()) {
        HashCode(hash, value->GetInstanceID());
    }
}

}  // namespace Utils
