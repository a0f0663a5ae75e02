/*
 * Reads and writes numbers, text, blobs and packed coordinates in one byte buffer with two
 * cursors: the bytes from rpos to wpos are written but unread, and those from wpos on are free.
 * Reads check the unread bytes and throw when they fall short. Numeric and vector writes throw
 * when room is lacking, while writeString and writeBlob log it and write nothing; append makes the
 * buffer larger instead. Streams are pooled, and reclaimObject clears one before handing it back.
 */
#include "net/MemoryStream.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

#include "net/Dbg.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace GameNet {

namespace {

[[noreturn]] void OutOfRange() {
    throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
}

// The float whose bits are those of 2.0 with `bits` ORed in, minus 2.0, and `sign` as its sign.
float Unpack(std::uint32_t bits, bool sign) {
    // The bits can reach into the exponent, so the result is not limited to a fraction: 0x00400000
    // makes 3.0 and gives 1.0, and 0x00800000 makes 4.0 and gives 2.0. Subtracting 2.0 lets
    // all-zero bits stand for exactly 0, and steps grow coarser as values grow.
    float value = std::bit_cast<float>(0x40000000u | bits) - 2.0f;
    if (sign) {
        value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) | 0x80000000u);
    }
    return value;
}

}  // namespace

MemoryStream::MemoryStream() : datas_(BUFFER_MAX) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void MemoryStream::Need(std::uint32_t n) const {
    // The sum is taken in 64 bits so that a huge n cannot wrap past the check. Both wpos and the
    // buffer's size bound it, because setData and setBuffer replace the bytes without moving the
    // cursors.
    const std::int64_t end = static_cast<std::int64_t>(rpos) + n;
    if (rpos < 0 || end > wpos || end > static_cast<std::int64_t>(datas_.size())) {
        OutOfRange();
    }
}

void MemoryStream::Room(std::uint32_t n) const {
    if (wpos < 0 || static_cast<std::int64_t>(wpos) + n > static_cast<std::int64_t>(datas_.size())) {
        OutOfRange();
    }
}

template <class T>
T MemoryStream::ReadLE() {
    Need(sizeof(T));
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // Byte i lands at bit 8 * i, so the bytes 34 12 read as 16 bits give 0x1234 on any host.
        v |= static_cast<std::make_unsigned_t<T>>(datas_[rpos + i]) << (8 * i);
    }
    rpos += sizeof(T);
    return static_cast<T>(v);
}

