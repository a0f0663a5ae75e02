// Random field sequences written to a stream and read back: every value the stream took reads back
// equal, in order, to the last byte; a refused write (past the capacity, a text holding a zero byte,
// a text or blob without room) leaves the write position where it was.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "net/MemoryStream.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using GameNet::MemoryStream;
using Bytes = std::vector<std::uint8_t>;

// KindCount is the modulus by which Take picks a kind, so a new kind goes before it and needs its
// own case in both Write and Check; without one it would fall into their default, which handles
// Entityref.
enum Kind : std::uint8_t {
    Int8,
    Uint8,
    Int16,
    Uint16,
    Int32,
    Uint32,
    Int64,
    Uint64,
    Float,
    Double,
    Text,
    Blob,
    Vector3,
    Entityref,
    KindCount
};

// The kind decides which member counts: text, blob and vector serve the kinds of those names,
// while bits carries the raw pattern for the integer and floating-point kinds.
struct Field {
    Kind kind = Int8;
    std::uint64_t bits = 0;
    std::string text;
    Bytes blob;
    Engine::Vector3 vector;
};

// Narrow kinds keep the low bits of f.bits, and Check applies the same cast to what it expects:
// bits of 0x1FF go out as -1 for Int8 and as 255 for Uint8. Exceptions pass through to the caller,
// which treats a range error as a refused write.
void Write(MemoryStream& s, const Field& f) {
    switch (f.kind) {
        case Int8:
            s.writeInt8(static_cast<std::int8_t>(f.bits));
            break;
        case Uint8:
            s.writeUint8(static_cast<std::uint8_t>(f.bits));
            break;
        case Int16:
            s.writeInt16(static_cast<std::int16_t>(f.bits));
            break;
        case Uint16:
            s.writeUint16(static_cast<std::uint16_t>(f.bits));
            break;
        case Int32:
            s.writeInt32(static_cast<std::int32_t>(f.bits));
            break;
        case Uint32:
            s.writeUint32(static_cast<std::uint32_t>(f.bits));
            break;
        case Int64:
            s.writeInt64(static_cast<std::int64_t>(f.bits));
            break;
        case Uint64:
            s.writeUint64(f.bits);
            break;
        case Float:
            // The pattern is reinterpreted, not converted, so NaNs and infinities are among the
            // values written.
            s.writeFloat(std::bit_cast<float>(static_cast<std::uint32_t>(f.bits)));
            break;
        case Double:
            s.writeDouble(std::bit_cast<double>(f.bits));
            break;
        case Text:
            s.writeString(f.text);
            break;
        case Blob:
            s.writeBlob(f.blob);
            break;
        case Vector3:
            s.writeVector3(f.vector);
            break;
        default:
            s.writeEntityref({});
            break;
    }
}

