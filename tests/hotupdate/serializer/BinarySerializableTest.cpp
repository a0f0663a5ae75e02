#include "hotupdate/serializer/BinarySerializable.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/reflection/RefType.h"
#include "hotupdate/serializer/CollectionSerializers.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "hotupdate/serializer/EnumSerializers.h"
#include "hotupdate/serializer/ObjectSerializers.h"
#include "hotupdate/serializer/RecordSerializers.h"
#include "hotupdate/serializer/ReferenceSerializers.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/NativeField.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace SerialNative {

class Panel {
public:
    virtual ~Panel() = default;
    std::shared_ptr<qorm::RefType> anyHandle;
    std::shared_ptr<qorm::RefType> recordHandle;
    std::shared_ptr<qorm::RefType> missingHandle;
    int count = 0;
};
TAVRIX_NATIVE_CLASS(Panel, "SerialNative.Panel");

// Filed once for the process, as classes file their members at start-up.
void FilePanel() {
    [[maybe_unused]] static const bool filed = [] {
        using Runtime::NativeField;
        const Runtime::NativeType& panel = Runtime::TypeOf<Panel>();
        panel.AddField(NativeField::Of<&Panel::anyHandle>("anyHandle"));
        panel.AddField(NativeField::Of<&Panel::recordHandle>("recordHandle")
                           .WithAttribute("qorm.ILSerializable", "Serial.Record"));
        panel.AddField(NativeField::Of<&Panel::missingHandle>("missingHandle")
                           .WithAttribute("qorm.ILSerializable", "Serial.Missing"));
        panel.AddField(NativeField::Of<&Panel::count>("count"));
        return true;
    }();
}

}  // namespace SerialNative