template <class T>
void MemoryStream::WriteLE(T v) {
    // Checked before the first byte, so a failed write leaves the buffer and cursor as they were.
    Room(sizeof(T));
    const auto u = static_cast<std::make_unsigned_t<T>>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        datas_[wpos + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
    wpos += sizeof(T);
}

std::int8_t MemoryStream::readInt8() {
    // An installed hook replaces the whole call, including the bounds check and the cursor's
    // movement. The other methods that open this way follow the same rule.
    if (hotfix_readInt8) {
        return hotfix_readInt8.Invoke<std::int8_t>(this);
    }
    return ReadLE<std::int8_t>();
}

std::uint8_t MemoryStream::readUint8() {
    if (hotfix_readUint8) {
        return hotfix_readUint8.Invoke<std::uint8_t>(this);
    }
    return ReadLE<std::uint8_t>();
}

std::int16_t MemoryStream::readInt16() {
    if (hotfix_readInt16) {
        return hotfix_readInt16.Invoke<std::int16_t>(this);
    }
    return ReadLE<std::int16_t>();
}

std::uint16_t MemoryStream::readUint16() {
    if (hotfix_readUint16) {
        return hotfix_readUint16.Invoke<std::uint16_t>(this);
    }
    return ReadLE<std::uint16_t>();
}

std::int32_t MemoryStream::readInt32() {
    if (hotfix_readInt32) {
        return hotfix_readInt32.Invoke<std::int32_t>(this);
    }
    return ReadLE<std::int32_t>();
}

std::uint32_t MemoryStream::readUint32() {
    if (hotfix_readUint32) {
        return hotfix_readUint32.Invoke<std::uint32_t>(this);
    }
    return ReadLE<std::uint32_t>();
}

std::int64_t MemoryStream::readInt64() {
    if (hotfix_readInt64) {
        return hotfix_readInt64.Invoke<std::int64_t>(this);
    }
    return ReadLE<std::int64_t>();
}

std::uint64_t MemoryStream::readUint64() {
    if (hotfix_readUint64) {
        return hotfix_readUint64.Invoke<std::uint64_t>(this);
    }
    return ReadLE<std::uint64_t>();
}

float MemoryStream::readFloat() {
    if (hotfix_readFloat) {
        return hotfix_readFloat.Invoke<float>(this);
    }
    // The bytes are the float's own bit pattern, so they are reinterpreted and not converted as a
    // number.
    return std::bit_cast<float>(ReadLE<std::uint32_t>());
}

double MemoryStream::readDouble() {
    if (hotfix_readDouble) {
        return hotfix_readDouble.Invoke<double>(this);
    }
    return std::bit_cast<double>(ReadLE<std::uint64_t>());
}

std::string MemoryStream::readString() {
    if (hotfix_readString) {
        return hotfix_readString.Invoke<std::string>(this);
    }
    const std::int64_t end = std::min<std::int64_t>(wpos, static_cast<std::int64_t>(datas_.size()));
    // Even an empty string holds its closing zero, so at least one unread byte is required.
    if (rpos < 0 || rpos >= end) {
        OutOfRange();
    }
    const auto first = datas_.begin() + rpos;
    const auto zero = std::find(first, datas_.begin() + end, std::uint8_t{0});
    // No zero among the written bytes means the string is cut off; the cursor has not moved yet.
    if (zero == datas_.begin() + end) {
        OutOfRange();
    }
    std::string text(first, zero);
    // Replacement is per byte here, so a two-byte UTF-8 letter would read as two question marks,
    // while writeString writes one for each code point.
    for (char& c : text) {
        if (static_cast<unsigned char>(c) > 127) {
            c = '?';
        }
    }
    // The closing zero is passed over as well: "abc" moves the cursor by 4.
    rpos += static_cast<std::int32_t>(text.size()) + 1;
    return text;
}

std::vector<std::uint8_t> MemoryStream::readBlob() {
    if (hotfix_readBlob) {
        return hotfix_readBlob.Invoke<std::vector<std::uint8_t>>(this);
    }
    Need(4);
    // Reading the length moves the cursor, so its start is kept. If the body is short, the cursor
    // goes back to the length and the blob is still whole for a later read.
    const std::int32_t start = rpos;
    const std::uint32_t n = ReadLE<std::uint32_t>();
    try {
        Need(n);
    } catch (...) {
        rpos = start;
        throw;
    }
    std::vector<std::uint8_t> blob(datas_.begin() + rpos, datas_.begin() + rpos + n);
    rpos += static_cast<std::int32_t>(n);
    return blob;
}

std::vector<std::uint8_t> MemoryStream::readPython() {
    if (hotfix_readPython) {
        return hotfix_readPython.Invoke<std::vector<std::uint8_t>>(this);
    }
    return readBlob();
}

std::string MemoryStream::readUnicode() {
    if (hotfix_readUnicode) {
        return hotfix_readUnicode.Invoke<std::string>(this);
    }
    const std::vector<std::uint8_t> blob = readBlob();
    // The length in front counts UTF-8 bytes, not characters.
    return Runtime::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
}

std::vector<std::uint8_t> MemoryStream::readEntityref() {
    if (hotfix_readEntityref) {
        return hotfix_readEntityref.Invoke<std::vector<std::uint8_t>>(this);
    }
    readSkip(16);
    return {};
}

Engine::Vector2 MemoryStream::readVector2() {
    if (hotfix_readVector2) {
        return hotfix_readVector2.Invoke<Engine::Vector2>(this);
    }
    // Checking the whole vector first keeps a short stream from failing with x already consumed.
    // The other vector reads, and the vector writes through Room, do the same.
    Need(8);
    const float x = readFloat();
    return {x, readFloat()};
}

Engine::Vector3 MemoryStream::readVector3() {
    if (hotfix_readVector3) {
        return hotfix_readVector3.Invoke<Engine::Vector3>(this);
    }
    Need(12);
    const float x = readFloat();
    const float y = readFloat();
    return {x, y, readFloat()};
}

Engine::Vector4 MemoryStream::readVector4() {
    if (hotfix_readVector4) {
        return hotfix_readVector4.Invoke<Engine::Vector4>(this);
    }
    Need(16);
    const float x = readFloat();
    const float y = readFloat();
    const float z = readFloat();
    return {x, y, z, readFloat()};
}

Engine::Vector2 MemoryStream::readPackXZ() {
    if (hotfix_readPackXZ) {
        return hotfix_readPackXZ.Invoke<Engine::Vector2>(this);
    }
    Need(3);
    // Unlike the other numbers, these three bytes come highest first. The upper 12 bits are x and
    // the lower 12 z, each a sign bit above 11 value bits. The bytes 10 00 80 give x bits of
    // 0x100, shifted to 0x00800000 for 2.0, and z bits of 0x080, shifted to 0x00400000 for 1.0.
    const std::uint32_t d = (static_cast<std::uint32_t>(datas_[rpos]) << 16) |
                            (static_cast<std::uint32_t>(datas_[rpos + 1]) << 8) | datas_[rpos + 2];
    rpos += 3;
    const float x = Unpack(((d >> 12) & 0x7FFu) << 15, (d & 0x800000u) != 0);
    const float z = Unpack((d & 0x7FFu) << 15, (d & 0x800u) != 0);
    return {x, z};
}

float MemoryStream::readPackY() {
    if (hotfix_readPackY) {
        return hotfix_readPackY.Invoke<float>(this);
    }
    const std::uint16_t v = ReadLE<std::uint16_t>();
    // One sign bit above 15 value bits, this time in a little-endian word: 0x0800 shifts to
    // 0x00800000 and gives 2.0, and 0x8800 gives -2.0.
    return Unpack((v & 0x7FFFu) << 12, (v & 0x8000u) != 0);
}

void MemoryStream::readSkip(std::uint32_t v) {
    if (hotfix_readSkip) {
        return hotfix_readSkip.Invoke<void>(this, v);
    }
    Need(v);
    // Need has already bounded v by wpos, so the cast cannot change its value.
    rpos += static_cast<std::int32_t>(v);
}

void MemoryStream::writeInt8(std::int8_t v) {
    if (hotfix_writeInt8) {
        return hotfix_writeInt8.Invoke<void>(this, v);
    }
    // The number of bytes written follows from the argument's type, so changing a parameter's type
    // here or in the other integer writers changes the stream's format.
    WriteLE(v);
}

void MemoryStream::writeUint8(std::uint8_t v) {
    if (hotfix_writeUint8) {
        return hotfix_writeUint8.Invoke<void>(this, v);
    }
    WriteLE(v);
}

void MemoryStream::writeInt16(std::int16_t v) {
    if (hotfix_writeInt16) {
        return hotfix_writeInt16.Invoke<void>(this, v);
    }
    WriteLE(v);
}

void MemoryStream::writeUint16(std::uint16_t v) {
    if (hotfix_writeUint16) {
        return hotfix_writeUint16.Invoke<void>(this, v);
    }
    WriteLE(v);
}

void MemoryStream::writeInt32(std::int32_t v) {
    if (hotfix_writeInt32) {
        return hotfix_writeInt32.Invoke<void>(this, v);
    }
    WriteLE(v);
}

void MemoryStream::writeUint32(std::uint32_t v) {
    if (hotfix_writeUint32) {
        return hotfix_writeUint32.Invoke<void>(this, v);
    }
    WriteLE(v);
}

void MemoryStream::writeInt64(std::int64_t v) {
    if (hotfix_writeInt64) {
        return hotfix_writeInt64.Invoke<void>(this, v);
    }
    WriteLE(v);
}

void MemoryStream::writeUint64(std::uint64_t v) {
    if (hotfix_writeUint64) {
        return hotfix_writeUint64.Invoke<void>(this, v);
    }
    WriteLE(v);
}

void MemoryStream::writeFloat(float v) {
    if (hotfix_writeFloat) {
        return hotfix_writeFloat.Invoke<void>(this, v);
    }
    WriteLE(std::bit_cast<std::uint32_t>(v));
}

void MemoryStream::writeDouble(double v) {
    if (hotfix_writeDouble) {
        return hotfix_writeDouble.Invoke<void>(this, v);
    }
    WriteLE(std::bit_cast<std::uint64_t>(v));
}

// Counts code points, since writeString puts out one byte for each. The loop relies on
// NextCodePoint moving pos forward.
std::uint32_t MemoryStream::AsciiLength(const std::string& text) {
    std::uint32_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        Runtime::NextCodePoint(text, pos);
        ++n;
    }
    return n;
}

