/*
 * Checks the serializers for values that point to something else: handles on script objects,
 * engine objects, and agents that stand for an engine object. The native classes at the top are
 * filed with the reflection registry during static initialisation, and their serializers are then
 * looked up by type. Engine objects don't go into the bytes; the streams share the fixture's objs
 * list, which writing fills and reading consults, so bytes make sense only together with the list
 * they were written with. The remaining tests cover refused type names, objects of the wrong type
 * and agents or components that lack the expected member, where the outcome is a null or unchanged
 * value and a log line.
 */
#include "hotupdate/serializer/ReferenceSerializers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/reflection/RefType.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/ObjectRefStream.h"
#include "hotupdate/serializer/RLStream.h"
#include "hotupdate/serializer/RecordSerializers.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeField.h"
#include "platform/runtime/NativeMethod.h"
#include "platform/script/Object.h"
#include "tests/hotupdate/serializer/SerializerTestSupport.h"

namespace SerialRecordNative {

// Covers the ways a field can refer to an object: "named" has its script type fixed by an
// attribute, "any" has none and so stores a type name with the value, and "part" is an engine
// object.
class Holder {
public:
    virtual ~Holder() = default;
    std::shared_ptr<qorm::RefType> named;
    std::shared_ptr<qorm::RefType> any;
    Engine::Ptr<Engine::Component> part;
};
TAVRIX_NATIVE_CLASS(Holder, "SerialRecordNative.Holder");

// Stands for a native object that stored data must never get constructed.
class Service {
public:
    static std::shared_ptr<Service> New() {
        ++s_made;
        return std::make_shared<Service>();
    }
    // Counts constructions through New. It is static and isn't reset, so a test compares it with a
    // value taken beforehand.
    static inline int s_made = 0;
};
TAVRIX_NATIVE_CLASS(Service, "SerialRecordNative.Service");

class Agent {
public:
    static std::shared_ptr<Agent> New() { return std::make_shared<Agent>(); }
    Engine::Ptr<Engine::Object> engine;
};
TAVRIX_NATIVE_CLASS(Agent, "SerialRecordNative.Agent");

// An agent with no "engine" field filed, for the paths that report its absence.
class Blind {
public:
    static std::shared_ptr<Blind> New() { return std::make_shared<Blind>(); }
};
TAVRIX_NATIVE_CLASS(Blind, "SerialRecordNative.Blind");

// A component hosting an interpreted object, as the scene components do.
class Host : public Engine::Component {
public:
    std::shared_ptr<qorm::RefType> RefTypeHandle() const { return handle; }
    std::shared_ptr<qorm::RefType> handle;
};
TAVRIX_NATIVE_CLASS(Host, "SerialRecordNative.Host", Engine::Component);

// Filed at start-up, before the registry lists the native types.
[[maybe_unused]] const bool filed = [] {
    using Runtime::NativeField;
    using Runtime::NativeMethod;
    const Runtime::NativeType& holder = Runtime::TypeOf<Holder>();
    holder.AddField(
        NativeField::Of<&Holder::named>("named").WithAttribute("qorm.ILSerializable", "Serial.Record"));
    holder.AddField(NativeField::Of<&Holder::any>("any"));
    holder.AddField(NativeField::Of<&Holder::part>("part"));
    // Service can be constructed through reflection, so an unchanged s_made means that the name
    // was refused, not that construction was impossible.
    Runtime::TypeOf<Service>().AddMethod(NativeMethod::Constructor<&Service::New>());
    const Runtime::NativeType& agent = Runtime::TypeOf<Agent>();
    // Marks the class as an agent, which gives it the agent serializer with flag 21 in place of a
    // record serializer.
    agent.AddAttribute("qorm.ScriptAgent");
    agent.AddMethod(NativeMethod::Constructor<&Agent::New>());
    agent.AddField(NativeField::Of<&Agent::engine>("engine"));
    const Runtime::NativeType& blind = Runtime::TypeOf<Blind>();
    blind.AddAttribute("qorm.ScriptAgent");
    blind.AddMethod(NativeMethod::Constructor<&Blind::New>());
    // The method is filed under the accessor name "get_refType"; a component without this entry
    // counts as hosting nothing.
    Runtime::TypeOf<Host>().AddMethod(NativeMethod::Of<&Host::RefTypeHandle>("get_refType"));
    return true;
}();

}  // namespace SerialRecordNative

