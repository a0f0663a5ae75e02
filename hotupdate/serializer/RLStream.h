#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "hotupdate/serializer/IStream.h"
#include "hotupdate/serializer/ITypeSerialize.h"

namespace qorm {

// One length-prefixed block: the varint length of the payload, then the payload. A field, key, value
// or element is wrapped in one, so a reader that fails inside it loses that block only.
class RLStream {
public:
    // Writes the payload that `payload()` puts on the stream as one block. The length is written even
    // when the payload throws, so that what was written stays readable; the error then goes on.
    template <class Payload>
    static void Write(IStream& stream, Payload&& payload) {
        RLStream block(stream);
        try {
            payload();
        } catch (...) {
            block.Dispose();
            throw;
        }
        block.Dispose();
    }

    static std::int32_t ReadLength(IStream& stream);
    // Skips one block.
    static void Next(IStream& stream);
    // Blocks inside blocks deeper than this are a read error, so that nested data cannot exhaust
    // the stack.
    static constexpr int MaxNesting = 64;

    // Runs `reader(stream)` over one block, which ends where the block ends; an error inside is logged
    // and goes no further, one in the block's length or nesting reaches the caller. Afterwards the read
    // position is at the block's end, however far the reader came, and the write position is back where it
    // was.
    template <class Reader>
    static void MergeFrom(IStream& stream, Reader&& reader) {
        const ReadScope scope(stream);
        try {
            reader(stream);
        } catch (const std::exception& error) {
            LogReadFailure(error);
        }
    }

    // Reads one block through the serializer into the value.
    static void MergeFrom(const ITypeSerialize& typeSerialize, IStream& stream, Runtime::Value& value) {
        MergeFrom(stream, [&](IStream& block) { typeSerialize.MergeFrom(value, block); });
    }

private:
    explicit RLStream(IStream& stream);
    void Dispose();

    class ReadScope {
    public:
        explicit ReadScope(IStream& stream);
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        IStream& m_stream;
        std::int32_t m_end;
        std::int32_t m_savedWritePos;
    };

    // The blocks being read now; main thread only.
    static inline int s_nesting = 0;

    // A length that the unread bytes cannot hold fails before anything is skipped.
    static std::int32_t ReadCheckedLength(IStream& stream);
    static void LogReadFailure(const std::exception& error);

    IStream& stream;
    std::int32_t write_pos;
};

}  // namespace qorm
