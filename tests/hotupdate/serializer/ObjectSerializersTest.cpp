#include "hotupdate/serializer/ObjectSerializers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "platform/runtime/Errors.h"
#include "platform/script/Object.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace {

using qorm::BinarySerializable;
using qorm::ObjectSerialize;
using qorm::IL::Help;
using Runtime::Value;
using SerializerTest::Bytes;
using SerializerTest::ReadingFrom;
using SerializerTest::Written;
using TypeDesc = qorm::ObjectSerialize::TypeDesc;

class ObjectSerializersTest : public SerializerTest::ScriptFixture {
protected:
    static const qorm::ITypeSerialize& RootObject() {
        return *BinarySerializable::GetByType(Runtime::NativeType::Object());
    }
    static Bytes DescriptorBytes(const TypeDesc& desc) {
        qorm::DefaultStream out(64);
        desc.Write(out);
        return out.GetBytes();
    }
};

TEST_F(ObjectSerializersTest, ValuesCarryTheirRuntimeType) {
    const Bytes single = {0x01, 0x00, 0x0D, 'S', 'y', 's', 't',  'e',  'm',  '.',
                          'S',  'i',  'n',  'g', 'l', 'e', 0x00, 0x00, 0x80, 0x3F};
    const struct {
        const char* what;
        Value value;
        Bytes bytes;
    } cases[] = {
        {"int32", std::int32_t{5}, {0x01, 0x6A, 0x05}},
        {"string", "x", {0x01, 0x6E, 0x01, 'x'}},
        {"float by name", 1.0f, single},
        {"null", Value(), {0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written(RootObject(), c.value), c.bytes);
        Value read = std::int64_t{9};
        auto in = ReadingFrom(c.bytes);
        RootObject().MergeFrom(read, in);
        EXPECT_TRUE(BinarySerializable::IsEquip(read, c.value));
        EXPECT_EQ(in.ReadSize(), 0);
    }
    // Nothing would be stored of a bare object but its description, over and over.
    const Value bare = Value::Box(Script::Object::New(*m_domain->FindType("System.Object")));
    EXPECT_THROW(Written(RootObject(), bare), Runtime::NotSupportedException);
}

TEST_F(ObjectSerializersTest, DescriptorsNestDepthFirst) {
    const struct {
        const char* what;
        qorm::IL::TypeInfo type;
        Bytes bytes;
    } cases[] = {
        {"list of lists of strings", DeclaredField("Serial.Shelf", "nested").FieldType(), {0x02, 0x02, 0x6E}},
        {"dictionary from int to A.B",
         DeclaredField("Serial.Shelf", "byId").FieldType(),
         {0x03, 0x6A, 0x00, 0x03, 'A', '.', 'B'}},
        {"root object", Runtime::NativeType::Object(), {0x64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DescriptorBytes(TypeDesc::Get(c.type)), c.bytes);
        auto in = ReadingFrom(c.bytes);
        TypeDesc read;
        read.Reader(in);
        // The runtime may hand out another handle for the same constructed type.
        EXPECT_EQ(read.GetCurrentType().FullName(), Help::GetRealType(c.type).FullName());
    }
    EXPECT_EQ(TypeDesc::Get(Runtime::NativeType::Object()).ToBase64(), "ZA==");
    EXPECT_EQ(TypeDesc::CreateByBase64("ZA==").flag, 100);
    EXPECT_THROW(TypeDesc::CreateByBase64("bw==").GetCurrentType(), Runtime::KeyNotFoundException);
}

TEST_F(ObjectSerializersTest, DescriptorsDeeperThanThirtyTwoLevelsAreRefused) {
    for (const int levels : {31, 32}) {
        Bytes bytes(static_cast<std::size_t>(levels), 0x01);
        bytes.push_back(0x6A);
        auto in = ReadingFrom(bytes);
        TypeDesc desc;
        if (levels < 32) {
            EXPECT_NO_THROW(desc.Reader(in));
        } else {
            EXPECT_THROW(desc.Reader(in), Runtime::FormatException);
        }
    }
}

TEST_F(ObjectSerializersTest, ReadingMergesIntoTheSameRuntimeTypeAndReplacesAnother) {
    const Value stored = Make("Serial.Record", {{"value", 2}});
    const Bytes bytes = Written(RootObject(), stored);
    const Value existing = Make("Serial.Record", {{"value", 1}});
    Value target = existing;
    auto in = ReadingFrom(bytes);
    RootObject().MergeFrom(target, in);
    EXPECT_EQ(Get(existing, "value").Cast<std::int32_t>(), 2);

    Value text = "old";
    auto again = ReadingFrom(bytes);
    RootObject().MergeFrom(text, again);
    EXPECT_EQ(Help::GetInstanceType(text), Help::GetType("Serial.Record"));
}

TEST_F(ObjectSerializersTest, ADescribedTypeTheSerializerDoesNotStoreIsRefused) {
    qorm::DefaultStream out(64);
    out.WriteByte(1);
    out.WriteByte(0);
    out.WriteString("qorm.RefType");
    Value kept = std::int32_t{4};
    auto in = ReadingFrom(out.GetBytes());
    RootObject().MergeFrom(kept, in);
    EXPECT_EQ(kept.Cast<std::int32_t>(), 4);
    EXPECT_TRUE(log->Contains("type:qorm.RefType is not serializable!"));
}

TEST_F(ObjectSerializersTest, SmartFieldsKeepTheirSubclass) {
    const qorm::ITypeSerialize& smart = SerializerOf("Serial.Smart");
    const Value child = Make("Serial.SmartChild", {{"value", 3}});
    const Bytes bytes = Written(smart, child);
    Bytes name = {0x11};
    name.insert(name.end(),
                {'S', 'e', 'r', 'i', 'a', 'l', '.', 'S', 'm', 'a', 'r', 't', 'C', 'h', 'i', 'l', 'd'});
    EXPECT_TRUE(std::equal(name.begin(), name.end(), bytes.begin()));
    for (Value target : {Value(), Make("Serial.Smart")}) {
        auto in = ReadingFrom(bytes);
        smart.MergeFrom(target, in);
        EXPECT_EQ(Help::GetInstanceType(target), Help::GetType("Serial.SmartChild"));
        EXPECT_EQ(Get(target, "value").Cast<std::int32_t>(), 3);
    }
    // The marked type itself is its plain record after the name.
    const Value base = Make("Serial.Smart", {{"value", 8}});
    const Bytes own = Written(smart, base);
    const Bytes record = Written(dynamic_cast<const qorm::SmartSerializer&>(smart).baseTypeSerialize(), base);
    EXPECT_TRUE(std::equal(record.rbegin(), record.rend(), own.rbegin()));

    // A stored name of a type the serializer does not store leaves the value too.
    qorm::DefaultStream refused(64);
    refused.WriteString("qorm.RefType");
    Value unchanged = base;
    auto refusedIn = ReadingFrom(refused.GetBytes());
    smart.MergeFrom(unchanged, refusedIn);
    EXPECT_EQ(Get(unchanged, "value").Cast<std::int32_t>(), 8);
    EXPECT_TRUE(log->Contains("type:qorm.RefType is not serializable!"));

    // A stored null leaves the field's value.
    EXPECT_EQ(Written(smart, Value()), Bytes{0x00});
    Value kept = base;
    auto in = ReadingFrom(Bytes{0x00});
    smart.MergeFrom(kept, in);
    EXPECT_EQ(Get(kept, "value").Cast<std::int32_t>(), 8);
}

}  // namespace