namespace {

using Engine::Object;
using Engine::Ptr;
using qorm::BinarySerializable;
using qorm::EngineObjectList;
using qorm::EngineObjectSerialize;
using qorm::ObjectRefStream;
using qorm::RefType;
using qorm::ScriptAgentSerialize;
using qorm::IL::Help;
using Runtime::Value;
using SerializerTest::Bytes;
using SerialRecordNative::Agent;
using SerialRecordNative::Holder;

class ReferenceSerializersTest : public SerializerTest::ScriptFixture {
protected:
    // Dereferences the lookup result unchecked, so the type must have a serializer.
    static const qorm::ITypeSerialize& Native(const Runtime::NativeType& type) {
        return *BinarySerializable::GetByType(type);
    }
    // Adds the engine objects it meets to objs and doesn't clear the list first, so what earlier
    // writes put there stays.
    Bytes WriteWithObjects(const qorm::ITypeSerialize& serializer, const Value& value) {
        ObjectRefStream out(256, objs);
        serializer.WriteTo(value, out);
        return out.GetBytes();
    }
    void ReadWithObjects(const qorm::ITypeSerialize& serializer, Value& value, const Bytes& bytes) {
        ObjectRefStream in(bytes, objs);
        // The write position marks the end of the readable data, so it is set to the number of
        // bytes handed in.
        in.SetWritePos(static_cast<std::int32_t>(bytes.size()));
        serializer.MergeFrom(value, in);
    }
    // The type needs a field called "value", which is set on the object the new handle created.
    static std::shared_ptr<RefType> HandleOn(const std::string& type, std::int32_t value) {
        auto handle = std::make_shared<RefType>(type);
        Set(handle->Instance(), "value", value);
        return handle;
    }

    EngineObjectList objs;
    // The fixture owns the world object and the texture for the whole test, because the engine
    // pointers in objs and in the holders refer to them.
    std::shared_ptr<Engine::WorldObject> world = Engine::WorldObject::CreateTemplate("w");
    std::shared_ptr<Engine::Texture> texture = std::make_shared<Engine::Texture>("t", 1, 1);
};

TEST_F(ReferenceSerializersTest, HandlesRoundTripAndAStoredNullClearsTheField) {
    const qorm::ITypeSerialize& record = Native(Runtime::TypeOf<Holder>());
    auto full = std::make_shared<Holder>();
    full->named = HandleOn("Serial.Record", 4);
    full->any = HandleOn("Serial.Record", 6);
    full->part = world->GetTransform();
    const Bytes bytes = WriteWithObjects(record, Value::Box(full));

    Value read = Value::Box(std::make_shared<Holder>());
    ReadWithObjects(record, read, bytes);
    // Points to the same Holder that read boxes, so the later merge of the empty record can be
    // observed through copy.
    const auto copy = read.Cast<std::shared_ptr<Holder>>();
    ASSERT_TRUE(copy->named && copy->any);
    EXPECT_EQ(Get(copy->named->Instance(), "value").Cast<std::int32_t>(), 4);
    // "any" declares no type, so this one can only have come from the stored name.
    EXPECT_EQ(copy->any->Type(), Help::GetType("Serial.Record"));
    EXPECT_EQ(Get(copy->any->Instance(), "value").Cast<std::int32_t>(), 6);
    EXPECT_EQ(copy->part, world->GetTransform());

    // Empty handles write empty blocks, which clear what the fields held.
    const Bytes empty = WriteWithObjects(record, Value::Box(std::make_shared<Holder>()));
    ReadWithObjects(record, read, empty);
    EXPECT_EQ(copy->named, nullptr);
    EXPECT_EQ(copy->any, nullptr);
    EXPECT_EQ(copy->part, nullptr);
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 0u);
}

