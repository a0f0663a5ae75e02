/*
 * Exercises the codecs for primitive and engine value types in two forms: bytes in a DefaultStream
 * and text in the baseValue of an Any1 node. Codec looks a codec up in the BinarySerializable
 * registry by runtime type, and CodecOf reaches it from a C++ type, so the tests name no codec
 * class. The table test writes a value, compares the exact output, then reads it back from the
 * same stream or node. The remaining tests cover edges such as nulls, wrong types, NaN, malformed
 * text, lone surrogates, extreme doubles and the kind of a date.
 */
#include "hotupdate/serializer/Serialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/AnyID.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "platform/engine/Vector2Int.h"
#include "platform/engine/Vector3Int.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Errors.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using qorm::BinarySerializable;
using qorm::DefaultStream;
using qorm::ITypeSerialize;
using Runtime::Value;

const ITypeSerialize& Codec(const Runtime::NativeType& type) {
    // A type without a codec yields null here; throwing with the type's name makes a missing
    // registration show up as a readable test failure instead of a null dereference.
    const ITypeSerialize* codec = BinarySerializable::GetByType(type);
    if (!codec) {
        throw std::runtime_error("no codec for " + type.FullName());
    }
    return *codec;
}

template <class T>
const ITypeSerialize& CodecOf() {
    return Codec(Runtime::TypeOf<T>());
}

struct Case {
    const char* name;
    const ITypeSerialize& codec;
    // The type tag expected from typeFlag(). It is compared on its own and does not appear in the
    // expected bytes.
    std::uint8_t flag;
    Value value;
    Bytes bytes;
    const char* text;
    // Seven significant digits lose the rest.
    bool textIsExact = true;
};

TEST(SerializeTest, WritesEachPrimitiveInItsBinaryAndTextForms) {
    // Integers of 32 and 64 bits are varints, low seven bits first: 300 gives 0x2C with the
    // continuation bit, 0xAC, then 300 >> 7 = 2. A negative int32 is sign-extended to 64 bits, so
    // -1 takes nine 0xFF bytes for 63 bits and a last 0x01. Smaller integers and vector components
    // have fixed width, little-endian: 258 is 02 01. The date is its tick count in eight bytes;
    // 864000000000 ticks of 100 ns are one day, hence January 2nd of year 1.
    const Case cases[] = {
        {"int32 -1",
         CodecOf<std::int32_t>(),
         1,
         std::int32_t{-1},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01},
         "-1"},
        {"uint32", CodecOf<std::uint32_t>(), 2, std::uint32_t{300}, {0xAC, 0x02}, "300"},
        {"int8", CodecOf<std::int8_t>(), 3, std::int8_t{-2}, {0xFE}, "-2"},
        {"uint8", CodecOf<std::uint8_t>(), 4, std::uint8_t{200}, {0xC8}, "200"},
        {"char", CodecOf<char16_t>(), 5, u'\u00E9', {0xE9, 0x00}, "\xC3\xA9"},
        {"int64", CodecOf<std::int64_t>(), 6, std::int64_t{300}, {0xAC, 0x02}, "300"},
        {"uint64", CodecOf<std::uint64_t>(), 7, std::uint64_t{1}, {0x01}, "1"},
        {"int16 -1", CodecOf<std::int16_t>(), 8, std::int16_t{-1}, {0xFF, 0xFF}, "-1"},
        {"uint16", CodecOf<std::uint16_t>(), 9, std::uint16_t{258}, {0x02, 0x01}, "258"},
        {"float 1E+07", CodecOf<float>(), 10, 1e7f, {0x80, 0x96, 0x18, 0x4B}, "1E+07"},
        {"float small", CodecOf<float>(), 10, 1.2345678e-5f, {0x49, 0x20, 0x4F, 0x37}, "1.234568E-05", false},
        {"double", CodecOf<double>(), 11, 0.5, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, "0.5"},
        {"date-time",
         CodecOf<Runtime::DateTime>(),
         12,
         Value::Box(Runtime::DateTime{864000000000, {}}),
         {0x00, 0xC0, 0x69, 0x2A, 0xC9, 0x00, 0x00, 0x00},
         "01/02/0001 00:00:00"},
        {"string", CodecOf<std::string>(), 13, std::string("ab"), {0x02, 'a', 'b'}, "ab"},
        {"bool", CodecOf<bool>(), 14, true, {0x01}, "True"},
        {"vector2Int",
         CodecOf<Engine::Vector2Int>(),
         17,
         Value::Box(Engine::Vector2Int{3, -4}),
         {3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF},
         "3,-4"},
        {"vector3Int",
         CodecOf<Engine::Vector3Int>(),
         18,
         Value::Box(Engine::Vector3Int{1, 2, 3}),
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0},
         "1,2,3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.codec.typeFlag(), c.flag) << c.name;
        // Four bytes are fewer than several cases need, such as the ten of int32 -1, so the buffer
        // also has to grow during the write.
        DefaultStream s(4);
        c.codec.WriteTo(c.value, s);
        EXPECT_EQ(s.GetBytes(), c.bytes) << c.name;
        Value read;
        // No rewind is needed: writing moved the write position, while the read position is still
        // 0.
        c.codec.MergeFrom(read, s);
        EXPECT_TRUE(c.codec.IsEquals(c.value, read)) << c.name;

        qorm::Nested::Any1 node;
        c.codec.WriteTo(c.value, node);
        EXPECT_EQ(node.baseValue, c.text) << c.name;
        Value parsed;
        c.codec.MergeFrom(parsed, node);
        // Compared with the flag rather than expected true, so a lossy case must really differ:
        // 1.2345678e-5 is written as 1.234568E-05 and parses to another float.
        EXPECT_EQ(c.codec.IsEquals(c.value, parsed), c.textIsExact) << c.name;
    }
}