// readString stops at the first zero, so one inside the text would cut it short and leave the rest
// to be read as the next value.
void MemoryStream::CheckString(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        throw Runtime::IndexOutOfRangeException("memorystream::writeString: the text holds a zero byte!");
    }
}

void MemoryStream::writeString(const std::string& v) {
    if (hotfix_writeString) {
        return hotfix_writeString.Invoke<void>(this, v);
    }
    CheckString(v);
    const std::uint32_t n = AsciiLength(v);
    // The text and its closing zero must fit together, so "abc" needs 4 free bytes. The caller
    // sees no error other than the log, and the stream is unchanged.
    if (wpos < 0 || space() < n + 1) {
        Dbg::ERROR_MSG("memorystream::writeString: no free!");
        return;
    }
    for (std::size_t pos = 0; pos < v.size();) {
        const char32_t c = Runtime::NextCodePoint(v, pos);
        datas_[wpos++] = c < 128 ? static_cast<std::uint8_t>(c) : static_cast<std::uint8_t>('?');
    }
    datas_[wpos++] = 0;
}

void MemoryStream::writeBlob(const std::vector<std::uint8_t>& v) {
    if (hotfix_writeBlob) {
        return hotfix_writeBlob.Invoke<void>(this, v);
    }
    // The extra 4 bytes are for the length that readBlob takes first; an empty blob writes that
    // length alone.
    if (wpos < 0 || static_cast<std::uint64_t>(space()) < v.size() + 4) {
        Dbg::ERROR_MSG("memorystream::writeBlob: no free!");
        return;
    }
    WriteLE(static_cast<std::uint32_t>(v.size()));
    std::copy(v.begin(), v.end(), datas_.begin() + wpos);
    wpos += static_cast<std::int32_t>(v.size());
}

