/*
 * Checks how script records are stored as named fields, in bytes and in a tree of nodes. An entry
 * in the byte form is a type flag, a field name and a block with the value, so a reader matches
 * fields by name and flag and can step over what it doesn't know. The tests write or hand-build
 * such bytes, merge them into a null or an existing object, and look at both the fields and the
 * number of logged exceptions. Damage inside a block costs one field, while damage in an entry's
 * header ends the record.
 */
#include "hotupdate/serializer/RecordSerializers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/AnyID.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/RLStream.h"
#include "platform/runtime/Errors.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace {

using qorm::AnyTypeSerialize;
using qorm::BinarySerializable;
using qorm::IL::Help;
using Runtime::Value;
using SerializerTest::Bytes;
using SerializerTest::ReadingFrom;
using SerializerTest::Written;

class RecordSerializersTest : public SerializerTest::ScriptFixture {};

TEST_F(RecordSerializersTest, GoldenRecordsWriteAndReadBack) {
    const struct {
        const char* what;
        const char* type;
        Value value;
        // The first byte is 0 for null, 1 when entries follow and 2 for an object without fields.
        // In the "Serial.Text" case 0x0D is the string flag, 0x01 'a' the name, 0x02 the block
        // length and 0x01 'x' the string itself.
        Bytes bytes;
    } cases[] = {
        {"one string field",
         "Serial.Text",
         Make("Serial.Text", {{"a", "x"}}),
         {0x01, 0x0D, 0x01, 'a', 0x02, 0x01, 'x'}},
        {"null", "Serial.Text", Value(), {0x00}},
        {"no serialisable fields", "Serial.Bare", Make("Serial.Bare"), {0x02}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qorm::ITypeSerialize& record = SerializerOf(c.type);
        EXPECT_EQ(record.typeFlag(), 0);
        EXPECT_EQ(Written(record, c.value), c.bytes);
        // Read into a null target and into an existing object.
        for (Value target : {Value(), Make(c.type)}) {
            auto in = ReadingFrom(c.bytes);
            record.MergeFrom(target, in);
            // A stored null has to clear the existing object too, and a stored object has to be
            // created where the target was null.
            EXPECT_EQ(target.IsNull(), c.value.IsNull());
            EXPECT_TRUE(BinarySerializable::IsEquip(target, c.value));
            EXPECT_EQ(in.ReadSize(), 0);
        }
    }
}

TEST_F(RecordSerializersTest, NewerVersionSkipsRenamedAndRetypedFieldsByLength) {
    const Value before =
        Make("Serial.Before", {{"first", 1}, {"renamed", 2}, {"retyped", 300}, {"last", "z"}});
    const Bytes bytes = Written(SerializerOf("Serial.Before"), before);
    // "renamed" finds no field of that name, and "retyped" was written as an integer but is a
    // string here. Both are passed over without being tried, which is why no exception is logged
    // and the values set here survive.
    Value after = Make("Serial.After", {{"renamedNow", 7}, {"retyped", "keep"}});
    auto in = ReadingFrom(bytes);
    SerializerOf("Serial.After").MergeFrom(after, in);
    EXPECT_EQ(Get(after, "first").Cast<std::int32_t>(), 1);
    EXPECT_EQ(Get(after, "renamedNow").Cast<std::int32_t>(), 7);
    EXPECT_EQ(Get(after, "retyped").Cast<std::string>(), "keep");
    EXPECT_EQ(Get(after, "last").Cast<std::string>(), "z");
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 0u);
}

// Each entry reads within its own block: a failing one and one with bytes its reader leaves both
// end at their block's end, so the next header is read where it was written.
TEST_F(RecordSerializersTest, DamagedEntryLeavesItsFieldAndTheLaterOnesRead) {
    // In the block of "first", 0x80 announces another varint byte that the block doesn't have, so
    // the field keeps its 9 and one exception is logged. The block of "retyped" is four bytes
    // long: 0x01 'x' is read and the two 0xFF are dropped without a log entry.
    const Bytes bytes = {0x01,
                         // first: a varint cut off by its block
                         0x01, 0x05, 'f', 'i', 'r', 's', 't', 0x01, 0x80,
                         // retyped: "x", then two bytes its reader does not take
                         0x0D, 0x07, 'r', 'e', 't', 'y', 'p', 'e', 'd', 0x04, 0x01, 'x', 0xFF, 0xFF,
                         // last: "z"
                         0x0D, 0x04, 'l', 'a', 's', 't', 0x02, 0x01, 'z'};
    Value after = Make("Serial.After", {{"first", 9}});
    auto in = ReadingFrom(bytes);
    SerializerOf("Serial.After").MergeFrom(after, in);
    EXPECT_EQ(Get(after, "first").Cast<std::int32_t>(), 9);
    EXPECT_EQ(Get(after, "retyped").Cast<std::string>(), "x");
    EXPECT_EQ(Get(after, "last").Cast<std::string>(), "z");
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);

    // A header that does not read ends the record for its caller.
    const Bytes cut = {0x01, 0x0D, 0x04, 'l', 'a'};
    auto cutIn = ReadingFrom(cut);
    EXPECT_THROW(SerializerOf("Serial.After").MergeFrom(after, cutIn), Runtime::Exception);
}

