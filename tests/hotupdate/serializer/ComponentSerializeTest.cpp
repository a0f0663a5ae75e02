#include "hotupdate/serializer/ComponentSerialize.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Texture.h"
#include "platform/runtime/NativeField.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace ComponentSerializeNative {

class Painted {
public:
    virtual ~Painted() = default;
    Engine::Ptr<Engine::Texture> tex;
};
TAVRIX_NATIVE_CLASS(Painted, "ComponentSerializeNative.Painted");

[[maybe_unused]] const bool filed = [] {
    Runtime::TypeOf<Painted>().AddField(Runtime::NativeField::Of<&Painted::tex>("tex"));
    return true;
}();

}  // namespace ComponentSerializeNative

namespace {

using ComponentSerializeNative::Painted;
using Engine::Object;
using Engine::Ptr;
using qorm::ComponentSerialize;
using qorm::EngineObjectList;
using Runtime::Value;
using SerializerTest::Bytes;

class ComponentSerializeTest : public SerializerTest::ScriptFixture {};

TEST_F(ComponentSerializeTest, TextFieldWritesItsRecordAndMergesIntoAnotherObject) {
    const auto stream = ComponentSerialize::WriteTo(Make("Serial.Text", {{"a", Value("x")}}));
    EXPECT_EQ(stream->GetBytes(), (Bytes{0x01, 0x0D, 0x01, 'a', 0x02, 0x01, 'x'}));
    EXPECT_TRUE(stream->objs().empty());

    const Value other = Make("Serial.Text");
    EngineObjectList none;
    ComponentSerialize::MergeFrom(other, stream->GetBytes(), none);
    EXPECT_EQ(Get(other, "a").Cast<std::string>(), "x");

    // Only the state byte, or nothing at all: the object keeps its value.
    for (const Bytes& bytes : {Bytes{0x02}, Bytes{}}) {
        ComponentSerialize::MergeFrom(other, bytes, none);
        EXPECT_EQ(Get(other, "a").Cast<std::string>(), "x");
    }
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 0u);
}

TEST_F(ComponentSerializeTest, ATextureFieldIndexesTheListBesideTheBytes) {
    auto p = std::make_shared<Engine::Texture>("P", 1, 1);
    auto q = std::make_shared<Engine::Texture>("Q", 1, 1);
    auto plain = std::make_shared<Object>("plain");
    auto painted = std::make_shared<Painted>();
    painted->tex = Ptr<Engine::Texture>(p);
    const auto stream = ComponentSerialize::WriteTo(Value::Box(painted));
    EXPECT_EQ(stream->GetBytes(), (Bytes{0x01, 0x14, 0x03, 't', 'e', 'x', 0x01, 0x01}));
    EXPECT_EQ(stream->objs(), (EngineObjectList{Ptr<Object>(p)}));

    const struct {
        EngineObjectList objs;
        Engine::Texture* expected;
    } cases[] = {{{Ptr<Object>(q)}, q.get()}, {{Ptr<Object>(plain)}, nullptr}};
    for (auto c : cases) {
        auto target = std::make_shared<Painted>();
        target->tex = Ptr<Engine::Texture>(p);
        ComponentSerialize::MergeFrom(Value::Box(target), stream->GetBytes(), c.objs);
        EXPECT_EQ(target->tex.Get(), c.expected);
    }
}

TEST_F(ComponentSerializeTest, TheTreeFormHasItsRootAtDotRoot) {
    const auto root = ComponentSerialize::WriteToTS(Make("Serial.Text", {{"a", Value("x")}}));
    EXPECT_EQ(root->dataKey, ".root");
    EXPECT_EQ(root->valueType, 1);
    const qorm::Nested::AnyList children = root->items();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->dataKey, "a");
    EXPECT_EQ(children[0]->typeFlags, 13);
    EXPECT_EQ(children[0]->baseValue, "x");

    const Value other = Make("Serial.Text");
    ComponentSerialize::MergeFrom(other, root.get());
    EXPECT_EQ(Get(other, "a").Cast<std::string>(), "x");

    // A missing tree is a logged failure, and the object stays as it was.
    ComponentSerialize::MergeFrom(other, nullptr);
    EXPECT_EQ(Get(other, "a").Cast<std::string>(), "x");
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);
}

TEST_F(ComponentSerializeTest, AMalformedRecordIsLoggedAndKeepsWhatWasRead) {
    const Value text = Make("Serial.Text", {{"a", Value("kept")}});
    EngineObjectList none;
    // A record state the reader does not know.
    ComponentSerialize::MergeFrom(text, Bytes{0x07, 0x01}, none);
    EXPECT_EQ(Get(text, "a").Cast<std::string>(), "kept");
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);
}

}  // namespace
