#include "hotupdate/serializer/Crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/runtime/Errors.h"

namespace {

using qorm::Crc32;

std::vector<std::uint8_t> Ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Crc32Test, GivesTheStandardChecksum) {
    EXPECT_EQ(Crc32::To(Ascii("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32::To(Ascii("")), 0u);
    EXPECT_EQ(Crc32::To({}), 0u);
}

TEST(Crc32Test, FeedingInPiecesEqualsFeedingAtOnce) {
    Crc32 pieces;
    pieces.Update(Ascii("12345"));
    pieces.Update(std::vector<std::uint8_t>{});
    pieces.Update(Ascii("x6789"), 1, 4);
    EXPECT_EQ(pieces.Value(), 0xCBF43926);

    Crc32 bytes;
    for (const char c : std::string_view("123456789")) {
        bytes.Update(static_cast<std::int32_t>(c) | 0x100);  // only the low byte counts
    }
    EXPECT_EQ(bytes.Value(), pieces.Value());

    std::uint32_t stepped = Crc32::CrcSeed;
    for (const char c : std::string_view("123456789")) {
        stepped = Crc32::ComputeCrc32(stepped, static_cast<std::uint8_t>(c));
    }
    EXPECT_EQ(~stepped, 0xCBF43926u);

    bytes.Reset();
    EXPECT_EQ(bytes.Value(), 0);
    bytes.SetValue(0x1FFFFFFFFll);
    EXPECT_EQ(bytes.Value(), 0xFFFFFFFFll);
}

TEST(Crc32Test, RangesOutsideTheArrayFail) {
    const auto bytes = Ascii("abc");
    EXPECT_THROW(Crc32::To(0, bytes, 0, -1), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(Crc32::To(0, bytes, -1, 1), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(Crc32::To(0, bytes, 2, 2), Runtime::ArgumentOutOfRangeException);
}

}  // namespace
