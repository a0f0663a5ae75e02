/*
 * Fills a native record and the script record behind its handle with values, writes them once as
 * bytes and once as a tree, and expects both to read back equal. Root covers what native fields
 * alone can hold, and Everything supplies the script side, including nested lists, tables and a
 * list of mixed values. Filled joins the two, and ExpectSame compares a result with the original,
 * looking through the handles. A last step changes one deeply nested value to prove that the
 * comparison would have noticed a difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/reflection/RefType.h"
#include "hotupdate/serializer/AnyID.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/ObjectRefStream.h"
#include "hotupdate/serializer/ScriptCollections.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2Int.h"
#include "platform/engine/Vector3Int.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/NativeField.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace SerialTrip {

// A native record with the codecs that only native fields hold, an engine object and the script
// record behind a handle.
class Root {
public:
    virtual ~Root() = default;
    Runtime::DateTime when{};
    Engine::Vector2Int cell{};
    Engine::Vector3Int block{};
    Engine::Ptr<Engine::Component> part;
    std::shared_ptr<qorm::RefType> data;
    std::shared_ptr<qorm::RefType> anyData;
};
TAVRIX_NATIVE_CLASS(Root, "SerialTrip.Root");

[[maybe_unused]] const bool filed = [] {
    using Runtime::NativeField;
    const Runtime::NativeType& root = Runtime::TypeOf<Root>();
    root.AddField(NativeField::Of<&Root::when>("when"));
    root.AddField(NativeField::Of<&Root::cell>("cell"));
    root.AddField(NativeField::Of<&Root::block>("block"));
    root.AddField(NativeField::Of<&Root::part>("part"));
    // The attribute tells the serializer which script type "data" holds. "anyData" is filed
    // without it, so its type has to come from the stored data.
    root.AddField(
        NativeField::Of<&Root::data>("data").WithAttribute("qorm.ILSerializable", "Serial.Everything"));
    root.AddField(NativeField::Of<&Root::anyData>("anyData"));
    return true;
}();

}  // namespace SerialTrip

namespace {

using qorm::BinarySerializable;
using qorm::RefType;
using qorm::ScriptCollections;
using Runtime::Value;
using SerialTrip::Root;

class RoundTripTest : public SerializerTest::ScriptFixture {
protected:
    Value Record(std::int32_t value) { return Make("Serial.Record", {{"value", value}}); }

    // Every field holds something other than its default.
    Value Everything() {
        const char* const type = "Serial.Everything";
        // The two null rows are placeholders that give the outer list its length; the loop
        // replaces them.
        const Value grid = ListFor(type, "grid", {Value(), Value()});
        const auto& rows = dynamic_cast<const qorm::IListAnyType&>(FieldSerializer(type, "grid"));
        // The serializer of the outer list leads to the one for its rows, which can create a row
        // of the right element type.
        const auto& row = dynamic_cast<const qorm::IListAnyType&>(*rows.elementTypeSerialize());
        for (std::int32_t i = 0; i < 2; ++i) {
            Value cells = row.Create(1);
            // Row 0 gets the value 10 and row 1 gets 11, so swapped rows would be noticed.
            ScriptCollections::Set(cells, 0, Record(10 + i));
            ScriptCollections::Set(grid, i, cells);
        }
        const auto& lists = dynamic_cast<const qorm::IListAnyType&>(FieldSerializer(type, "nestedLists"));
        const Value nested = lists.Create(1);
        // Create(1) has already put an inner list at index 0, so a record can be added to it
        // straight away.
        ScriptCollections::Add(ScriptCollections::Get(nested, 0), Record(20));
        Value table = ScriptCollections::New(DeclaredField(type, "table").FieldType());
        ScriptCollections::Put(table, "k", 7);
        Value byId = ScriptCollections::New(DeclaredField(type, "byId").FieldType());
        ScriptCollections::Put(byId, 3, Record(30));
        // The unsigned values lie above the signed range of their width: 4000000000 exceeds
        // 2147483647, 60000 exceeds 32767 and 200 exceeds 127, so a mix-up of signs would change
        // them. 1.5 and -2.25 are exact in binary and can be compared without a tolerance.
        // "recordArray" and "boxes" contain a null to show that empty elements keep their place.
        return Make(
            type,
            {{"i", -5},
             {"u", 4000000000u},
             {"sb", std::int8_t{-8}},
             {"b", std::uint8_t{200}},
             {"c", u'\u00E9'},
             {"l", std::int64_t{-1} << 40},
             {"ul", ~std::uint64_t{0}},
             {"s", std::int16_t{-300}},
             {"us", std::uint16_t{60000}},
             {"f", 1.5f},
             {"d", -2.25},
             {"text", "t\xC3\xA9xt"},
             {"flag", true},
             {"plain", 2},
             {"named", 3},
             {"record", Record(1)},
             {"smart", Make("Serial.SmartChild", {{"value", 4}})},
             {"numbers", ListFor(type, "numbers", {1, 2, 3})},
             {"ints", ListFor(type, "ints", {4, 5})},
             {"words", ListFor(type, "words", {"a", "", "c"})},
             {"recordArray", ListFor(type, "recordArray", {Record(6), Value()})},
             {"records", ListFor(type, "records", {Record(7)})},
             {"grid", grid},
             {"nestedLists", nested},
             {"table", table},
             {"byId", byId},
             {"boxes", ListFor(type, "boxes",
                               {std::int32_t{5}, Record(8), ListFor(type, "numbers", {9}), "x", Value()})}});
    }

    std::shared_ptr<Root> Filled() {
        auto root = std::make_shared<Root>();
        root->when = Runtime::DateTime{637000000000000000, Runtime::DateTimeKind::Unspecified};
        root->cell = {1, -2};
        root->block = {3, 4, -5};
        root->part = world->GetTransform();
        root->data = std::make_shared<RefType>(Everything());
        root->anyData = std::make_shared<RefType>(Record(40));
        return root;
    }

    void ExpectSame(const Root& read, const Root& written) {
        EXPECT_TRUE(BinarySerializable::IsEquip(Value::Box(read), Value::Box(written)));
        // On failure this leaves ExpectSame but not the calling test; it guards the dereferences
        // that follow.
        ASSERT_TRUE(read.data && read.anyData);
        EXPECT_TRUE(BinarySerializable::IsEquip(read.data->Instance(), written.data->Instance()));
        EXPECT_TRUE(BinarySerializable::IsEquip(read.anyData->Instance(), written.anyData->Instance()));
        // The engine object must be the same one, not an equal copy.
        EXPECT_EQ(read.part, written.part);
    }

    std::shared_ptr<Engine::WorldObject> world = Engine::WorldObject::CreateTemplate("w");
};

// The count of 27 matches the entries set in Everything. A field added to the script type has to
// be given a value there as well, or the round trip would compare two defaults.
TEST_F(RoundTripTest, EveryCodecAndCollectionReadsBackEqualThroughBytesAndTree) {
    // Every field of the script record takes part.
    EXPECT_EQ(qorm::IL::Help::GetSerializeField(qorm::IL::Help::GetType("Serial.Everything")).size(), 27u);
    const std::shared_ptr<Root> written = Filled();
    const qorm::ITypeSerialize& root = *BinarySerializable::GetByType(Runtime::TypeOf<Root>());

    qorm::EngineObjectList objs;
    qorm::ObjectRefStream out(512, objs);
    root.WriteTo(Value::Box(written), out);
    // The transform in "part" is the one engine object in all this data.
    ASSERT_EQ(objs.size(), 1u);
    qorm::ObjectRefStream in(out.GetBytes(), objs);
    // out has not been read from, so the difference is the full number of bytes written.
    in.SetWritePos(out.WritePos() - out.ReadPos());
    // The new Root has empty handles, so the reader has to create both script objects itself.
    Value fromBytes = Value::Box(std::make_shared<Root>());
    root.MergeFrom(fromBytes, in);
    EXPECT_EQ(in.ReadSize(), 0);
    ExpectSame(*fromBytes.Cast<std::shared_ptr<Root>>(), *written);

    qorm::Nested::Any0 tree;
    // No object list accompanies the tree, yet "part" must come back as the same object.
    root.WriteTo(Value::Box(written), tree);
    Value fromTree = Value::Box(std::make_shared<Root>());
    root.MergeFrom(fromTree, tree);
    ExpectSame(*fromTree.Cast<std::shared_ptr<Root>>(), *written);
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 0u);

    // The comparison sees a change deep inside.
    const Value copy = fromBytes.Cast<std::shared_ptr<Root>>()->data->Instance();
    // Get hands back the stored object itself, so this changes copy in place: grid row 1, cell 0
    // goes from 11 to 99.
    Set(ScriptCollections::Get(ScriptCollections::Get(Get(copy, "grid"), 1), 0), "value", 99);
    EXPECT_FALSE(BinarySerializable::IsEquip(copy, written->data->Instance()));
}

}  // namespace