void MemoryStream::writeEntityref(const std::vector<std::uint8_t>& v) {
    if (hotfix_writeEntityref) {
        return hotfix_writeEntityref.Invoke<void>(this, v);
    }
    Room(16);
    std::fill_n(datas_.begin() + wpos, 16, std::uint8_t{0});
    wpos += 16;
}

void MemoryStream::writeVector2(Engine::Vector2 v) {
    if (hotfix_writeVector2) {
        return hotfix_writeVector2.Invoke<void>(this, v);
    }
    Room(8);
    writeFloat(v.x);
    writeFloat(v.y);
}

void MemoryStream::writeVector3(Engine::Vector3 v) {
    if (hotfix_writeVector3) {
        return hotfix_writeVector3.Invoke<void>(this, v);
    }
    Room(12);
    writeFloat(v.x);
    writeFloat(v.y);
    writeFloat(v.z);
}

void MemoryStream::writeVector4(Engine::Vector4 v) {
    if (hotfix_writeVector4) {
        return hotfix_writeVector4.Invoke<void>(this, v);
    }
    Room(16);
    writeFloat(v.x);
    writeFloat(v.y);
    writeFloat(v.z);
    writeFloat(v.w);
}

void MemoryStream::append(const std::vector<std::uint8_t>& datas, std::uint32_t offset, std::uint32_t size) {
    // Widening to 64 bits keeps offset plus size from wrapping round to a small number that would
    // pass.
    if (static_cast<std::uint64_t>(offset) + size > datas.size()) {
        throw Runtime::ArgumentException("Offset and length were out of bounds for the array.");
    }
    append(datas.data() + offset, size);
}

void MemoryStream::append(const std::uint8_t* datas, std::uint32_t size) {
    // space() subtracts without sign, so a cursor outside the buffer is refused before its result
    // is used.
    if (wpos < 0 || static_cast<std::uint64_t>(wpos) > datas_.size()) {
        OutOfRange();
    }
    if (space() < size) {
        // Doubling keeps a body gathered from many chunks at linear copying.
        const std::size_t needed = static_cast<std::size_t>(wpos) + size;
        // With 900 of 1000 bytes written, adding 300 needs 1200 and gets 2000, while adding 5000
        // gets exactly 5900.
        std::vector<std::uint8_t> grown(std::max(needed, 2 * datas_.size()));
        // Bytes already read are copied too, so rpos stays valid in the new buffer.
        std::copy_n(datas_.begin(), wpos, grown.begin());
        datas_ = std::move(grown);
    }
    // An empty source may come with a null pointer, which memcpy does not accept even for zero
    // bytes.
    if (size > 0) {
        std::memcpy(datas_.data() + wpos, datas, size);
    }
    wpos += static_cast<std::int32_t>(size);
}

