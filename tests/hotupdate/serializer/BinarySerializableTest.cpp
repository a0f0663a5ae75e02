#include "hotupdate/serializer/BinarySerializable.h"

#include <gtest/gtest.h>

#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using qorm::BinarySerializable;
using qorm::DefaultStream;
using qorm::ITypeSerialize;
using qorm::IL::Help;
using qorm::IL::TypeInfo;
using Runtime::Value;

class BinarySerializableTest : public SerializerTest::ScriptFixture {};

TEST_F(BinarySerializableTest, IsEquipComparesTypesFirst) {
    EXPECT_FALSE(BinarySerializable::IsEquip(std::int32_t{1}, std::int64_t{1}));
    EXPECT_TRUE(BinarySerializable::IsEquip(Value(), Value()));
    EXPECT_FALSE(BinarySerializable::IsEquip(Value(), std::int32_t{1}));
    EXPECT_FALSE(BinarySerializable::IsEquip(std::int32_t{1}, Value()));
    EXPECT_TRUE(BinarySerializable::IsEquip(std::string("a"), std::string("a")));
    EXPECT_FALSE(BinarySerializable::IsEquip(std::string("a"), std::string("b")));
}

TEST_F(BinarySerializableTest, RegistryFindsCodecsOncePerName) {
    const ITypeSerialize* text = BinarySerializable::GetByType(Help::GetType("string"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->typeFlag(), 13);
    EXPECT_EQ(text, BinarySerializable::GetByType(Help::GetType("System.String")));
    // The script runtime's own int32 stands for the native one.
    const TypeInfo scriptInt = *m_domain->FindType("System.Int32");
    EXPECT_EQ(BinarySerializable::GetByType(scriptInt), BinarySerializable::GetByType(Help::GetType("int")));
    EXPECT_TRUE(BinarySerializable::GetType("Serial.Plain[]").IsArray());

    BinarySerializable::Release();
    EXPECT_NE(BinarySerializable::GetByType(Help::GetType("string")), nullptr);
    EXPECT_NE(BinarySerializable::GetByType(Help::GetType("Serial.Plain")), nullptr);
}

TEST_F(BinarySerializableTest, MergeFromLogsAFailureAndKeepsTheValue) {
    Value value = std::int32_t{7};
    DefaultStream empty(4);
    BinarySerializable::MergeFrom(value, &empty);
    EXPECT_EQ(value.Cast<std::int32_t>(), 7);
    DefaultStream cut(Bytes{0x80});
    cut.SetWritePos(1);
    BinarySerializable::MergeFrom(value, &cut);
    EXPECT_EQ(value.Cast<std::int32_t>(), 7);
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);

    const auto stream = BinarySerializable::WriteTo(std::int32_t{300});
    EXPECT_EQ(stream->GetBytes(), (Bytes{0xAC, 0x02}));
}

}  // namespace
