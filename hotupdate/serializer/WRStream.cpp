/*
 * Encodes and decodes values in one growable byte vector that has separate write and read
 * positions. Integers go out either as base-128 varints, through WriteRawVarint64, or at fixed
 * width with the low byte first, through the two little-endian templates; a string is a varint
 * byte count followed by its text. Writing asks ensureCapacity for room and then advances
 * mWritePos, while reading checks the unread bytes through Readable and then advances mReadPos. No
 * type tags are stored, so a reader must make the matching calls in the order in which the writer
 * made its own.
 */
#include "hotupdate/serializer/WRStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "hotupdate/hook/L.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace qorm {
namespace {

// RequireReadable raises this for a short read of whatever kind, fixed-width values and varints
// included.
constexpr const char* kTruncated =
    "CodedInputStream encountered an embedded string or message which claimed to have negative size.";
constexpr const char* kMalformed = "CodedInputStream encountered a malformed varint.";
constexpr const char* kOutsideBuffer = "Index was outside the bounds of the array.";

// Up to five groups make the 32-bit value (the fifth gives its low four bits); a value written from a
// negative int32 carries five more bytes, which are skipped.
template <class First, class Rest>
std::uint32_t DecodeVarint32(First first, Rest rest, const char* malformed) {
    // Groups arrive lowest first: AC 02 gives 0x2C, then 2 << 7 is added, which makes 44 + 256 =
    // 300. `first` may skip the bounds check if the caller has made sure of five bytes; `rest`
    // reads past those five and so must check each byte itself.
    std::uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t byte = first();
        result |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            return result;
        }
    }
    // The int32 -1 arrives as nine FF bytes and 01: five FF fill the result, four more are skipped
    // here and 01 ends the value. Returning after the fifth byte would leave the others to be read
    // as the next value. A tenth byte with its top bit still set is malformed.
    for (int i = 0; i < 5; ++i) {
        if (rest() < 0x80) {
            return result;
        }
    }
    throw Runtime::Exception(malformed);
}

}  // namespace

// The buffer is built with size 0 for a negative argument, so that the body can raise the overflow
// error instead of the vector failing on a huge unsigned size.
WRStream::WRStream(std::int32_t size) : mBuffer(static_cast<std::size_t>(size < 0 ? 0 : size)) {
    if (size < 0) {
        throw Runtime::OverflowException("Arithmetic operation resulted in an overflow.");
    }
}

WRStream::WRStream(std::vector<std::uint8_t> bytes) : mBuffer(std::move(bytes)) {}

// Both positions return to 0, so a write made before SetWritePos overwrites the adopted bytes from
// the front.
void WRStream::Reset(std::vector<std::uint8_t> bytes) {
    mBuffer = std::move(bytes);
    mReadPos = 0;
    mWritePos = 0;
}

void WRStream::Copy(std::span<const std::uint8_t> src, std::int32_t srcOffset, std::span<std::uint8_t> dst,
                    std::int32_t dstOffset, std::int32_t count) {
    if (srcOffset < 0 || dstOffset < 0 || count < 0) {
        throw Runtime::ArgumentOutOfRangeException("Non-negative number required.");
    }
    // Both operands are non-negative 32-bit values, so their sum fits in an unsigned 32-bit range
    // and cannot wrap past the check.
    if (std::size_t(srcOffset) + std::size_t(count) > src.size() ||
        std::size_t(dstOffset) + std::size_t(count) > dst.size()) {
        throw Runtime::ArgumentException(
            "Offset and length were out of bounds for the array or count is greater than the number of "
            "elements from index to the end of the source collection.");
    }
    // The two ranges may be parts of one array.
    std::memmove(dst.data() + dstOffset, src.data() + srcOffset, std::size_t(count));
}

void WRStream::Reverse(std::span<std::uint8_t> bytes) {
    std::reverse(bytes.begin(), bytes.end());
}

