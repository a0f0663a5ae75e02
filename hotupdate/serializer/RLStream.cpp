/*
 * Writes and reads blocks made of a varint length followed by that many payload bytes. The length
 * is unknown until the payload is written, so the constructor leaves a gap and Dispose fills it in
 * afterwards, shifting the payload if needed. Reading narrows the stream to one block by moving
 * the write position to the block's end, which the destructor of ReadScope undoes.
 */
#include "hotupdate/serializer/RLStream.h"

#include "hotupdate/hook/L.h"
#include "hotupdate/serializer/WRStream.h"
#include "platform/runtime/Errors.h"

namespace qorm {

RLStream::RLStream(IStream& stream) : stream(stream), write_pos(stream.WritePos()) {
    // One byte is reserved: a payload below 128 bytes needs no move.
    stream.SetWritePos(write_pos + 1);
}

void RLStream::Dispose() {
    std::int32_t pos = stream.WritePos();
    const std::int32_t length = pos - write_pos - 1;
    const std::int32_t s = WRStream::ComputeRawVarInt32Size(length);
    // A 200-byte payload needs a two-byte length, so it moves up by one and pos ends at write_pos
    // + 202.
    if (s > 1) {
        stream.SetWritePos(write_pos + 1);
        stream.MoveWritePos(s - 1, length);
        pos += s - 1;
    }
    stream.SetWritePos(write_pos);
    stream.WriteVarInt32(length);
    stream.SetWritePos(pos);
}

std::int32_t RLStream::ReadLength(IStream& stream) {
    return stream.ReadVarInt32();
}

std::int32_t RLStream::ReadCheckedLength(IStream& stream) {
    const std::int32_t length = ReadLength(stream);
    if (length < 0 || length > stream.ReadSize()) {
        throw Runtime::IndexOutOfRangeException(
            "CodedInputStream encountered an embedded string or message which claimed to have negative "
            "size.");
    }
    return length;
}

void RLStream::Next(IStream& stream) {
    const std::int32_t length = ReadCheckedLength(stream);
    stream.SetReadPos(stream.ReadPos() + length);
}

RLStream::ReadScope::ReadScope(IStream& stream) : m_stream(stream) {
    if (s_nesting >= MaxNesting) {
        throw Runtime::FormatException("Stored blocks nest more than 64 levels.");
    }
    const std::int32_t length = ReadCheckedLength(stream);
    m_end = stream.ReadPos() + length;
    m_savedWritePos = stream.WritePos();
    stream.SetWritePos(m_end);
    // Counted last: a constructor that throws runs no destructor, so nothing would take the count
    // back.
    ++s_nesting;
}

RLStream::ReadScope::~ReadScope() {
    --s_nesting;
    m_stream.SetWritePos(m_savedWritePos);
    m_stream.SetReadPos(m_end);
}

void RLStream::LogReadFailure(const std::exception& error) {
    L::LogException(error);
}

}  // namespace qorm
