#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ptr.h"

namespace qorm {

// The byte stream every binary form of the serializer goes through: one buffer with a read position
// and a write position that callers may set freely (length-prefixed blocks rely on it). A string that
// the managed side would pass as null is written like the empty one.
class IStream {
public:
    virtual ~IStream() = default;

    virtual std::int32_t WritePos() const = 0;
    virtual void SetWritePos(std::int32_t value) = 0;
    virtual std::int32_t ReadPos() const = 0;
    virtual void SetReadPos(std::int32_t value) = 0;
    virtual std::int32_t WriteRemain() const = 0;
    virtual std::int32_t ReadSize() const = 0;

    virtual void WriteFieldName(std::string_view name) = 0;
    virtual std::string ReadFieldName() = 0;
    virtual void WriteVarInt32(std::int32_t value) = 0;
    virtual std::int32_t ReadVarInt32() = 0;
    virtual void WriteVarUInt32(std::uint32_t value) = 0;
    virtual std::uint32_t ReadVarUInt32() = 0;
    virtual void WriteVarInt64(std::int64_t value) = 0;
    virtual std::int64_t ReadVarInt64() = 0;
    virtual void WriteVarUInt64(std::uint64_t value) = 0;
    virtual std::uint64_t ReadVarUInt64() = 0;
    virtual void WriteInt32(std::int32_t value) = 0;
    virtual std::int32_t ReadInt32() = 0;
    virtual void WriteUInt32(std::uint32_t value) = 0;
    virtual std::uint32_t ReadUInt32() = 0;
    virtual void WriteSByte(std::int8_t value) = 0;
    virtual std::int8_t ReadSByte() = 0;
    virtual void WriteByte(std::uint8_t value) = 0;
    virtual std::uint8_t ReadByte() = 0;
    virtual void WriteChar(char16_t value) = 0;
    virtual char16_t ReadChar() = 0;
    virtual void WriteLong(std::int64_t value) = 0;
    virtual std::int64_t ReadLong() = 0;
    virtual void WriteULong(std::uint64_t value) = 0;
    virtual std::uint64_t ReadULong() = 0;
    virtual void WriteShort(std::int16_t value) = 0;
    virtual std::int16_t ReadShort() = 0;
    virtual void WriteUShort(std::uint16_t value) = 0;
    virtual std::uint16_t ReadUShort() = 0;
    virtual void WriteFloat(float value) = 0;
    virtual float ReadFloat() = 0;
    virtual void WriteDouble(double value) = 0;
    virtual double ReadDouble() = 0;
    virtual void WriteString(std::string_view value) = 0;
    virtual std::string ReadString() = 0;
    virtual void WriteEngineObject(const Engine::Ptr<Engine::Object>& object) = 0;
    virtual Engine::Ptr<Engine::Object> ReadEngineObject() = 0;
    // The unread bytes, positions unchanged.
    virtual std::vector<std::uint8_t> GetBytes() const = 0;
    // Shifts the `count` bytes at the write position `offset` bytes on; the write position stays.
    virtual void MoveWritePos(std::int32_t offset, std::int32_t count) = 0;
};

}  // namespace qorm
