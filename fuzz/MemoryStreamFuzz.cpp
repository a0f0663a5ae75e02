// Reads of every kind over arbitrary written bytes: a read either succeeds inside the written bytes
// or raises IndexOutOfRangeException and moves nothing.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/MemoryStream.h"
#include "platform/runtime/Errors.h"

// Decodes the input as a small program of reads and runs it on one stream: a count byte, then one
// selector byte per read, then the bytes the stream holds. The reads share that stream, so each
// starts where the one before it left the read position. The values read are dropped, because just
// the positions and the length are judged, and a broken rule aborts the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using GameNet::MemoryStream;
    // Two bytes are the least that works: with none, data[0] could not be read and size - 1 would
    // wrap.
    if (size < 2) {
        return 0;
    }
    // The first bytes choose the reads; the rest is the stream's content.
    const std::size_t ops = std::min<std::size_t>(data[0] % 32 + 1, size - 1);
    MemoryStream s;
    // With data[0] = 40 and size 12, ops is 40 % 32 + 1 = 9 and two bytes are left as content;
    // with size 5, ops is cut to 4 and the content is empty.
    const std::vector<std::uint8_t> content(data + 1 + ops, data + size);
    s.append(content, 0, static_cast<std::uint32_t>(content.size()));
    for (std::size_t i = 0; i < ops; ++i) {
        const std::int32_t before = s.rpos;
        try {
            switch (data[1 + i] % 14) {
                case 0:
                    s.readInt8();
                    break;
                case 1:
                    s.readUint16();
                    break;
                case 2:
                    s.readInt32();
                    break;
                case 3:
                    s.readUint64();
                    break;
                case 4:
                    s.readFloat();
                    break;
                case 5:
                    s.readDouble();
                    break;
                case 6:
                    s.readString();
                    break;
                case 7:
                    s.readBlob();
                    break;
                case 8:
                    s.readUnicode();
                    break;
                case 9:
                    s.readEntityref();
                    break;
                case 10:
                    s.readVector4();
                    break;
                case 11:
                    s.readPackXZ();
                    break;
                case 12:
                    s.readPackY();
                    break;
                default:
                    // Reached by selectors whose remainder is 13, so the skip is 13, 27 and so on
                    // up to 251 bytes.
                    s.readSkip(data[1 + i]);
                    break;
            }
        } catch (const Runtime::IndexOutOfRangeException&) {
            if (s.rpos != before) {
                std::abort();
            }
        }
        if (s.rpos > s.wpos || s.length() > content.size()) {
            std::abort();
        }
    }
    return 0;
}
