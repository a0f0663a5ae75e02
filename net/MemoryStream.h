#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/ObjectPool.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"

namespace GameNet {

// The protocol's little-endian byte buffer with a read and a write position. Reads take only
// written bytes: a read past `wpos` raises IndexOutOfRangeException and moves nothing. Writes of
// fixed width past the capacity raise the same way; texts and blobs that do not fit are refused
// with a logged error.
class MemoryStream : public ObjectPool<MemoryStream>, public std::enable_shared_from_this<MemoryStream> {
public:
    static constexpr std::int32_t BUFFER_MAX = 5840;

    std::int32_t rpos = 0;
    std::int32_t wpos = 0;

    MemoryStream();

    std::int8_t readInt8();
    std::uint8_t readUint8();
    std::int16_t readInt16();
    std::uint16_t readUint16();
    std::int32_t readInt32();
    std::uint32_t readUint32();
    std::int64_t readInt64();
    std::uint64_t readUint64();
    float readFloat();
    double readDouble();
    // ASCII up to the next zero byte; a byte above 127 reads as "?".
    std::string readString();
    std::vector<std::uint8_t> readBlob();
    std::vector<std::uint8_t> readPython();
    std::string readUnicode();
    std::vector<std::uint8_t> readEntityref();
    Engine::Vector2 readVector2();
    Engine::Vector3 readVector3();
    Engine::Vector4 readVector4();
    // x and z from 24 bits, first byte most significant.
    Engine::Vector2 readPackXZ();
    float readPackY();
    void readSkip(std::uint32_t v);

    void writeInt8(std::int8_t v);
    void writeUint8(std::uint8_t v);
    void writeInt16(std::int16_t v);
    void writeUint16(std::uint16_t v);
    void writeInt32(std::int32_t v);
    void writeUint32(std::uint32_t v);
    void writeInt64(std::int64_t v);
    void writeUint64(std::uint64_t v);
    void writeFloat(float v);
    void writeDouble(double v);
    // Each character outside ASCII is written as "?"; refused unless characters + 1 bytes are free.
    // A text holding a zero byte raises (CheckString) and writes nothing.
    void writeString(const std::string& v);
    void writeBlob(const std::vector<std::uint8_t>& v);
    void writeEntityref(const std::vector<std::uint8_t>& v);
    void writeVector2(Engine::Vector2 v);
    void writeVector3(Engine::Vector3 v);
    void writeVector4(Engine::Vector4 v);
    // Grows the buffer (at least doubling it) when the free space is short.
    void append(const std::vector<std::uint8_t>& datas, std::uint32_t offset, std::uint32_t size);
    void append(const std::uint8_t* datas, std::uint32_t size);

    // The buffer itself.
    std::vector<std::uint8_t>& data() { return datas_; }
    const std::vector<std::uint8_t>& data() const { return datas_; }
    void setData(std::vector<std::uint8_t> datas);
    std::vector<std::uint8_t> setBuffer(std::vector<std::uint8_t> buffer);
    void swap(MemoryStream& other);
    std::uint32_t space() const;
    std::uint32_t length() const;
    bool readEOF() const;
    void done();
    std::vector<std::uint8_t> getbuffer() const;
    std::string toString() const;
    void clear();

    // Clears this stream and hands it back to the stream pool; it must be held by a shared pointer.
    void reclaimObject();
    using ObjectPool<MemoryStream>::reclaimObject;

    // The number of bytes the ASCII form of a text takes, without its zero byte.
    static std::uint32_t AsciiLength(const std::string& text);
    // Raises IndexOutOfRangeException for a text holding a zero byte: the reader would end the text
    // there and read the rest as the next fields.
    static void CheckString(const std::string& text);

private:
    // Bounds of a read of n bytes at rpos: within the written bytes.
    void Need(std::uint32_t n) const;
    // Bounds of a write of n bytes at wpos: within the buffer.
    void Room(std::uint32_t n) const;
    template <class T>
    T ReadLE();
    template <class T>
    void WriteLE(T v);

    std::vector<std::uint8_t> datas_;

    TAVRIX_HOOKABLE(MemoryStream, "GameNet.MemoryStream");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(readInt8);
    TAVRIX_HOTFIX(readUint8);
    TAVRIX_HOTFIX(readInt16);
    TAVRIX_HOTFIX(readUint16);
    TAVRIX_HOTFIX(readInt32);
    TAVRIX_HOTFIX(readUint32);
    TAVRIX_HOTFIX(readInt64);
    TAVRIX_HOTFIX(readUint64);
    TAVRIX_HOTFIX(readFloat);
    TAVRIX_HOTFIX(readDouble);
    TAVRIX_HOTFIX(readString);
    TAVRIX_HOTFIX(readBlob);
    TAVRIX_HOTFIX(readPython);
    TAVRIX_HOTFIX(readUnicode);
    TAVRIX_HOTFIX(readEntityref);
    TAVRIX_HOTFIX(readVector2);
    TAVRIX_HOTFIX(readVector3);
    TAVRIX_HOTFIX(readVector4);
    TAVRIX_HOTFIX(readPackXZ);
    TAVRIX_HOTFIX(readPackY);
    TAVRIX_HOTFIX(readSkip);
    TAVRIX_HOTFIX(writeInt8);
    TAVRIX_HOTFIX(writeUint8);
    TAVRIX_HOTFIX(writeInt16);
    TAVRIX_HOTFIX(writeUint16);
    TAVRIX_HOTFIX(writeInt32);
    TAVRIX_HOTFIX(writeUint32);
    TAVRIX_HOTFIX(writeInt64);
    TAVRIX_HOTFIX(writeUint64);
    TAVRIX_HOTFIX(writeFloat);
    TAVRIX_HOTFIX(writeDouble);
    TAVRIX_HOTFIX(writeString);
    TAVRIX_HOTFIX(writeBlob);
    TAVRIX_HOTFIX(writeEntityref);
    TAVRIX_HOTFIX(writeVector2);
    TAVRIX_HOTFIX(writeVector3);
    TAVRIX_HOTFIX(writeVector4);
    TAVRIX_HOTFIX(space);
    TAVRIX_HOTFIX(length);
    TAVRIX_HOTFIX(readEOF);
    TAVRIX_HOTFIX(done);
    TAVRIX_HOTFIX(getbuffer);
    TAVRIX_HOTFIX(toString);
    TAVRIX_HOTFIX(clear);
    TAVRIX_HOTFIX(swap);
};

}  // namespace GameNet