// Makes room for `count` bytes at the write position without moving it. With capacity 16 and write
// position 14, a request for 4 grows to 32, the larger of 20 and 32; a request for 40 grows to 56.
// Growth may move the storage, so pointers into mBuffer have to be taken after this call.
void WRStream::ensureCapacity(std::int64_t count) {
    if (mWritePos < 0) {
        throw Runtime::IndexOutOfRangeException(kOutsideBuffer);
    }
    const std::int64_t capacity = size();
    if (capacity - mWritePos >= count) {
        return;
    }
    std::int64_t grown = capacity + count > 2 * capacity ? capacity + count : 2 * capacity;
    // The rule grows by the count, not from the write position: a write position set beyond the end
    // still has to fit.
    grown = std::max<std::int64_t>(grown, mWritePos + count);
    // The size check sits inside the try so that an oversized request is logged with its numbers
    // just as a failed allocation is.
    try {
        if (grown > std::numeric_limits<std::int32_t>::max()) {
            throw Runtime::OverflowException("Arithmetic operation resulted in an overflow.");
        }
        mBuffer.resize(static_cast<std::size_t>(grown));
    } catch (...) {
        L::LogErrorFormat("size:{0} newSize:{1}", capacity, grown);
        throw;
    }
}

// The result is negative when the read position lies beyond the write position or the buffer's
// end, and RequireReadable then refuses even a count of 0.
std::int64_t WRStream::Readable() const {
    if (mReadPos < 0) {
        return 0;
    }
    return std::min<std::int64_t>(mWritePos, size()) - mReadPos;
}

void WRStream::RequireReadable(std::int64_t count) const {
    if (count > Readable()) {
        throw Runtime::IndexOutOfRangeException(kTruncated);
    }
}

std::uint8_t WRStream::ReadRawByte() {
    RequireReadable(1);
    return mBuffer[static_cast<std::size_t>(mReadPos++)];
}

// Emits seven bits at a time, lowest first, with the top bit set on each byte but the last: 300
// becomes AC 02. Zero still takes one byte, and a value with bit 63 set takes ten.
void WRStream::WriteRawVarint64(std::uint64_t value) {
    while (true) {
        ensureCapacity(1);
        if (value < 0x80) {
            mBuffer[static_cast<std::size_t>(mWritePos++)] = static_cast<std::uint8_t>(value);
            return;
        }
        mBuffer[static_cast<std::size_t>(mWritePos++)] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
        value >>= 7;
    }
}

template <class T>
void WRStream::WriteLittleEndian(T value) {
    using U = std::make_unsigned_t<T>;
    // Room for the whole width is secured first, so a failed growth leaves no half-written value.
    // 0x12345678 is stored as 78 56 34 12.
    ensureCapacity(sizeof(T));
    auto bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        mBuffer[static_cast<std::size_t>(mWritePos) + i] = static_cast<std::uint8_t>(bits & 0xFF);
        bits = static_cast<U>(bits >> 8);
    }
    mWritePos += static_cast<std::int32_t>(sizeof(T));
}

template <class T>
T WRStream::ReadLittleEndian() {
    using U = std::make_unsigned_t<T>;
    // The check covers the full width before the position moves. Bytes are then taken from the
    // highest address down, so 78 56 34 12 builds up 0x12, 0x1234 and so on to 0x12345678.
    RequireReadable(sizeof(T));
    U bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
        bits = static_cast<U>((bits << 8) | mBuffer[static_cast<std::size_t>(mReadPos) + i]);
    }
    mReadPos += static_cast<std::int32_t>(sizeof(T));
    return static_cast<T>(bits);
}

// Widening an unsigned value adds zero bits only, so this form takes at most five bytes.
void WRStream::WriteVarUInt32(std::uint32_t value) {
    WriteRawVarint64(value);
}

void WRStream::WriteVarInt32(std::int32_t value) {
    // Sign extension keeps the wire form of protocol buffers: a negative value takes ten bytes.
    WriteRawVarint64(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

// There is no zigzag step here either, so each negative value takes ten bytes.
void WRStream::WriteVarInt64(std::int64_t value) {
    WriteRawVarint64(static_cast<std::uint64_t>(value));
}

void WRStream::WriteVarUInt64(std::uint64_t value) {
    WriteRawVarint64(value);
}

std::uint32_t WRStream::ReadVarUInt32() {
    const auto checked = [this] { return ReadRawByte(); };
    // Five unread bytes cover the whole first loop of DecodeVarint32, which can then index the
    // buffer directly. With fewer, a short value such as a final single byte is still legal, so
    // each byte is checked on its own.
    if (Readable() >= 5) {
        return DecodeVarint32([this] { return mBuffer[static_cast<std::size_t>(mReadPos++)]; }, checked,
                              kMalformed);
    }
    return DecodeVarint32(checked, checked, "MalformedVarint");
}

std::int32_t WRStream::ReadVarInt32() {
    return static_cast<std::int32_t>(ReadVarUInt32());
}

std::uint64_t WRStream::ReadVarUInt64() {
    std::uint64_t result = 0;
    // Ten groups are read at most. The tenth is shifted by 63, so just its lowest bit reaches the
    // result.
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t byte = ReadRawByte();
        result |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) {
            return result;
        }
    }
    throw Runtime::Exception(kMalformed);
}

