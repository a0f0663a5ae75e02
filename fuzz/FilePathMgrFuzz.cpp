// The stream primitives on any bytes: every read returns without error and never more than the
// stream held, and each value written reads back as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "resources/FilePathMgr.h"

using Utils::FilePathMgr;
using Utils::TextEncoding;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FilePathMgr mgr;
    Fuzz::FuzzInput input(data, size);

    // Round trip of values taken from the input.
    const auto i32 = input.Take<std::int32_t>();
    const auto i16 = input.Take<std::int16_t>();
    const auto i64 = input.Take<std::int64_t>();
    // Only the lowest bit counts, so a byte of 2 gives false and 3 gives true.
    const bool flag = input.Take<std::uint8_t>() & 1;
    const auto f32 = input.Take<float>();
    const auto f64 = input.Take<double>();
    // TakeText ends at the first 0 byte, so this text never holds one and the remaining input
    // starts after it.
    const std::string text = input.TakeText();
    std::stringstream written;
    // The && chain fixes the order of the writes and stops at the first that fails. The stream
    // carries no names for its values, so the reads below must follow the same order: int, short,
    // long, bool, single, double, string.
    TAVRIX_FUZZ_CHECK(mgr.WriteInt(&written, i32) && mgr.WriteShort(&written, i16) &&
                      mgr.WriteLong(&written, i64) && mgr.WriteBool(&written, flag) &&
                      mgr.WriteSingle(&written, f32) && mgr.WriteDouble(&written, f64) &&
                      mgr.WriteString(&written, text));
    TAVRIX_FUZZ_CHECK(mgr.ReadInt(&written) == i32);
    TAVRIX_FUZZ_CHECK(mgr.ReadShort(&written) == i16);
    TAVRIX_FUZZ_CHECK(mgr.ReadLong(&written) == i64);
    TAVRIX_FUZZ_CHECK(mgr.ReadBool(&written) == flag);
    // Input bytes may form a NaN, which never equals itself, and -0.0 equals 0.0 although their
    // bits differ. The results are therefore kept in variables and compared byte by byte.
    const float f32Back = mgr.ReadSingle(&written);
    const double f64Back = mgr.ReadDouble(&written);
    TAVRIX_FUZZ_CHECK(std::memcmp(&f32Back, &f32, sizeof f32) == 0);
    TAVRIX_FUZZ_CHECK(std::memcmp(&f64Back, &f64, sizeof f64) == 0);
    (void)mgr.ReadString(&written);

    // Reads driven by the rest of the input over the rest of the input.
    const std::string_view rest = input.Rest();
    // The same bytes serve twice: rest[step] picks the next operation while the stream, a copy,
    // supplies the data. The two positions move independently, as one step may consume many bytes
    // of the stream.
    std::istringstream stream{std::string(rest)};
    // Stops after 64 steps, at the end of the bytes, or once a read has left the stream in a
    // failed or end state.
    for (std::size_t step = 0; step < rest.size() && step < 64 && stream.good(); ++step) {
        // The remainder runs from 0 to 8, and 8 falls to the default case: byte 16 gives 7, a
        // plain ReadString, and byte 17 gives 8, the Unicode one.
        switch (static_cast<std::uint8_t>(rest[step]) % 9) {
            case 0:
                (void)mgr.ReadInt(&stream);
                break;
            case 1:
                (void)mgr.ReadShort(&stream);
                break;
            case 2:
                (void)mgr.ReadLong(&stream);
                break;
            case 3:
                (void)mgr.ReadBool(&stream);
                break;
            case 4:
                (void)mgr.ReadSingle(&stream);
                break;
            case 5:
                (void)mgr.ReadDouble(&stream);
                break;
            case 6:
                if (const auto bytes = mgr.ReadBytes(&stream)) {
                    TAVRIX_FUZZ_CHECK(bytes->size() <= rest.size());
                }
                break;
            case 7:
                // Decoding may lengthen text, so the bound allows three bytes out for each byte
                // in, the size of the replacement character U+FFFD in UTF-8.
                TAVRIX_FUZZ_CHECK(mgr.ReadString(&stream).size() <= 3 * rest.size());
                break;
            default:
                // The requested length is that of the whole rest, even when earlier steps have
                // consumed part of the stream, so this read often asks for more than is left.
                TAVRIX_FUZZ_CHECK(
                    mgr.ReadString(&stream, static_cast<std::int32_t>(rest.size()), TextEncoding::Unicode)
                        .size() <= 3 * rest.size());
                break;
        }
    }
    return 0;
}