namespace {

using Bytes = std::vector<std::uint8_t>;
using qorm::BinarySerializable;
using qorm::DefaultStream;
using qorm::ITypeSerialize;
using qorm::IL::Help;
using qorm::IL::TypeInfo;
using Runtime::Value;

class BinarySerializableTest : public SerializerTest::ScriptFixture {
protected:
    const qorm::IL::FieldInfo& Field(const TypeInfo& type, const std::string& name) {
        const qorm::IL::FieldInfo* field = Help::GetField(type, name);
        if (!field) {
            throw std::runtime_error("no field " + name);
        }
        return *field;
    }
    const qorm::IL::FieldInfo& HolderField(const std::string& name) {
        return Field(Help::GetType("Serial.Holder"), name);
    }
};

TEST_F(BinarySerializableTest, GetByTypeTakesTheFirstMatchingRule) {
    const struct {
        const char* what;
        TypeInfo type;
        std::uint8_t flag;
        const std::type_info& kind;
    } cases[] = {
        {"codec", Help::GetType("string"), 13, typeid(qorm::Serialize<std::string>)},
        // Only types derived from the engine's object type are references.
        {"engine object type", Runtime::TypeOf<Engine::Object>(), 0, typeid(qorm::AnyTypeSerialize)},
        {"component", Runtime::TypeOf<Engine::Component>(), 20, typeid(qorm::EngineObjectSerialize)},
        {"root object", Runtime::NativeType::Object(), 202, typeid(qorm::ObjectSerialize)},
        {"script root object", *m_domain->FindType("System.Object"), 202, typeid(qorm::ObjectSerialize)},
        {"enum", Help::GetType("Serial.Plain"), 15, typeid(qorm::HotEnumTypeSerialize)},
        {"enum by name", Help::GetType("Serial.Named"), 16, typeid(qorm::HotEnumStringTypeSerialize)},
        {"array", BinarySerializable::GetType("Serial.Record[]"), 100, typeid(qorm::ArrayAnyType)},
        {"list", HolderField("numbers").FieldType(), 100, typeid(qorm::ListAnyType)},
        {"dictionary", HolderField("table").FieldType(), 101, typeid(qorm::DictionaryType)},
        {"smart", Help::GetType("Serial.Smart"), 200, typeid(qorm::SmartSerializer)},
        {"smart subclass", Help::GetType("Serial.SmartChild"), 0, typeid(qorm::AnyTypeSerialize)},
        {"agent", Help::GetType("Serial.Agent"), 21, typeid(qorm::ScriptAgentSerialize)},
        {"record", Help::GetType("Serial.Record"), 0, typeid(qorm::AnyTypeSerialize)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ITypeSerialize* serializer = BinarySerializable::GetByType(c.type);
        ASSERT_NE(serializer, nullptr);
        EXPECT_EQ(serializer->typeFlag(), c.flag);
        EXPECT_EQ(typeid(*serializer), c.kind);
        EXPECT_EQ(serializer, BinarySerializable::GetByType(c.type));
    }
    EXPECT_EQ(BinarySerializable::GetByType(Runtime::TypeOf<Engine::Transform>()),
              BinarySerializable::GetByType(Runtime::TypeOf<Engine::Component>()));
    const auto* record = dynamic_cast<const qorm::AnyTypeSerialize*>(
        BinarySerializable::GetByType(Help::GetType("Serial.Record")));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->FindFieldInfo("value"), nullptr);
    EXPECT_EQ(record->FindFieldInfo("missing"), nullptr);
    const auto* list = dynamic_cast<const qorm::ListAnyType*>(
        BinarySerializable::GetByType(HolderField("numbers").FieldType()));
    EXPECT_EQ(list->elementTypeSerialize(), BinarySerializable::GetByType(Help::GetType("int")));
}

TEST_F(BinarySerializableTest, InterpretedFieldsOfInterpretedElementsNestPerLevel) {
    const TypeInfo record = Help::GetType("Serial.Record");
    const struct {
        const char* field;
        bool isList;
        int depth;
    } nested[] = {{"records", true, 1}, {"grid", false, 2}, {"lists", false, 2}};
    for (const auto& c : nested) {
        SCOPED_TRACE(c.field);
        const auto* hot = dynamic_cast<const qorm::HotArrayAnyType*>(
            BinarySerializable::GetByFieldInfo(HolderField(c.field)));
        ASSERT_NE(hot, nullptr);
        EXPECT_EQ(hot->isListType(), c.isList);
        EXPECT_EQ(hot->arrayCount(), c.depth);
        EXPECT_EQ(hot->elementType(), record);
        EXPECT_EQ(hot, BinarySerializable::GetByFieldInfo(HolderField(c.field)));
        const auto* inner = dynamic_cast<const qorm::HotArrayAnyType*>(hot->elementTypeSerialize());
        if (c.depth == 1) {
            EXPECT_EQ(hot->elementTypeSerialize(), BinarySerializable::GetByType(record));
        } else {
            ASSERT_NE(inner, nullptr);
            EXPECT_EQ(inner->arrayCount(), c.depth - 1);
            EXPECT_EQ(inner->isListType(), c.isList);
        }
    }
    // Elements of native types go by the field's type.
    for (const char* field : {"numbers", "ints", "any", "plain", "record"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(BinarySerializable::GetByFieldInfo(HolderField(field)),
                  BinarySerializable::GetByType(HolderField(field).FieldType()));
    }
    const auto* table =
        dynamic_cast<const qorm::DictionaryType*>(BinarySerializable::GetByFieldInfo(HolderField("table")));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->fieldInfo().has_value());
    EXPECT_EQ(table->valueTypeSerialize(), BinarySerializable::GetByType(Help::GetType("int")));
}

TEST_F(BinarySerializableTest, NativeHandleFieldsTakeTheTypeTheyName) {
    SerialNative::FilePanel();
    const TypeInfo panel = Runtime::TypeOf<SerialNative::Panel>();
    const ITypeSerialize* any = BinarySerializable::GetByFieldInfo(Field(panel, "anyHandle"));
    EXPECT_EQ(any, &qorm::AnyRefTypeSerialize::instance());
    EXPECT_EQ(any->typeFlag(), 201);
    EXPECT_EQ(any, BinarySerializable::GetByFieldInfo(Field(panel, "anyHandle")));

    const auto* named = dynamic_cast<const qorm::RefTypeSerialize*>(
        BinarySerializable::GetByFieldInfo(Field(panel, "recordHandle")));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->typeFlag(), 0);
    EXPECT_EQ(named->type(), Help::GetType("Serial.Record"));
    EXPECT_EQ(named->typeSerialize(), BinarySerializable::GetByType(Help::GetType("Serial.Record")));
    EXPECT_EQ(named, BinarySerializable::GetByFieldInfo(Field(panel, "recordHandle")));

    const auto* missing = dynamic_cast<const qorm::RefTypeSerialize*>(
        BinarySerializable::GetByFieldInfo(Field(panel, "missingHandle")));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->type());
    EXPECT_TRUE(log->Contains("type:Serial.Missing not find!"));
    EXPECT_EQ(BinarySerializable::GetByFieldInfo(Field(panel, "count"))->typeFlag(), 1);
}

TEST_F(BinarySerializableTest, ElementTypeUnwrapsArraysAndLists) {
    std::int32_t depth = 0;
    std::string element;
    BinarySerializable::GetElementType(*HolderField("lists").FieldType().Script(), depth, element);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(element, "Serial.Record");
}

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
