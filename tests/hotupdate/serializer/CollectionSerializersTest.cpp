#include "hotupdate/serializer/CollectionSerializers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/AnyID.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/ScriptCollections.h"
#include "platform/runtime/Errors.h"
#include "platform/script/Object.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace {

using qorm::BinarySerializable;
using qorm::ScriptCollections;
using qorm::IL::Help;
using Runtime::Value;
using SerializerTest::Bytes;
using SerializerTest::ReadingFrom;
using SerializerTest::Written;

class CollectionSerializersTest : public SerializerTest::ScriptFixture {
protected:
    static const qorm::ITypeSerialize& Shelf(const std::string& field) {
        return FieldSerializer("Serial.Shelf", field);
    }
    static Value Table(const std::vector<std::pair<std::string, std::int32_t>>& entries) {
        Value table = ScriptCollections::New(DeclaredField("Serial.Shelf", "table").FieldType());
        for (const auto& [key, value] : entries) {
            ScriptCollections::Put(table, key, value);
        }
        return table;
    }
    static std::vector<Value> Records(std::initializer_list<std::int32_t> values) {
        std::vector<Value> records;
        for (const std::int32_t value : values) {
            records.push_back(Make("Serial.Record", {{"value", value}}));
        }
        return records;
    }
};

TEST_F(CollectionSerializersTest, GoldenCollectionsWriteAndReadBack) {
    const struct {
        const char* what;
        const char* field;
        Value value;
        Bytes bytes;
    } cases[] = {
        {"strings a and b",
         "words",
         ListFor("Serial.Shelf", "words", {"a", "b"}),
         {0x01, 0x0D, 0x02, 0x02, 0x01, 'a', 0x02, 0x01, 'b'}},
        {"empty int32 list", "numbers", ListFor("Serial.Shelf", "numbers", {}), {0x01, 0x01, 0x00}},
        {"null list", "numbers", Value(), {0x00}},
        {"k to 7", "table", Table({{"k", 7}}), {0x01, 0x01, 0x02, 0x01, 'k', 0x01, 0x07}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written(Shelf(c.field), c.value), c.bytes);
        Value read;
        auto in = ReadingFrom(c.bytes);
        Shelf(c.field).MergeFrom(read, in);
        EXPECT_TRUE(BinarySerializable::IsEquip(read, c.value));
        EXPECT_EQ(in.ReadSize(), 0);
    }
}

TEST_F(CollectionSerializersTest, ListOfTheStoredLengthIsMergedInPlaceAnotherReplaced) {
    const qorm::ITypeSerialize& records = Shelf("records");
    const Bytes bytes = Written(records, ListFor("Serial.Shelf", "records", Records({1, 2, 3})));

    const std::vector<Value> held = Records({7, 8, 9});
    const Value three = ListFor("Serial.Shelf", "records", held);
    Value target = three;
    auto in = ReadingFrom(bytes);
    records.MergeFrom(target, in);
    EXPECT_EQ(target.Cast<std::shared_ptr<Script::Object>>(), three.Cast<std::shared_ptr<Script::Object>>());
    EXPECT_EQ(Get(held[2], "value").Cast<std::int32_t>(), 3);

    const Value two = ListFor("Serial.Shelf", "records", Records({7, 8}));
    target = two;
    auto again = ReadingFrom(bytes);
    records.MergeFrom(target, again);
    EXPECT_EQ(ScriptCollections::Count(two), 2);
    ASSERT_EQ(ScriptCollections::Count(target), 3);
    EXPECT_EQ(Get(ScriptCollections::Get(target, 2), "value").Cast<std::int32_t>(), 3);
    // The fresh list is of the field's own type, so the record can hold it.
    const Value shelf = Make("Serial.Shelf");
    EXPECT_NO_THROW(Set(shelf, "records", target));
}

TEST_F(CollectionSerializersTest, ElementsOfAnotherTypeLeaveTheValue) {
    const Bytes numbers = Written(Shelf("numbers"), ListFor("Serial.Shelf", "numbers", {1, 2}));
    Value words = ListFor("Serial.Shelf", "words", {"z"});
    const Value before = words;
    auto in = ReadingFrom(numbers);
    Shelf("words").MergeFrom(words, in);
    EXPECT_EQ(in.ReadSize(), 0);
    EXPECT_TRUE(BinarySerializable::IsEquip(words, ListFor("Serial.Shelf", "words", {"z"})));
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 0u);
}

// Each element ends at its block's end, whether it read, left bytes or failed.
TEST_F(CollectionSerializersTest, ElementsReadWithinTheirOwnBlocks) {
    const Bytes bytes = {0x01, 0x01, 0x03, 0x02, 0x05, 0xFF, 0x01, 0x80, 0x01, 0x07};
    Value numbers;
    auto in = ReadingFrom(bytes);
    Shelf("numbers").MergeFrom(numbers, in);
    EXPECT_TRUE(BinarySerializable::IsEquip(numbers, ListFor("Serial.Shelf", "numbers", {5, 0, 7})));
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);
}

