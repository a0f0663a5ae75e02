#include "platform/script/CustomAttributeBlob.h"

#include <gtest/gtest.h>

#include "platform/runtime/Errors.h"

namespace {

using Blob = Script::CustomAttributeBlob;
using P = Blob::Param;

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> bytes;
    for (const int value : values) {
        bytes.push_back(std::byte(value));
    }
    return bytes;
}

TEST(CustomAttributeBlobTest, ReadsFixedArgumentsAfterTheProlog) {
    const std::vector<P> params{P::Boolean, P::Int16, P::UInt32, P::String,
                                P::String,  P::Type,  P::Type,   P::Object};
    // Prolog 01 00; true; -2 as 16 bits; 0x01020304; "ab"; null; "T"; null; boxed int32 (tag 08) 7;
    // then the named-argument count, which is not read.
    const auto blob = Bytes({0x01, 0x00, 0x01, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x02, 'a', 'b',
                             0xFF, 0x01, 'T',  0xFF, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00});
    const auto arguments = Blob::Read(blob, params);
    ASSERT_EQ(arguments.size(), params.size());
    EXPECT_TRUE(arguments[0].value.Cast<bool>());
    EXPECT_EQ(arguments[1].value.Cast<std::int16_t>(), -2);
    EXPECT_EQ(arguments[2].value.Cast<std::uint32_t>(), 0x01020304u);
    EXPECT_EQ(arguments[3].value.Cast<std::string>(), "ab");
    EXPECT_TRUE(arguments[4].value.IsNull());
    EXPECT_FALSE(arguments[4].isTypeName);
    EXPECT_TRUE(arguments[5].isTypeName);
    EXPECT_EQ(arguments[5].value.Cast<std::string>(), "T");
    EXPECT_TRUE(arguments[6].isTypeName);
    EXPECT_TRUE(arguments[6].value.IsNull());
    EXPECT_EQ(arguments[7].value.Kind(), Runtime::ValueKind::Int32);
    EXPECT_EQ(arguments[7].value.Cast<int>(), 7);
}

TEST(CustomAttributeBlobTest, LongStringLengthsUseTheTwoByteForm) {
    // 0x80 0x81 is the compressed length 0x81 = 129.
    std::vector<std::byte> blob = Bytes({0x01, 0x00, 0x80, 0x81});
    blob.insert(blob.end(), 129, std::byte{'z'});
    const auto arguments = Blob::Read(blob, std::vector<P>{P::String});
    EXPECT_EQ(arguments[0].value.Cast<std::string>(), std::string(129, 'z'));
}

TEST(CustomAttributeBlobTest, MalformedBlobsAreFormatErrors) {
    const struct {
        const char* what;
        std::vector<std::byte> blob;
        std::vector<P> params;
    } cases[] = {
        {"empty", {}, {}},
        {"wrong prolog", Bytes({0x02, 0x00}), {}},
        {"truncated number", Bytes({0x01, 0x00, 0x01, 0x02}), {P::Int32}},
        {"string past the end", Bytes({0x01, 0x00, 0x05, 'a'}), {P::String}},
        {"huge four-byte length", Bytes({0x01, 0x00, 0xDF, 0xFF, 0xFF, 0xFF}), {P::String}},
        {"invalid length prefix", Bytes({0x01, 0x00, 0xE0}), {P::String}},
        {"missing argument", Bytes({0x01, 0x00}), {P::Boolean}},
        {"missing boxed tag", Bytes({0x01, 0x00}), {P::Object}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Blob::Read(c.blob, c.params), Runtime::FormatException);
    }
}

TEST(CustomAttributeBlobTest, UnreadKindsAreNotSupported) {
    const struct {
        const char* what;
        std::vector<std::byte> blob;
        P param;
    } cases[] = {
        {"array parameter", Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00}), P::Unsupported},
        {"boxed enumeration", Bytes({0x01, 0x00, 0x55, 0x01, 'E', 0x00}), P::Object},
        {"boxed object in a box", Bytes({0x01, 0x00, 0x51, 0x08}), P::Object},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(Blob::Read(c.blob, std::vector<P>{c.param}), Runtime::NotSupportedException);
    }
}

}  // namespace