// Compares bit patterns, since == would reject a NaN that came back intact and would let -0 pass
// for +0.
bool SameFloat(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Reads the field back and compares it with what was written.
void Check(MemoryStream& s, const Field& f) {
    switch (f.kind) {
        case Int8:
            TAVRIX_FUZZ_CHECK(s.readInt8() == static_cast<std::int8_t>(f.bits));
            break;
        case Uint8:
            TAVRIX_FUZZ_CHECK(s.readUint8() == static_cast<std::uint8_t>(f.bits));
            break;
        case Int16:
            TAVRIX_FUZZ_CHECK(s.readInt16() == static_cast<std::int16_t>(f.bits));
            break;
        case Uint16:
            TAVRIX_FUZZ_CHECK(s.readUint16() == static_cast<std::uint16_t>(f.bits));
            break;
        case Int32:
            TAVRIX_FUZZ_CHECK(s.readInt32() == static_cast<std::int32_t>(f.bits));
            break;
        case Uint32:
            TAVRIX_FUZZ_CHECK(s.readUint32() == static_cast<std::uint32_t>(f.bits));
            break;
        case Int64:
            TAVRIX_FUZZ_CHECK(s.readInt64() == static_cast<std::int64_t>(f.bits));
            break;
        case Uint64:
            TAVRIX_FUZZ_CHECK(s.readUint64() == f.bits);
            break;
        case Float:
            TAVRIX_FUZZ_CHECK(std::bit_cast<std::uint32_t>(s.readFloat()) ==
                              static_cast<std::uint32_t>(f.bits));
            break;
        case Double:
            TAVRIX_FUZZ_CHECK(std::bit_cast<std::uint64_t>(s.readDouble()) == f.bits);
            break;
        case Text: {
            const std::string read = s.readString();
            bool ascii = true;
            for (const char c : f.text) {
                // The cast matters where char is signed: byte 0xC3 would be -61 there and count as
                // ASCII.
                ascii = ascii && static_cast<unsigned char>(c) < 128;
            }
            // Characters outside ASCII come back as one "?" each.
            TAVRIX_FUZZ_CHECK(ascii ? read == f.text : read.size() == MemoryStream::AsciiLength(f.text));
            break;
        }
        case Blob:
            TAVRIX_FUZZ_CHECK(s.readBlob() == f.blob);
            break;
        case Vector3: {
            const Engine::Vector3 v = s.readVector3();
            TAVRIX_FUZZ_CHECK(SameFloat(v.x, f.vector.x) && SameFloat(v.y, f.vector.y) &&
                              SameFloat(v.z, f.vector.z));
            break;
        }
        default: {
            // The value itself is not compared; the check is that the read spans 16 bytes, which
            // keeps the fields after it aligned.
            const std::int32_t before = s.rpos;
            s.readEntityref();
            TAVRIX_FUZZ_CHECK(s.rpos == before + 16);
            break;
        }
    }
}

Field Take(Fuzz::FuzzInput& input) {
    Field f;
    f.kind = static_cast<Kind>(input.Take<std::uint8_t>() % KindCount);
    if (f.kind == Text) {
        // Raw bytes, zero bytes and broken sequences included.
        const std::size_t n = input.Take<std::uint8_t>();
        // n can be up to 255, but the text ends early when the input runs out.
        for (std::size_t i = 0; i < n && input.Left() > 0; ++i) {
            f.text.push_back(input.Take<char>());
        }
    } else if (f.kind == Blob) {
        // One byte value repeated 0 to 5999 times, so a few input bytes make a large blob and the
        // stream can grow much faster than the input is used up.
        f.blob.assign(input.Take<std::uint16_t>() % 6000, input.Take<std::uint8_t>());
    } else if (f.kind == Vector3) {
        // Braces evaluate left to right, so the order of the three reads is fixed.
        f.vector = {input.Take<float>(), input.Take<float>(), input.Take<float>()};
    } else {
        f.bits = input.Take<std::uint64_t>();
    }
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzInput input(data, size);
    MemoryStream s;
    std::vector<Field> written;
    // Take uses up at least the byte for the kind, so the loop ends.
    while (input.Left() > 0) {
        const Field f = Take(input);
        const std::int32_t before = s.wpos;
        try {
            Write(s, f);
        } catch (const Runtime::IndexOutOfRangeException&) {
            // The field is not recorded, so the next one must start at this same position.
            TAVRIX_FUZZ_CHECK(s.wpos == before);
            continue;
        }
        // A moved write position is what counts as acceptance, for an empty text or blob as well;
        // a field that left it in place is not expected when reading back.
        if (s.wpos != before) {
            written.push_back(f);
        } else {
            // Only a text or blob without room is refused quietly.
            TAVRIX_FUZZ_CHECK(f.kind == Text || f.kind == Blob);
        }
        TAVRIX_FUZZ_CHECK(s.wpos <= MemoryStream::BUFFER_MAX);
    }
    // Reading follows the recorded kinds alone, so it must keep the order of the writes; one field
    // read at the wrong width would shift those after it.
    for (const Field& f : written) {
        Check(s, f);
    }
    // Bytes left behind by a refused write, or a last field read too short, would show up here.
    // With nothing recorded, the stream must already be at its end.
    TAVRIX_FUZZ_CHECK(s.readEOF());
    return 0;
}
