#include "platform/script/CustomAttributeBlob.h"

#include <cstdint>
#include <cstring>

#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace Script {

namespace {

class Reader {
public:
    explicit Reader(std::span<const std::byte> blob) : m_blob(blob) {}

    template <class T>
    T Read() {
        T value;
        std::memcpy(&value, Take(sizeof(T)).data(), sizeof(T));
        return value;
    }

    // A serialized string: 0xFF for null, else a compressed length and UTF-8 bytes.
    Runtime::Value ReadString() {
        if (Peek() == 0xFF) {
            Take(1);
            return {};
        }
        const std::uint32_t length = ReadCompressed();
        const auto bytes = Take(length);
        return Runtime::DecodeUtf8(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

private:
    std::uint8_t Peek() const {
        if (m_pos >= m_blob.size()) {
            Malformed();
        }
        return std::to_integer<std::uint8_t>(m_blob[m_pos]);
    }

    std::uint32_t ReadCompressed() {
        const std::uint8_t first = Read<std::uint8_t>();
        if ((first & 0x80) == 0) {
            return first;
        }
        if ((first & 0xC0) == 0x80) {
            return (std::uint32_t(first & 0x3F) << 8) | Read<std::uint8_t>();
        }
        if ((first & 0xE0) == 0xC0) {
            std::uint32_t value = first & 0x1F;
            for (int i = 0; i < 3; ++i) {
                value = (value << 8) | Read<std::uint8_t>();
            }
            return value;
        }
        Malformed();
    }

    std::span<const std::byte> Take(std::size_t count) {
        if (count > m_blob.size() - m_pos) {
            Malformed();
        }
        const auto bytes = m_blob.subspan(m_pos, count);
        m_pos += count;
        return bytes;
    }

    [[noreturn]] static void Malformed() {
        throw Runtime::FormatException("The custom attribute blob is malformed.");
    }

    std::span<const std::byte> m_blob;
    std::size_t m_pos = 0;
};

using Param = CustomAttributeBlob::Param;

// The element type codes a boxed (System.Object) argument is tagged with.
Param TaggedParam(std::uint8_t tag) {
    switch (tag) {
        case 0x02:
            return Param::Boolean;
        case 0x03:
            return Param::Char;
        case 0x04:
            return Param::SByte;
        case 0x05:
            return Param::Byte;
        case 0x06:
            return Param::Int16;
        case 0x07:
            return Param::UInt16;
        case 0x08:
            return Param::Int32;
        case 0x09:
            return Param::UInt32;
        case 0x0A:
            return Param::Int64;
        case 0x0B:
            return Param::UInt64;
        case 0x0C:
            return Param::Single;
        case 0x0D:
            return Param::Double;
        case 0x0E:
            return Param::String;
        case 0x50:
            return Param::Type;
        default:
            return Param::Unsupported;
    }
}

CustomAttributeBlob::Argument ReadArgument(Reader& reader, Param param, bool boxed) {
    switch (param) {
        case Param::Boolean:
            return {reader.Read<std::uint8_t>() != 0};
        case Param::Char:
            return {static_cast<char16_t>(reader.Read<std::uint16_t>())};
        case Param::SByte:
            return {reader.Read<std::int8_t>()};
        case Param::Byte:
            return {reader.Read<std::uint8_t>()};
        case Param::Int16:
            return {reader.Read<std::int16_t>()};
        case Param::UInt16:
            return {reader.Read<std::uint16_t>()};
        case Param::Int32:
            return {reader.Read<std::int32_t>()};
        case Param::UInt32:
            return {reader.Read<std::uint32_t>()};
        case Param::Int64:
            return {reader.Read<std::int64_t>()};
        case Param::UInt64:
            return {reader.Read<std::uint64_t>()};
        case Param::Single:
            return {reader.Read<float>()};
        case Param::Double:
            return {reader.Read<double>()};
        case Param::String:
            return {reader.ReadString()};
        case Param::Type:
            return {reader.ReadString(), true};
        case Param::Object:
            if (!boxed) {
                return ReadArgument(reader, TaggedParam(reader.Read<std::uint8_t>()), true);
            }
            break;
        case Param::Unsupported:
            break;
    }
    throw Runtime::NotSupportedException("Custom attribute arguments of this kind are not read.");
}

}  // namespace

std::vector<CustomAttributeBlob::Argument> CustomAttributeBlob::Read(std::span<const std::byte> blob,
                                                                     std::span<const Param> params) {
    Reader reader(blob);
    if (reader.Read<std::uint16_t>() != 0x0001) {
        throw Runtime::FormatException("The custom attribute blob is malformed.");
    }
    std::vector<Argument> arguments;
    arguments.reserve(params.size());
    for (const Param param : params) {
        arguments.push_back(ReadArgument(reader, param, false));
    }
    return arguments;
}

}  // namespace Script