TEST_F(ReferenceSerializersTest, AStoredNameOfAnotherNativeTypeIsRefused) {
    const qorm::ITypeSerialize& record = Native(Runtime::TypeOf<Holder>());
    const struct {
        const char* name;
        const char* line;
    } cases[] = {{"SerialRecordNative.Service", "type:SerialRecordNative.Service is not serializable!"},
                 {"Serial.Missing", "type:Serial.Missing not find!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qorm::DefaultStream out(256);
        out.WriteByte(1);
        // The flag of a handle field without a declared type. Its block holds the type name and
        // then the object, here the 2 of an object without fields.
        out.WriteByte(201);
        out.WriteFieldName("any");
        qorm::RLStream::Write(out, [&] {
            out.WriteString(c.name);
            out.WriteByte(2);
        });
        auto holder = std::make_shared<Holder>();
        // The field starts with a handle of its own. A refused name must leave that very handle in
        // place, with its object still at 3.
        const auto kept = holder->any = HandleOn("Serial.Record", 3);
        const int made = SerialRecordNative::Service::s_made;
        Value target = Value::Box(holder);
        ReadWithObjects(record, target, out.GetBytes());
        EXPECT_EQ(holder->any, kept);
        EXPECT_EQ(Get(kept->Instance(), "value").Cast<std::int32_t>(), 3);
        EXPECT_EQ(SerialRecordNative::Service::s_made, made);
        EXPECT_TRUE(log->Contains(c.line));
    }
}

TEST_F(ReferenceSerializersTest, EngineObjectsNarrowToTheFieldsType) {
    const Value transform = Value::Box(world->GetTransform());
    const Value image = Value::Box(Ptr<Engine::Texture>(texture));
    const qorm::IL::TypeInfo component = Runtime::TypeOf<Engine::Component>();
    // An engine object of another type narrows to null without an error, whereas a value that is
    // no engine object at all, such as the string below, throws.
    EXPECT_TRUE(EngineObjectSerialize::To(image, component).IsNull());
    EXPECT_EQ(EngineObjectSerialize::To(transform, component).Cast<Engine::Transform*>(),
              world->GetTransform().Get());
    EXPECT_TRUE(EngineObjectSerialize::To(Value(), component).IsNull());
    EXPECT_THROW(EngineObjectSerialize::To(Value("x"), component), Runtime::InvalidCastException);

    // A texture stored where a component is expected reads back as none.
    const Bytes entry = {0x01, 0x14, 0x04, 'p', 'a', 'r', 't', 0x01, 0x01};
    auto holder = std::make_shared<Holder>();
    holder->part = world->GetTransform();
    Value target = Value::Box(holder);
    objs = {Ptr<Object>(texture)};
    ReadWithObjects(Native(Runtime::TypeOf<Holder>()), target, entry);
    EXPECT_EQ(holder->part, nullptr);
    objs = {world->GetTransform()};
    ReadWithObjects(Native(Runtime::TypeOf<Holder>()), target, entry);
    EXPECT_EQ(holder->part, world->GetTransform());
}

TEST_F(ReferenceSerializersTest, AgentsStoreOnlyTheirEngineObject) {
    const qorm::ITypeSerialize& agents = Native(Runtime::TypeOf<Agent>());
    EXPECT_EQ(agents.typeFlag(), 21);
    auto p = std::make_shared<Object>("P");
    auto gone = std::make_shared<Object>("gone");
    const auto holding = [](const Ptr<Object>& engine) {
        auto agent = std::make_shared<Agent>();
        agent->engine = engine;
        return Value::Box(agent);
    };
    // The agent itself leaves no trace in the bytes: they are what its engine object alone needs,
    // while the object goes into objs.
    EXPECT_EQ(WriteWithObjects(agents, holding(Ptr<Object>(p))), Bytes{0x01});
    ASSERT_EQ(objs.size(), 1u);

    // A missing agent is made, also for a stored null.
    const std::pair<Bytes, Object*> stored[] = {{Bytes{0x01}, p.get()}, {Bytes{0x00}, nullptr}};
    for (const auto& [bytes, expected] : stored) {
        Value agent;
        ReadWithObjects(agents, agent, bytes);
        ASSERT_FALSE(agent.IsNull());
        EXPECT_EQ(agent.Cast<std::shared_ptr<Agent>>()->engine.Get(), expected);
    }
    // The two agents are separate instances and count as equal because they hold the same engine
    // object.
    EXPECT_TRUE(agents.IsEquals(holding(Ptr<Object>(p)), holding(Ptr<Object>(p))));
    EXPECT_FALSE(agents.IsEquals(holding(Ptr<Object>(p)), holding(nullptr)));
    const Value holdingGone = holding(Ptr<Object>(gone));
    // The shared pointer gone keeps the memory alive, so the equality below rests on the destroyed
    // state: a destroyed engine object compares like none.
    Object::DestroyImmediate(Ptr<Object>(gone));
    EXPECT_TRUE(agents.IsEquals(holdingGone, holding(nullptr)));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
}

TEST_F(ReferenceSerializersTest, AnAgentWithoutEngineFieldIsReported) {
    const qorm::ITypeSerialize& blind = Native(Runtime::TypeOf<SerialRecordNative::Blind>());
    EXPECT_EQ(WriteWithObjects(blind, Value::Box(SerialRecordNative::Blind::New())), Bytes{0x00});
    EXPECT_TRUE(
        log->Contains("ScriptAgent type:SerialRecordNative.Blind SerialRecordNative.Blind not find engine!"));
    Value agent;
    // With an object in the list 0x01 can be resolved, which leaves the missing field as the thing
    // to report. The agent is created all the same.
    objs = {Ptr<Object>(texture)};
    ReadWithObjects(blind, agent, Bytes{0x01});
    EXPECT_FALSE(agent.IsNull());
    EXPECT_TRUE(log->Contains("type:Blind not find engine_fieldInfo"));
}

TEST_F(ReferenceSerializersTest, GetObjectFindsTheHostedObject) {
    auto host = std::make_shared<SerialRecordNative::Host>();
    host->handle = HandleOn("Serial.Record", 2);
    const Value hosted = ScriptAgentSerialize::GetObject(Ptr<Object>(host));
    // Compares the pointers, so a copy with equal fields would not pass.
    EXPECT_EQ(hosted.Cast<std::shared_ptr<Script::Object>>(),
              host->handle->Instance().Cast<std::shared_ptr<Script::Object>>());

    // The host is still found to have the accessor, but it now returns an empty handle, which has
    // a log line of its own.
    host->handle.reset();
    EXPECT_TRUE(ScriptAgentSerialize::GetObject(Ptr<Object>(host)).IsNull());
    EXPECT_TRUE(log->Contains("refType == null"));

    auto plain = std::make_shared<Engine::Component>();
    EXPECT_TRUE(ScriptAgentSerialize::GetObject(Ptr<Object>(plain)).IsNull());
    EXPECT_TRUE(log->Contains("ScriptAgent type:Engine.Component not find refType!"));
    EXPECT_TRUE(ScriptAgentSerialize::GetObject(nullptr).IsNull());
}

}  // namespace