TEST(SerializeTest, BooleanReadsAnyNonZeroByteAsTrue) {
    DefaultStream s(Bytes{0x02, 0x00});
    // A stream built over bytes starts with write position 0, which leaves nothing readable until
    // it is moved past the two bytes.
    s.SetWritePos(2);
    Value value;
    CodecOf<bool>().MergeFrom(value, s);
    EXPECT_TRUE(value.Cast<bool>());
    // value still holds true from the first read, so this also shows that MergeFrom replaces what
    // was there.
    CodecOf<bool>().MergeFrom(value, s);
    EXPECT_FALSE(value.Cast<bool>());
}

TEST(SerializeTest, NullsAndOtherTypesAreRefusedBeforeWriting) {
    DefaultStream s(8);
    // The boxed type must match exactly: an int64 is refused by the int32 codec although 1 would
    // fit.
    EXPECT_THROW(CodecOf<std::int32_t>().WriteTo(Value(std::int64_t{1}), s), Runtime::InvalidCastException);
    EXPECT_THROW(CodecOf<std::int32_t>().WriteTo(Value(), s), Runtime::NullReferenceException);
    EXPECT_EQ(s.WritePos(), 0);
    // The two sides differ: a null on the left raises, while a null on the right merely compares
    // unequal.
    EXPECT_THROW(CodecOf<std::int32_t>().IsEquals(Value(), 1), Runtime::NullReferenceException);
    EXPECT_FALSE(CodecOf<std::int32_t>().IsEquals(5, Value()));

    // A null string is one zero byte, and no text at all.
    CodecOf<std::string>().WriteTo(Value(), s);
    EXPECT_EQ(s.GetBytes(), Bytes{0x00});
    qorm::Nested::Any1 node;
    // Starting from old text shows that writing null clears the node instead of leaving it as it
    // was.
    node.baseValue = "old";
    CodecOf<std::string>().WriteTo(Value(), node);
    EXPECT_FALSE(node.baseValue);
    Value text = "x";
    CodecOf<std::string>().MergeFrom(text, node);
    EXPECT_TRUE(text.IsNull());
}

TEST(SerializeTest, FloatEqualityTreatsNaNAsEqual) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Neither a plain == nor a comparison of bits would do: NaN == NaN is false, while 0.0 and
    // -0.0 are equal but differ in the sign bit.
    EXPECT_TRUE(CodecOf<float>().IsEquals(nan, nan));
    EXPECT_TRUE(CodecOf<double>().IsEquals(0.0, -0.0));
    EXPECT_FALSE(CodecOf<float>().IsEquals(1.0f, nan));
}