void MemoryStream::setData(std::vector<std::uint8_t> datas) {
    // The cursors stay where they were, so the caller must set them to suit the new bytes.
    datas_ = std::move(datas);
}

std::vector<std::uint8_t> MemoryStream::setBuffer(std::vector<std::uint8_t> buffer) {
    // The old buffer is moved out to the caller, so buffers can be traded without copying. The
    // cursors stay here too.
    return std::exchange(datas_, std::move(buffer));
}

void MemoryStream::swap(MemoryStream& other) {
    if (hotfix_swap) {
        return hotfix_swap.Invoke<void>(this, other);
    }
    std::swap(rpos, other.rpos);
    std::swap(wpos, other.wpos);
    std::swap(datas_, other.datas_);
}

std::uint32_t MemoryStream::space() const {
    if (hotfix_space) {
        return hotfix_space.Invoke<std::uint32_t>(this);
    }
    return static_cast<std::uint32_t>(datas_.size()) - static_cast<std::uint32_t>(wpos);
}

std::uint32_t MemoryStream::length() const {
    if (hotfix_length) {
        return hotfix_length.Invoke<std::uint32_t>(this);
    }
    return static_cast<std::uint32_t>(wpos) - static_cast<std::uint32_t>(rpos);
}

bool MemoryStream::readEOF() const {
    if (hotfix_readEOF) {
        return hotfix_readEOF.Invoke<bool>(this);
    }
    return rpos >= wpos;
}

void MemoryStream::done() {
    if (hotfix_done) {
        return hotfix_done.Invoke<void>(this);
    }
    // Counts everything written as read but frees no room; wpos goes back only in clear.
    rpos = wpos;
}

std::vector<std::uint8_t> MemoryStream::getbuffer() const {
    if (hotfix_getbuffer) {
        return hotfix_getbuffer.Invoke<std::vector<std::uint8_t>>(this);
    }
    // Cursors that do not fit the buffer give an empty result instead of an exception. Otherwise
    // the unread bytes are copied and stay unread.
    if (rpos < 0 || wpos < rpos || static_cast<std::size_t>(wpos) > datas_.size()) {
        return {};
    }
    return {datas_.begin() + rpos, datas_.begin() + wpos};
}

std::string MemoryStream::toString() const {
    if (hotfix_toString) {
        return hotfix_toString.Invoke<std::string>(this);
    }
    std::string text;
    if (rpos < 0 || wpos < rpos || static_cast<std::size_t>(wpos) > datas_.size()) {
        return text;
    }
    for (std::int32_t i = 0; i < wpos - rpos; ++i) {
        // Only the values from the last multiple-of-200 boundary on are kept.
        if ((i + 1) % 200 == 0) {
            // With 450 unread bytes this runs at i = 199 and i = 399, leaving the 51 values from
            // 399 to 449.
            text.clear();
        }
        text += std::to_string(datas_[rpos + i]);
        text += ' ';
    }
    return text;
}

void MemoryStream::clear() {
    if (hotfix_clear) {
        return hotfix_clear.Invoke<void>(this);
    }
    rpos = 0;
    wpos = 0;
    // A buffer that has grown past the standard size is replaced, so that a pooled stream does not
    // hold on to the memory. One of that size or less is kept with its old bytes, which now count
    // as free space.
    if (datas_.size() > static_cast<std::size_t>(BUFFER_MAX)) {
        datas_ = std::vector<std::uint8_t>(BUFFER_MAX);
    }
}

void MemoryStream::reclaimObject() {
    clear();
    // The pool takes a shared pointer, so the stream must already be owned by one; a stream on the
    // stack has none to lock and trips the assertion where assertions are on.
    std::shared_ptr<MemoryStream> self = weak_from_this().lock();
    assert(self && "a stream is reclaimed through the shared pointer that holds it");
    ObjectPool<MemoryStream>::reclaimObject(std::move(self));
}

}  // namespace GameNet
