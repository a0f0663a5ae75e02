#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotupdate/serializer/IStream.h"

namespace qorm {

// Growable byte buffer behind both concrete streams: base-128 varints (signed 32-bit values without
// zigzag, so a negative one takes ten bytes), little-endian fixed-width values and UTF-8 strings after
// a varint byte count. Writes always find room; reads never pass the write position and raise
// IndexOutOfRangeException, leaving the read position where the failing step found it.
class WRStream : public IStream {
public:
    explicit WRStream(std::int32_t size);
    // Adopts the bytes with both positions at 0: nothing reads until the caller sets WritePos.
    explicit WRStream(std::vector<std::uint8_t> bytes);

    std::int32_t WritePos() const override { return mWritePos; }
    void SetWritePos(std::int32_t value) override { mWritePos = value; }
    std::int32_t ReadPos() const override { return mReadPos; }
    void SetReadPos(std::int32_t value) override { mReadPos = value; }
    std::int32_t WriteRemain() const override { return size() - mWritePos; }
    std::int32_t ReadSize() const override { return mWritePos - mReadPos; }
    std::int32_t size() const { return static_cast<std::int32_t>(mBuffer.size()); }
    // Adopts the bytes as the constructor does, dropping what the stream held.
    void Reset(std::vector<std::uint8_t> bytes);
    const std::vector<std::uint8_t>& Buffer() const { return mBuffer; }

    void WriteFieldName(std::string_view name) override;
    std::string ReadFieldName() override;
    void WriteVarInt32(std::int32_t value) override;
    std::int32_t ReadVarInt32() override;
    void WriteVarUInt32(std::uint32_t value) override;
    std::uint32_t ReadVarUInt32() override;
    void WriteVarInt64(std::int64_t value) override;
    std::int64_t ReadVarInt64() override;
    void WriteVarUInt64(std::uint64_t value) override;
    std::uint64_t ReadVarUInt64() override;
    void WriteInt32(std::int32_t value) override;
    std::int32_t ReadInt32() override;
    void WriteUInt32(std::uint32_t value) override;
    std::uint32_t ReadUInt32() override;
    void WriteSByte(std::int8_t value) override;
    std::int8_t ReadSByte() override;
    void WriteByte(std::uint8_t value) override;
    std::uint8_t ReadByte() override;
    void WriteChar(char16_t value) override;
    char16_t ReadChar() override;
    void WriteLong(std::int64_t value) override;
    std::int64_t ReadLong() override;
    void WriteULong(std::uint64_t value) override;
    std::uint64_t ReadULong() override;
    void WriteShort(std::int16_t value) override;
    std::int16_t ReadShort() override;
    void WriteUShort(std::uint16_t value) override;
    std::uint16_t ReadUShort() override;
    void WriteFloat(float value) override;
    float ReadFloat() override;
    void WriteDouble(double value) override;
    double ReadDouble() override;
    void WriteString(std::string_view value) override;
    std::string ReadString() override;
    std::vector<std::uint8_t> GetBytes() const override;
    void MoveWritePos(std::int32_t offset, std::int32_t count) override;

    void WriteRawBytes(std::span<const std::uint8_t> value, std::int32_t offset, std::int32_t length);
    std::vector<std::uint8_t> ReadRawBytes(std::int32_t size);

    // Bytes of the unsigned varint of the value; a negative length counts as unsigned (5).
    static std::int32_t ComputeRawVarInt32Size(std::int32_t length);
    static std::int32_t ComputeRawVarint32Size(std::uint32_t value);
    // Raises ArgumentOutOfRangeException for a negative offset or count and ArgumentException for a
    // range that leaves either array.
    static void Copy(std::span<const std::uint8_t> src, std::int32_t srcOffset, std::span<std::uint8_t> dst,
                     std::int32_t dstOffset, std::int32_t count);
    static void Reverse(std::span<std::uint8_t> bytes);

private:
    void ensureCapacity(std::int64_t count);
    // Unread bytes that lie inside the buffer, whatever the positions were set to.
    std::int64_t Readable() const;
    void RequireReadable(std::int64_t count) const;
    std::uint8_t ReadRawByte();
    void WriteRawVarint64(std::uint64_t value);
    template <class T>
    void WriteLittleEndian(T value);
    template <class T>
    T ReadLittleEndian();

    std::vector<std::uint8_t> mBuffer;
    std::int32_t mReadPos = 0;
    std::int32_t mWritePos = 0;
};

}  // namespace qorm