TEST_F(RecordSerializersTest, FiveFieldsAreFoundByNameInAnyOrder) {
    const auto& five = dynamic_cast<const AnyTypeSerialize&>(SerializerOf("Serial.Five"));
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        ASSERT_NE(five.FindFieldInfo(name), nullptr);
        EXPECT_EQ(five.FindFieldInfo(name)->Name(), name);
    }
    EXPECT_EQ(five.FindFieldInfo("f"), nullptr);
    // "e" comes before "a", and "b", "c" and "d" are absent. The null target gets a new object, in
    // which the absent "c" reads 0.
    const Bytes bytes = {0x01, 0x01, 0x01, 'e', 0x01, 0x05, 0x01, 0x01, 'a', 0x01, 0x01};
    Value target;
    auto in = ReadingFrom(bytes);
    five.MergeFrom(target, in);
    EXPECT_EQ(Get(target, "a").Cast<std::int32_t>(), 1);
    EXPECT_EQ(Get(target, "c").Cast<std::int32_t>(), 0);
    EXPECT_EQ(Get(target, "e").Cast<std::int32_t>(), 5);

    // Five copies of the field "a" give the constructor duplicate names, which it refuses, since
    // lookup by name needs them distinct.
    const std::vector<qorm::IL::FieldInfo> twice(5, *five.FindFieldInfo("a"));
    EXPECT_THROW(AnyTypeSerialize(Help::GetType("Serial.Five"), twice), Runtime::ArgumentException);
}

TEST_F(RecordSerializersTest, TreeFormKeepsOneChildPerFieldAndSkipsOtherFlags) {
    const Value before = Make("Serial.Before", {{"first", 1}, {"retyped", 3}, {"last", "z"}});
    qorm::Nested::Any0 root;
    SerializerOf("Serial.Before").WriteTo(before, root);
    // The tree uses the same marks as the bytes: 1 for a record with fields, and 13, which is
    // 0x0D, for a string child.
    EXPECT_EQ(root.valueType, 1);
    std::shared_ptr<qorm::Nested::AnyBase> child;
    ASSERT_TRUE(root.Get("last", child));
    EXPECT_EQ(child->typeFlags, 13);
    EXPECT_EQ(child->baseValue, "z");

    Value after = Make("Serial.After", {{"retyped", "keep"}});
    SerializerOf("Serial.After").MergeFrom(after, root);
    EXPECT_EQ(Get(after, "first").Cast<std::int32_t>(), 1);
    EXPECT_EQ(Get(after, "retyped").Cast<std::string>(), "keep");
    EXPECT_EQ(Get(after, "last").Cast<std::string>(), "z");

    // A null written to the tree makes the target null on reading, even though "Serial.After"
    // isn't the type that wrote it.
    qorm::Nested::Any0 none;
    SerializerOf("Serial.Text").WriteTo(Value(), none);
    SerializerOf("Serial.After").MergeFrom(after, none);
    EXPECT_TRUE(after.IsNull());
}

// Records inside records deeper than blocks may nest end where the nesting does, without
// exhausting the stack.
TEST_F(RecordSerializersTest, NestingBeyondTheBlockLimitIsCutOff) {
    constexpr int kLevels = 100;
    qorm::DefaultStream out(4096);
    // Writes one record by hand and calls itself for the record inside. "next" goes before
    // "depth", so a record's depth lies behind the whole nested block and can be read only if the
    // reader gets back to that block's end.
    const std::function<void(int)> node = [&](int level) {
        out.WriteByte(1);
        if (level < kLevels) {
            out.WriteByte(0);
            out.WriteFieldName("next");
            qorm::RLStream::Write(out, [&] { node(level + 1); });
        }
        out.WriteByte(1);
        out.WriteFieldName("depth");
        qorm::RLStream::Write(out, [&] { out.WriteVarInt32(level); });
    };
    node(0);
    Value chain;
    auto in = ReadingFrom(out.GetBytes());
    SerializerOf("Serial.Node").MergeFrom(chain, in);
    int levels = 0;
    // The bytes hold 101 records, levels 0 to 100, of which MaxNesting remain. The depth check
    // shows that the records kept, down to the innermost, still read the field that follows the
    // cut.
    for (Value walk = chain; !walk.IsNull(); walk = Get(walk, "next")) {
        EXPECT_EQ(Get(walk, "depth").Cast<std::int32_t>(), levels);
        ++levels;
    }
    EXPECT_EQ(levels, qorm::RLStream::MaxNesting);
    EXPECT_TRUE(log->Contains("Stored blocks nest more than 64 levels."));
}

}  // namespace
