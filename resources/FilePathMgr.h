#pragma once

#include <cstdint>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "foundation/StaticSingleton.h"
#include "hotupdate/hook/HookSlot.h"
#include "hotupdate/reflection/TypeInfo.h"
#include "platform/engine/Object.h"

namespace Utils {

enum class TextEncoding { UTF8, Unicode };

// The writable data directory, the little-endian primitives of every binary file the client owns,
// and the hash that composite dictionary keys are built with.
//
// Writes return false for a null stream. Reads never detect the end of the stream: ReadInt, ReadShort,
// ReadBool and ReadLong fold the end-of-stream byte -1 into their result, the byte-array and string
// reads return what was there. Stored files rely on these values, so they stay.
class FilePathMgr : public StaticSingleton<FilePathMgr> {
public:
    FilePathMgr();

    // The engine's persistent data directory, without a trailing "/"; fetched on first read. Safe
    // from any thread.
    std::string WritePath();

    bool WriteInt(std::ostream* stream, std::int32_t value) const;
    bool WriteShort(std::ostream* stream, std::int16_t value) const;
    bool WriteLong(std::ostream* stream, std::int64_t value) const;
    bool WriteBool(std::ostream* stream, bool value) const;
    bool WriteSingle(std::ostream* stream, float value) const;
    bool WriteDouble(std::ostream* stream, double value) const;
    bool WriteBytes(std::ostream* stream, std::span<const std::uint8_t> bytes) const;
    bool WriteString(std::ostream* stream, std::string_view value) const;

    std::int32_t ReadInt(std::istream* stream) const;
    std::int16_t ReadShort(std::istream* stream) const;
    std::int64_t ReadLong(std::istream* stream) const;
    bool ReadBool(std::istream* stream) const;
    float ReadSingle(std::istream* stream) const;
    double ReadDouble(std::istream* stream) const;
    // Null for a length of 0 or less.
    std::optional<std::vector<std::uint8_t>> ReadBytes(std::istream* stream) const;
    std::string ReadString(std::istream* stream) const;
    // No length prefix: up to cnt bytes.
    std::string ReadString(std::istream* stream, std::int32_t cnt,
                           TextEncoding encoding = TextEncoding::UTF8) const;

    // One value of a declared type: integers, floats, strings, a byte, a bool, a three-component
    // vector (as three doubles) and enumerations (as int32); any other type raises "not support
    // convert: {0}" with its name. A null value writes the type's zero. False for a null stream or
    // type. Reads give int32, int64 and int16 for the unsigned types too, and null for no type.
    bool WriteObject(std::ostream* stream, const Runtime::Value& value, const qorm::IL::TypeInfo& type) const;
    Runtime::Value ReadObject(std::istream* stream, const qorm::IL::TypeInfo& type) const;
    // The given value, by the property's declared type; false for a null stream or property.
    bool WriteProperty(std::ostream* stream, const qorm::IL::PropertyInfo* property,
                       const Runtime::Value& value) const;
    // Reads a value of the property's declared type into the parent's property; false for a null
    // stream, property or parent.
    bool ReadProperty(std::istream* stream, const qorm::IL::PropertyInfo* property,
                      const Runtime::Value& parent) const;

    static std::int32_t InitHashValue() {
        if (hotfix_InitHashValue) {
            return hotfix_InitHashValue.Invoke<std::int32_t>();
        }
        return _cHash;
    }
    static void HashCode(std::int32_t& hash, std::uint8_t value);
    static void HashCode(std::int32_t& hash, bool value);
    static void HashCode(std::int32_t& hash, char16_t value);
    static void HashCode(std::int32_t& hash, std::int16_t value);
    static void HashCode(std::int32_t& hash, std::uint16_t value);
    static void HashCode(std::int32_t& hash, std::int32_t value);
    static void HashCode(std::int32_t& hash, std::uint32_t value);
    // Object forms: the value's own hash code through the int32 form.
    static void HashCode(std::int32_t& hash, std::string_view value);
    static void HashCode(std::int32_t& hash, std::type_index value);
    // Nothing for a null or destroyed object; else its instance id.
    static void HashCode(std::int32_t& hash, const Engine::Object* value);

private:
    TAVRIX_HOOKABLE(FilePathMgr, "Utils.FilePathMgr");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX_GET(WritePath);
    TAVRIX_HOTFIX(InitHashValue);
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 0, void(std::int32_t&, const Engine::Object*));
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 1, void(std::int32_t&, bool));
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 2, void(std::int32_t&, std::uint8_t));
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 3, void(std::int32_t&, char16_t));
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 4, void(std::int32_t&, std::int16_t));
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 5, void(std::int32_t&, std::int32_t));
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 6, void(std::int32_t&, std::string_view));
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 7, void(std::int32_t&, std::uint16_t));
    TAVRIX_HOTFIX_OVERLOAD(HashCode, 8, void(std::int32_t&, std::uint32_t));

    std::string ReadShared(std::istream& stream, std::int32_t count, TextEncoding encoding) const;

    static constexpr std::int32_t m_TempCount = 1024;
    static constexpr std::int32_t _cHash = 5381;
    // Scratch for string reads, shared with the manifest's worker thread; it only grows.
    static inline std::vector<char> m_TempStrBuf = std::vector<char>(m_TempCount);
    static inline std::mutex m_Lock;

    std::mutex m_WritePathLock;
    std::string m_WritePath;
};

}  // namespace Utils