std::int64_t WRStream::ReadVarInt64() {
    return static_cast<std::int64_t>(ReadVarUInt64());
}

// Takes four bytes for any value and must be read back with ReadInt32, since the varint form of
// the same number has another layout.
void WRStream::WriteInt32(std::int32_t value) {
    WriteLittleEndian(value);
}
std::int32_t WRStream::ReadInt32() {
    return ReadLittleEndian<std::int32_t>();
}
void WRStream::WriteUInt32(std::uint32_t value) {
    WriteLittleEndian(value);
}
std::uint32_t WRStream::ReadUInt32() {
    return ReadLittleEndian<std::uint32_t>();
}
void WRStream::WriteSByte(std::int8_t value) {
    WriteLittleEndian(value);
}
std::int8_t WRStream::ReadSByte() {
    return ReadLittleEndian<std::int8_t>();
}
void WRStream::WriteByte(std::uint8_t value) {
    WriteLittleEndian(value);
}
std::uint8_t WRStream::ReadByte() {
    return ReadLittleEndian<std::uint8_t>();
}
// Writes one UTF-16 unit in two bytes; a character outside the Basic Multilingual Plane takes two
// calls.
void WRStream::WriteChar(char16_t value) {
    WriteLittleEndian(static_cast<std::uint16_t>(value));
}
char16_t WRStream::ReadChar() {
    return static_cast<char16_t>(ReadLittleEndian<std::uint16_t>());
}
void WRStream::WriteLong(std::int64_t value) {
    WriteLittleEndian(value);
}
std::int64_t WRStream::ReadLong() {
    return ReadLittleEndian<std::int64_t>();
}
void WRStream::WriteULong(std::uint64_t value) {
    WriteLittleEndian(value);
}
std::uint64_t WRStream::ReadULong() {
    return ReadLittleEndian<std::uint64_t>();
}
void WRStream::WriteShort(std::int16_t value) {
    WriteLittleEndian(value);
}
std::int16_t WRStream::ReadShort() {
    return ReadLittleEndian<std::int16_t>();
}
void WRStream::WriteUShort(std::uint16_t value) {
    WriteLittleEndian(value);
}
std::uint16_t WRStream::ReadUShort() {
    return ReadLittleEndian<std::uint16_t>();
}

// The IEEE-754 pattern goes out little-endian whatever the host's byte order.
void WRStream::WriteFloat(float value) {
    WriteLittleEndian(std::bit_cast<std::uint32_t>(value));
}
float WRStream::ReadFloat() {
    return std::bit_cast<float>(ReadLittleEndian<std::uint32_t>());
}
void WRStream::WriteDouble(double value) {
    WriteLong(std::bit_cast<std::int64_t>(value));
}
double WRStream::ReadDouble() {
    return std::bit_cast<double>(ReadLong());
}

void WRStream::WriteString(std::string_view value) {
    // Text is UTF-8 already: the byte count is the length.
    const auto count = static_cast<std::int32_t>(value.size());
    // "abc" becomes 03 61 62 63, and empty text is the single byte 00. The view must not point
    // into this stream's own buffer, which may move when it grows.
    WriteVarInt32(count);
    ensureCapacity(count);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (count > 0) {
        std::memcpy(mBuffer.data() + mWritePos, value.data(), value.size());
    }
    mWritePos += count;
}

