#include "hotupdate/serializer/EnumSerializers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/AnyID.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "hotupdate/serializer/Str2Enum.h"
#include "platform/runtime/Errors.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace SerialNative {

enum class Access : std::int32_t { None = 0, Read = 1, Write = 2, Run = 4 };
TAVRIX_NATIVE_TYPE(Access, "SerialNative.Access");

enum class Small : std::int16_t { One = 1 };
TAVRIX_NATIVE_TYPE(Small, "SerialNative.Small");

}  // namespace SerialNative

namespace {

using Bytes = std::vector<std::uint8_t>;
using qorm::BinarySerializable;
using qorm::DefaultStream;
using qorm::ITypeSerialize;
using qorm::Str2Enum;
using qorm::IL::Help;
using qorm::IL::TypeInfo;
using Runtime::Value;

class EnumSerializersTest : public SerializerTest::ScriptFixture {
protected:
    EnumSerializersTest() {
        Runtime::TypeOf<SerialNative::Access>().SetEnumMembers(
            {{"None", 0}, {"Read", 1}, {"Write", 2}, {"Run", 4}}, true);
        Runtime::TypeOf<SerialNative::Small>().SetEnumMembers({{"One", 1}}, false);
    }

    const ITypeSerialize& Of(const char* name) { return *BinarySerializable::GetByType(Help::GetType(name)); }

    Bytes Written(const ITypeSerialize& serializer, const Value& value) {
        DefaultStream s(4);
        serializer.WriteTo(value, s);
        return s.GetBytes();
    }
};

TEST_F(EnumSerializersTest, InterpretedEnumsByNumberOrByName) {
    const ITypeSerialize& plain = Of("Serial.Plain");
    EXPECT_EQ(plain.typeFlag(), 15);
    EXPECT_EQ(Written(plain, 3), Bytes{0x03});
    EXPECT_EQ(Written(plain, -1).size(), 10u);
    EXPECT_EQ(&plain, &Of("Serial.Plain"));

    const ITypeSerialize& named = Of("Serial.Named");
    EXPECT_EQ(named.typeFlag(), 16);
    EXPECT_EQ(Written(named, 3), (Bytes{0x01, 'B'}));
    // A number no member has is written as its digits.
    EXPECT_EQ(Written(named, 9), (Bytes{0x01, '9'}));

    DefaultStream s(Bytes{0x01, 'B', 0x00, 0x01, 'Z'});
    s.SetWritePos(5);
    Value value;
    named.MergeFrom(value, s);
    EXPECT_EQ(value.Cast<std::int32_t>(), 3);
    named.MergeFrom(value, s);
    EXPECT_EQ(value.Cast<std::int32_t>(), 0);
    named.MergeFrom(value, s);  // not a member: the first one
    EXPECT_EQ(value.Cast<std::int32_t>(), 1);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
}

TEST_F(EnumSerializersTest, NamesAndNumbersOfInterpretedEnums) {
    const TypeInfo twins = Help::GetType("Serial.Twins");
    EXPECT_EQ(Str2Enum::GetEnumStr(1, twins), "B2");
    EXPECT_EQ(Str2Enum::To("B", twins).Cast<std::int32_t>(), 1);

    const TypeInfo five = Help::GetType("Serial.StartsAtFive");
    EXPECT_EQ(Str2Enum::To("nomember", five).Cast<std::int32_t>(), 5);
    EXPECT_EQ(Str2Enum::To("7", five).Cast<std::int32_t>(), 7);
    EXPECT_EQ(Str2Enum::To("", five).Cast<std::int32_t>(), 0);
    EXPECT_EQ(Str2Enum::GetMaxEnumValue(Help::GetType("Serial.Negative")), 0);
    EXPECT_EQ(Str2Enum::GetMaxEnumValue(five), 6);

    Value value;
    EXPECT_TRUE(Str2Enum::TryParse("B", five, value));
    EXPECT_EQ(value.Cast<std::int32_t>(), 6);
    EXPECT_FALSE(Str2Enum::TryParse("Q", five, value));
    EXPECT_TRUE(value.IsNull());

    // An enumeration without members has no first one to fall back on.
    EXPECT_EQ(Str2Enum::To("x", Help::GetType("Serial.Empty")).Cast<std::int32_t>(), 0);
    EXPECT_TRUE(log->Contains("type:Empty not find x!"));
    EXPECT_THROW(Str2Enum::Get(Help::GetType("string")), Runtime::InvalidCastException);
}

TEST_F(EnumSerializersTest, NativeEnumsKeepTheirTypeAndFlagTexts) {
    const TypeInfo access = Runtime::TypeOf<SerialNative::Access>();
    const ITypeSerialize& byNumber = *BinarySerializable::GetByType(access);
    EXPECT_EQ(byNumber.typeFlag(), 15);
    Value value;
    DefaultStream s(Bytes{0x06});
    s.SetWritePos(1);
    byNumber.MergeFrom(value, s);
    EXPECT_EQ(value.Cast<SerialNative::Access>(), static_cast<SerialNative::Access>(6));

    const qorm::EnumStringTypeSerialize byName(access);
    EXPECT_EQ(byName.typeFlag(), 16);
    qorm::Nested::Any1 node;
    byName.WriteTo(value, node);
    EXPECT_EQ(node.baseValue, "Write, Run");
    Value read;
    byName.MergeFrom(read, node);
    EXPECT_EQ(read.Cast<SerialNative::Access>(), static_cast<SerialNative::Access>(6));

    EXPECT_EQ(Str2Enum::To("Fly", access).Cast<std::int32_t>(), 0);
    EXPECT_TRUE(log->Contains("type:Access not find Fly!"));
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);

    // Only int32 storage travels by number.
    const Value small = Value::Box(SerialNative::Small::One);
    EXPECT_THROW(Written(*BinarySerializable::GetByType(Runtime::TypeOf<SerialNative::Small>()), small),
                 Runtime::InvalidCastException);
}

}  // namespace