TEST_F(CollectionSerializersTest, CountsBeyondTheDataAreRefusedBeforeAnythingIsMade) {
    const struct {
        const char* field;
        Bytes bytes;
    } cases[] = {{"numbers", {0x01, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
                 {"numbers", {0x01, 0x01, 0x03, 0x01, 0x05}},
                 {"table", {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Value kept;
        auto in = ReadingFrom(c.bytes);
        EXPECT_THROW(Shelf(c.field).MergeFrom(kept, in), Runtime::FormatException);
        EXPECT_TRUE(kept.IsNull());
    }
}

TEST_F(CollectionSerializersTest, DictionaryMergesIntoTheExistingOne) {
    const Bytes bytes = Written(Shelf("table"), Table({{"k", 7}, {"m", 1}}));
    Value table = Table({{"k", 0}, {"old", 5}});
    auto in = ReadingFrom(bytes);
    Shelf("table").MergeFrom(table, in);
    EXPECT_TRUE(BinarySerializable::IsEquip(table, Table({{"k", 7}, {"old", 5}, {"m", 1}})));
    EXPECT_FALSE(BinarySerializable::IsEquip(table, Table({{"k", 7}, {"old", 5}, {"n", 1}})));
}

TEST_F(CollectionSerializersTest, KeysOfAClassCompareByTheirFields) {
    const auto byRecord = [&](std::vector<std::pair<std::int32_t, std::int32_t>> entries) {
        Value map = ScriptCollections::New(DeclaredField("Serial.Shelf", "byRecord").FieldType());
        for (const auto& [key, value] : entries) {
            ScriptCollections::Put(map, Make("Serial.Record", {{"value", key}}), value);
        }
        return map;
    };
    EXPECT_TRUE(BinarySerializable::IsEquip(byRecord({{1, 2}}), byRecord({{1, 2}})));
    EXPECT_FALSE(BinarySerializable::IsEquip(byRecord({{1, 2}}), byRecord({{3, 2}})));
    EXPECT_FALSE(BinarySerializable::IsEquip(byRecord({{1, 2}}), byRecord({{1, 4}})));
    // Keys of equal fields pair each with its own entry.
    EXPECT_TRUE(BinarySerializable::IsEquip(byRecord({{1, 2}, {1, 3}}), byRecord({{1, 3}, {1, 2}})));
    EXPECT_FALSE(BinarySerializable::IsEquip(byRecord({{1, 2}, {1, 2}}), byRecord({{1, 2}, {1, 3}})));
}

TEST_F(CollectionSerializersTest, TreeFormKeysElementsAndEntries) {
    qorm::Nested::Any0 list;
    Shelf("words").WriteTo(ListFor("Serial.Shelf", "words", {"a", "b", "c"}), list);
    EXPECT_EQ(list.listCount, 3);
    EXPECT_EQ(list.elementTypeFlags, 13);
    std::vector<std::string> keys;
    for (const auto& child : list.items()) {
        keys.push_back(child->dataKey);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"[0]", "[1]", "[2]"}));
    Value words;
    Shelf("words").MergeFrom(words, list);
    EXPECT_TRUE(BinarySerializable::IsEquip(words, ListFor("Serial.Shelf", "words", {"a", "b", "c"})));

    qorm::Nested::Any0 map;
    map.dataKey = "table";
    Shelf("table").WriteTo(Table({{"k", 7}, {"m", 1}}), map);
    keys.clear();
    for (const auto& child : map.items()) {
        keys.push_back(child->dataKey);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"key:0", "value:0", "key:1", "value:1"}));
    auto items = map.items();
    items.pop_back();
    map.SetItems(items);
    Value table;
    Shelf("table").MergeFrom(table, map);
    EXPECT_TRUE(log->Contains("dic table 1 value not find value!"));
    EXPECT_TRUE(BinarySerializable::IsEquip(table, Table({{"k", 7}})));
}

TEST_F(CollectionSerializersTest, FreshCollectionsHoldDefaults) {
    const auto& numbers = dynamic_cast<const qorm::IListAnyType&>(Shelf("numbers"));
    EXPECT_TRUE(
        BinarySerializable::IsEquip(numbers.Create(3), ListFor("Serial.Shelf", "numbers", {0, 0, 0})));
    const auto& ints = dynamic_cast<const qorm::IListAnyType&>(FieldSerializer("Serial.Everything", "ints"));
    EXPECT_EQ(ScriptCollections::Count(ints.Create(0)), 0);
    const auto& grid = dynamic_cast<const qorm::IListAnyType&>(FieldSerializer("Serial.Everything", "grid"));
    const Value rows = grid.Create(2);
    ASSERT_EQ(ScriptCollections::Count(rows), 2);
    EXPECT_EQ(ScriptCollections::Count(ScriptCollections::Get(rows, 1)), 0);
}

}  // namespace