TEST(SerializeTest, TextFormsParseOrFail) {
    const auto parse = [](const ITypeSerialize& codec, const char* text) {
        qorm::Nested::Any1 node;
        node.baseValue = text;
        Value value;
        codec.MergeFrom(value, node);
        return value;
    };
    // Components beyond those the vector has are ignored, so the 9 is dropped; too few of them
    // raise an index error.
    const Value vector = parse(CodecOf<Engine::Vector2Int>(), "3,-4,9");
    EXPECT_EQ(vector.Cast<Engine::Vector2Int>(), (Engine::Vector2Int{3, -4}));
    EXPECT_THROW(parse(CodecOf<Engine::Vector2Int>(), "3"), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(parse(CodecOf<char16_t>(), "ab"), Runtime::FormatException);
    EXPECT_THROW(parse(CodecOf<bool>(), "yes"), Runtime::FormatException);
    // Parsing is looser than writing: lower case and surrounding spaces are accepted, though the
    // written form is "True".
    EXPECT_TRUE(parse(CodecOf<bool>(), " true ").Cast<bool>());
    EXPECT_THROW(parse(CodecOf<std::uint8_t>(), "256"), Runtime::OverflowException);
    // The year-first form is accepted as input too, while ToString gives the month first.
    EXPECT_EQ(parse(CodecOf<Runtime::DateTime>(), "2024-02-29 13:05:09").Cast<Runtime::DateTime>().ToString(),
              "02/29/2024 13:05:09");
    EXPECT_THROW(parse(CodecOf<Runtime::DateTime>(), "02/30/2024 00:00:00"), Runtime::FormatException);
    // A fresh node has no text. The int32 codec raises on that, whereas the string codec reads it
    // as null.
    qorm::Nested::Any1 empty;
    Value value;
    EXPECT_THROW(CodecOf<std::int32_t>().MergeFrom(value, empty), Runtime::ArgumentNullException);
}

TEST(SerializeTest, TheTreeFormRefusesALoneSurrogateAndReadsEveryFiniteDoubleBack) {
    // These are both ends of the high and the low surrogate range. Half a pair has no UTF-8 form,
    // so it can't become node text.
    for (const char16_t unit : {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF'}) {
        qorm::Nested::Any1 node;
        EXPECT_THROW(CodecOf<char16_t>().WriteTo(Value(unit), node), Runtime::ArgumentException) << int(unit);
    }
    constexpr double largest = std::numeric_limits<double>::max();
    struct DoubleCase {
        double value;
        const char* text;
        double read;
    };
    // Text keeps 15 significant digits. The largest double rounds up to 1.79769313486232E+308,
    // which lies beyond the finite range, yet must read back as the largest double and not as
    // infinity. Digits past the 15th are lost: 0.1 + 0.2 is slightly above 0.3 and returns as 0.3.
    const DoubleCase doubles[] = {
        {largest, "1.79769313486232E+308", largest},
        {-largest, "-1.79769313486232E+308", -largest},
        {1.7976931348623e308, "1.7976931348623E+308", 1.7976931348623e308},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324", 4.94065645841247e-324},
        {0.1 + 0.2, "0.3", 0.3},
    };
    for (const DoubleCase& c : doubles) {
        qorm::Nested::Any1 node;
        CodecOf<double>().WriteTo(Value(c.value), node);
        EXPECT_EQ(node.baseValue, c.text);
        Value read;
        CodecOf<double>().MergeFrom(read, node);
        EXPECT_EQ(read.Cast<double>(), c.read) << c.text;
    }
}

TEST(SerializeTest, DateTimeKeepsItsTicksAndReadsUnspecified) {
    // The odd 123 ticks at the end would expose any rounding to coarser units. The kind isn't
    // stored, so Local comes back as Unspecified.
    const Runtime::DateTime local{638400000000000123, Runtime::DateTimeKind::Local};
    DefaultStream s(8);
    CodecOf<Runtime::DateTime>().WriteTo(Value::Box(local), s);
    Value read;
    CodecOf<Runtime::DateTime>().MergeFrom(read, s);
    EXPECT_EQ(read.Cast<Runtime::DateTime>().ticks, local.ticks);
    EXPECT_EQ(read.Cast<Runtime::DateTime>().kind, Runtime::DateTimeKind::Unspecified);
}

}  // namespace
