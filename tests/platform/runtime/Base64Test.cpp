/*
 * Checks Base64 conversion in both directions with fixed pairs, and that malformed text throws.
 */
#include "platform/runtime/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Errors.h"

namespace {

TEST(Base64Test, WritesAndReadsTheStandardForm) {
    // One byte gives two letters and two pads: 100 is 01100100, which splits into 011001 (Z) and
    // 000000 (A).
    const struct {
        std::vector<std::uint8_t> bytes;
        const char* text;
    } cases[] = {{{}, ""},
                 {{100}, "ZA=="},
                 {{0xFF, 0xFE}, "//4="},
                 {{'a', 'b', 'c'}, "YWJj"},
                 {{0xFB, 0xEF, 0xBE, 0x00}, "++++AA=="}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Runtime::ToBase64(c.bytes), c.text);
        EXPECT_EQ(Runtime::FromBase64(c.text), c.bytes);
    }
}

TEST(Base64Test, RefusesWhatIsNotWholeGroupsOfTheAlphabet) {
    // In turn: short group, three pads, padding before the end, foreign character, data after a
    // pad, line break.
    for (const char* text : {"ZA=", "Z===", "ZA==ZA==", "Z-A=", "ZA=A", "ZA\n=="}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Runtime::FromBase64(text), Runtime::FormatException);
    }
}

}  // namespace
