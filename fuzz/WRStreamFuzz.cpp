// The serializer's stream reader over arbitrary bytes: varints, fixed-width values, strings and nested
// length-prefixed blocks. Every failure is one of the runtime's errors, no read leaves the bytes given
// (or the block it is in), and nothing read is larger than the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "hotupdate/hook/L.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "hotupdate/serializer/RLStream.h"
#include "platform/runtime/Errors.h"

namespace {

// Drives the stream from a list of operation bytes. The cursor next is shared by all nesting
// levels, so an operation used inside a block is not run again by the outer loop, and the total
// number of steps cannot exceed the list.
struct Reader {
    std::vector<std::uint8_t> ops;
    std::size_t next = 0;
    std::size_t inputSize = 0;

    void Read(qorm::IStream& s, int depth) {
        while (next < ops.size()) {
            const std::uint8_t op = ops[next++];
            if (op == 0xFF) {
                return;  // ends the current block
            }
            // Both positions are taken afresh for each operation, since they are the limits that
            // one step has to respect.
            const std::int32_t end = s.WritePos();
            const std::int32_t before = s.ReadPos();
            try {
                // Errors are caught per operation, so the position checks below also run after a
                // failed read and the loop goes on from wherever that read left the stream.
                Step(s, op, depth);
            } catch (const Runtime::Exception&) {
            }
            TAVRIX_FUZZ_CHECK(s.ReadPos() >= before && s.ReadPos() <= end);
            TAVRIX_FUZZ_CHECK(s.WritePos() == end);
        }
    }

    void Step(qorm::IStream& s, std::uint8_t op, int depth) {
        switch (op % 12) {
            case 0:
                s.ReadVarInt32();
                break;
            case 1:
                s.ReadVarUInt64();
                break;
            case 2:
                s.ReadInt32();
                break;
            case 3:
                s.ReadDouble();
                break;
            case 4:
                // The factor leaves room for replacement characters: U+FFFD takes three bytes in
                // UTF-8, so 10 bad bytes could become 30.
                TAVRIX_FUZZ_CHECK(s.ReadString().size() <= 3 * inputSize);
                break;
            case 5:
                s.ReadShort();
                break;
            case 6:
                s.ReadFloat();
                break;
            case 7:
                s.ReadChar();
                break;
            case 8:
                qorm::RLStream::Next(s);
                break;
            case 9:
                TAVRIX_FUZZ_CHECK(s.GetBytes().size() <= inputSize);
                break;
            default:
                // Remainders 10 and 11 both land here. The depth limit keeps recursion bounded: a
                // block opened at depth 7 is read at depth 8, where a further block operation is
                // used up without reading.
                if (depth < 8) {
                    qorm::RLStream::MergeFrom(s, [&](qorm::IStream& block) { Read(block, depth + 1); });
                }
                break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qorm::L::Set(nullptr);
    Fuzz::FuzzInput input(data, size);
    // The count is 0 to 63, so a first byte of 200 asks for 8 operations. The loop stops early if
    // the input runs out.
    const std::size_t opCount = input.Take<std::uint8_t>() % 64;
    Reader reader;
    for (std::size_t i = 0; i < opCount && input.Left() > 0; ++i) {
        reader.ops.push_back(input.Take<std::uint8_t>());
    }
    // What is left after the operation bytes becomes the stream's content, so this has to follow
    // the loop that takes them.
    const std::string_view rest = input.Rest();
    reader.inputSize = rest.size();
    qorm::DefaultStream s(std::vector<std::uint8_t>(rest.begin(), rest.end()));
    // Reader treats the write position as the end of readable data, so it is placed after the last
    // byte.
    s.SetWritePos(static_cast<std::int32_t>(rest.size()));
    const std::int32_t capacity = s.size();
    reader.Read(s, 0);
    // Reading never grows the buffer.
    TAVRIX_FUZZ_CHECK(s.size() == capacity);
    return 0;
}