std::string WRStream::ReadString() {
    const std::int32_t count = ReadVarInt32();
    if (count == 0) {
        return {};
    }
    // A prefix with bit 31 set turns negative in ReadVarInt32 and is refused before it can become
    // a huge size_t.
    if (count < 0) {
        throw Runtime::ArgumentOutOfRangeException("Non-negative number required.\nParameter name: count");
    }
    // The prefix has been consumed by now: when the text is cut short, the read position stays
    // just behind the prefix, not in front of it.
    RequireReadable(count);
    const std::string_view bytes(reinterpret_cast<const char*>(mBuffer.data() + mReadPos),
                                 static_cast<std::size_t>(count));
    std::string text = Runtime::DecodeUtf8(bytes);
    mReadPos += count;
    return text;
}

void WRStream::WriteFieldName(std::string_view name) {
    WriteString(name);
}

std::string WRStream::ReadFieldName() {
    return ReadString();
}

// Returns a copy of the unread bytes and leaves the read position alone, so repeated calls give
// the same result.
std::vector<std::uint8_t> WRStream::GetBytes() const {
    const std::int64_t count = Readable();
    if (count <= 0) {
        return {};
    }
    const auto begin = mBuffer.begin() + mReadPos;
    return {begin, begin + count};
}

// Shifts the `count` bytes that start at the write position up by `offset`, opening a gap in front
// of them; mWritePos itself does not change. At write position 10, offset 1 and count 3 move bytes
// 10..12 to 11..13. The ranges may overlap, hence memmove.
void WRStream::MoveWritePos(std::int32_t offset, std::int32_t count) {
    try {
        if (offset < 0 || count < 0) {
            throw Runtime::ArgumentOutOfRangeException("Non-negative number required.\nParameter name: " +
                                                       std::string(offset < 0 ? "offset" : "count"));
        }
        ensureCapacity(static_cast<std::int64_t>(offset) + count);
        std::memmove(mBuffer.data() + mWritePos + offset, mBuffer.data() + mWritePos,
                     static_cast<std::size_t>(count));
    } catch (const std::exception& error) {
        L::LogErrorFormat("buffer:{0} writePos:{1}, (WritePos + offset):{2}, count:{3}", size(), mWritePos,
                          static_cast<std::int64_t>(mWritePos) + offset, count);
        L::LogException(error);
        // A payload that was not shifted must not get a length written over it.
        throw;
    }
}

// Writes no length in front, so the reader has to know the size it passes to ReadRawBytes. The
// arguments are checked before the buffer grows, and `value` must not view this stream's own
// buffer.
void WRStream::WriteRawBytes(std::span<const std::uint8_t> value, std::int32_t offset, std::int32_t length) {
    if (offset < 0 || length < 0 ||
        static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > value.size()) {
        throw Runtime::ArgumentException(
            "Offset and length were out of bounds for the array or count is greater than the number of "
            "elements "
            "from index to the end of the source collection.");
    }
    ensureCapacity(length);
    if (length > 0) {
        std::memcpy(mBuffer.data() + mWritePos, value.data() + offset, static_cast<std::size_t>(length));
    }
    mWritePos += length;
}

std::vector<std::uint8_t> WRStream::ReadRawBytes(std::int32_t size) {
    if (size < 0) {
        throw Runtime::Exception("InvalidProtocolBufferException.NegativeSize");
    }
    RequireReadable(size);
    const auto begin = mBuffer.begin() + mReadPos;
    std::vector<std::uint8_t> bytes(begin, begin + size);
    mReadPos += size;
    return bytes;
}

// Agrees with WriteVarInt32 for non-negative lengths only: for -1 this gives 5, while that method
// writes ten bytes.
std::int32_t WRStream::ComputeRawVarInt32Size(std::int32_t length) {
    return ComputeRawVarint32Size(static_cast<std::uint32_t>(length));
}

// Each byte carries seven bits, so 127 needs one byte, 128 needs two and 16384 needs three. The
// limits must stay in step with WriteRawVarint64 if the result is used to reserve room for a
// prefix.
std::int32_t WRStream::ComputeRawVarint32Size(std::uint32_t value) {
    if (value < (1u << 7)) {
        return 1;
    }
    if (value < (1u << 14)) {
        return 2;
    }
    if (value < (1u << 21)) {
        return 3;
    }
    if (value < (1u << 28)) {
        return 4;
    }
    return 5;
}

}  // namespace qorm
