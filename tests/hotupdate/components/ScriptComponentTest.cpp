/*
 * Tests a component that hosts a script object: how the object is restored from stored data, how
 * engine messages reach it and how bad data is turned away. Most tests build a template from JSON
 * fields, instantiate it and then look at the hosted object through the handle from refType. The
 * hosted type appends its calls to a static string, which the fixture clears before each test so
 * that lifecycle order can be compared as text. Errors are checked through the log, since
 * restoring an unusable type reports there rather than throwing.
 */
#include "hotupdate/components/ScriptComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/ComponentSerialize.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Base64.h"
#include "platform/runtime/NativeMethod.h"
#include "platform/script/Object.h"
#include "tests/hotupdate/components/ComponentsTestSupport.h"

namespace ComponentsNative {

// Stands for a native class that stored data must never get constructed.
class Service {
public:
    static std::shared_ptr<Service> New() {
        // Counts constructions, so a test can prove that a type name in stored data did not run
        // this constructor.
        ++s_made;
        return std::make_shared<Service>();
    }
    static inline int s_made = 0;
};
TAVRIX_NATIVE_CLASS(Service, "ComponentsNative.Service");

// Runs during static initialisation and files the constructor with the type. The class can
// therefore really be created through reflection, which gives the refusal test below its meaning.
[[maybe_unused]] const bool filed = [] {
    Runtime::TypeOf<Service>().AddMethod(Runtime::NativeMethod::Constructor<&Service::New>());
    return true;
}();

}  // namespace ComponentsNative

namespace {

using Engine::Ptr;
using qorm::ScriptComponent;
using qorm::IL::Help;
using Runtime::Value;

class ScriptComponentTest : public ComponentsTest::Fixture {
protected:
    // The call record is a static field of the script type, so it is set to empty here rather than
    // relying on a fresh object.
    ScriptComponentTest() { Managed("Comp.Hosted").SetStaticField("calls", Value("")); }

    // A hosted object's fields in both stored forms.
    static Value Banner(const std::string& title, int waves) {
        // Builds the object through reflection and sets its fields directly; it belongs to no
        // component yet.
        Value banner = Help::Create(Help::GetType("Comp.Hosted"));
        Field(banner, "title").SetValue(banner, Value(title));
        Field(banner, "waves").SetValue(banner, Value(waves));
        return banner;
    }
    static const qorm::IL::FieldInfo& Field(const Value& object, const std::string& name) {
        return *Help::GetField(Help::GetInstanceType(object), name);
    }
    static Value Read(const std::shared_ptr<qorm::RefType>& handle, const std::string& name) {
        return Field(handle->Instance(), name).GetValue(handle->Instance());
    }
    // Produces the text form the component expects under "bytes": the serialized object, then
    // Base64.
    static std::string Base64Of(const Value& object) {
        return Runtime::ToBase64(qorm::ComponentSerialize::WriteTo(object)->GetBytes());
    }
};

TEST_F(ScriptComponentTest, RestoringCreatesTheHostedObjectFromBytesOrFromTheTree) {
    // Two stored forms that must give the same object. The second carries both bytes and a tree
    // with different contents, so reading Dawn and 3 instead of "ignored" and 9 shows that the
    // tree takes precedence.
    const nlohmann::json stored[] = {{{"typeName", "Comp.Hosted"}, {"bytes", Base64Of(Banner("Dawn", 3))}},
                                     {{"typeName", "Comp.Hosted"},
                                      {"bytes", Base64Of(Banner("ignored", 9))},
                                      {"anyValue",
                                       {{"dataKey", ".root"},
                                        {"valueType", 1},
                                        {"items",
                                         {{{"dataKey", "title"}, {"typeFlags", 13}, {"baseValue", "Dawn"}},
                                          {{"dataKey", "waves"}, {"typeFlags", 1}, {"baseValue", "3"}}}}}}}};
    for (const auto& fields : stored) {
        SCOPED_TRACE(fields.dump());
        const Ptr<ScriptComponent> component = Instance(fields);
        const auto handle = component->refType();
        ASSERT_TRUE(handle && !handle->Instance().IsNull());
        EXPECT_EQ(Read(handle, "title").Cast<std::string>(), "Dawn");
        EXPECT_EQ(Read(handle, "waves").Cast<std::int32_t>(), 3);
        // The hosted object itself must know its host, not just the component its object.
        EXPECT_TRUE(handle->InvokeMethodReturn("HasHost").Cast<bool>());
        EXPECT_EQ(component->DescribeFields(), "Comp.Hosted title=Dawn waves=3");
    }
    // Two instances were made in the loop, and each adds one Awake and one OnEnable to the same
    // static record.
    EXPECT_EQ(Calls(), "Awake;OnEnable;Awake;OnEnable;");
    EXPECT_EQ(log->Count(Engine::LogType::Error) + log->Count(Engine::LogType::Exception), 0u);
}

TEST_F(ScriptComponentTest, RestoringAgainKeepsTheObjectAndMergesTheStoredFieldsAgain) {
    const Ptr<ScriptComponent> component =
        Instance({{"typeName", "Comp.Hosted"}, {"bytes", Base64Of(Banner("Dawn", 3))}});
    const auto handle = component->refType();
    // The object's identity is kept for later, because equal field values alone would not show
    // that the same object survived.
    const auto object = handle->Instance().Cast<std::shared_ptr<Script::Object>>();
    // This live change is meant to be lost: restoring merges the stored fields again, so waves
    // goes from 8 back to 3.
    handle->SetField("waves", Value(8));
    component->OnAfterDeserialize();
    EXPECT_EQ(component->refType(), handle);
    EXPECT_EQ(component->refType()->Instance().Cast<std::shared_ptr<Script::Object>>(), object);
    EXPECT_EQ(Read(handle, "waves").Cast<std::int32_t>(), 3);
}

TEST_F(ScriptComponentTest, TypeNamesThatHostNothing) {
    // Type names that must leave the component without an object, each with the log line it should
    // produce. A null line means that nothing may be logged, which is the case for an empty name.
    const struct {
        const char* typeName;
        const char* line;
    } cases[] = {{"", nullptr},
                 {"Comp.Missing", "type:Comp.Missing not find!"},
                 {"ComponentsNative.Service", "type:ComponentsNative.Service is not a script type!"},
                 {"Comp.Unmade", "Cannot create an instance of 'Comp.Unmade'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeName);
        log->Clear();
        // The counter is static and is not cleared between cases, so the check compares it with
        // its value before the instance is made.
        const int made = ComponentsNative::Service::s_made;
        const Ptr<ScriptComponent> component = Instance({{"typeName", c.typeName}});
        // Taken after the instance exists. The step and the repeated refType calls that follow
        // must not add further lines.
        const auto lines = log->Entries().size();
        m_app->Step(0.1f);
        component->refType();
        EXPECT_EQ(log->Entries().size(), lines) << "logged once, not at every access";
        EXPECT_EQ(ComponentsNative::Service::s_made, made);
        const auto handle = component->refType();
        // Either outcome counts as hosting nothing: no handle at all, or a handle whose instance
        // is null.
        EXPECT_TRUE(!handle || handle->Instance().IsNull());
        EXPECT_EQ(component->DescribeFields(), "");
        if (c.line) {
            EXPECT_TRUE(log->Contains(c.line));
        } else {
            EXPECT_EQ(lines, 0u);
        }
    }
}

TEST_F(ScriptComponentTest, LifecycleReachesTheObjectUntilTheApplicationQuits) {
    // No bytes and no tree are given; a type name alone is enough to create the object.
    const Ptr<ScriptComponent> component = Instance({{"typeName", "Comp.Hosted"}});
    m_app->Step(0.1f);
    // Disabling and enabling again adds OnDisable and OnEnable, but no second Awake or Start.
    component->SetEnabled(false);
    component->SetEnabled(true);
    component->OnEvent("hit");
    component->OnFunction("Ping");
    EXPECT_EQ(Calls(), "Awake;OnEnable;Start;OnDisable;OnEnable;OnEvent hit;Ping;");

    // Quitting turns every script component silent: the shutdown's disable and destroy stay unseen.
    m_app->Shutdown();
    EXPECT_TRUE(ScriptComponent::isQuit());
    // Compared with the record before shutdown, only OnApplicationQuit has been added.
    EXPECT_EQ(Calls(), "Awake;OnEnable;Start;OnDisable;OnEnable;OnEvent hit;Ping;OnApplicationQuit;");
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
}

TEST_F(ScriptComponentTest, MissingMethodsAreSilentForTheLifecycleAndLoggedByName) {
    const Ptr<ScriptComponent> component = Instance({{"typeName", "Comp.Quiet"}});
    m_app->Step(0.1f);
    // Destroy works on this second handle, so the component stays reachable for the explicit calls
    // below. The step and the destroy cover lifecycle messages, which must pass without an error
    // when the type lacks the methods.
    Ptr<Engine::Object> object(component);
    Engine::Object::Destroy(object);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
    // Calls made by name differ from lifecycle messages: a method that is not found is logged with
    // the type and the requested name.
    component->OnEvent("hit");
    component->OnFunction("Nope");
    EXPECT_TRUE(log->Contains("type:Comp.Quiet field:OnEvent not find!"));
    EXPECT_TRUE(log->Contains("type:Comp.Quiet field:Nope not find!"));
}

TEST_F(ScriptComponentTest, SetInstanceHostsAnExistingObject) {
    const Ptr<Engine::WorldObject> object = m_app->CreateWorldObject("Host");
    const Ptr<ScriptComponent> component = object->AddComponent<ScriptComponent>();
    // A component added directly has no stored data, hence no handle until SetInstance provides an
    // object.
    EXPECT_EQ(component->refType(), nullptr);
    const Value banner = Banner("Noon", 1);
    component->SetInstance(banner);
    // SetInstance must also fill in the stored data, with the type name taken from the object.
    ASSERT_TRUE(component->StoredData());
    EXPECT_EQ(component->StoredData()->TypeName(), "Comp.Hosted");
    EXPECT_TRUE(component->refType()->InvokeMethodReturn("HasHost").Cast<bool>());
    EXPECT_EQ(component->DescribeFields(), "Comp.Hosted title=Noon waves=1");
}

TEST_F(ScriptComponentTest, SceneReferencesResolveInTheInstancesOwnTree) {
    auto original = Engine::WorldObject::CreateTemplate("Field");
    original->AddTemplateChild("Rocks")->AddTemplateChild("Pillar");
    // Paths start with the root's own name. The four entries cover a nested child, the root
    // itself, a child that does not exist and a path under a different root.
    original->AttachComponent(Engine::ComponentFactory::Make(
        "qorm.ScriptComponent", {{"typeName", "Comp.Quiet"},
                                 {"objs", {"Field/Rocks/Pillar", "Field", "Field/Gone", "Other/Rocks"}}}));
    const Ptr<Engine::WorldObject> copy = Engine::WorldObject::Instantiate(*original, *m_app);
    const qorm::CustomizeData& data = *copy->GetComponent<ScriptComponent>()->StoredData();
    // Unresolved paths keep their place as null, so the indices still match the stored list.
    ASSERT_EQ(data.objs.size(), 4u);
    // The reference must point into the copy's own tree, not into the template it was made from.
    EXPECT_EQ(data.objs[0],
              Ptr<Engine::Object>(copy->GetTransform()->Find("Rocks/Pillar")->GetWorldObject()));
    EXPECT_EQ(data.objs[1], Ptr<Engine::Object>(copy));
    EXPECT_EQ(data.objs[2], nullptr);
    EXPECT_EQ(data.objs[3], nullptr);
    EXPECT_TRUE(log->Contains("ScriptComponent objs:Field/Gone not find!"));
}

TEST_F(ScriptComponentTest, StoredDataThatDoesNotFitIsRefused) {
    // Each entry breaks the stored layout in one place, such as a number for the type name, text
    // that is not Base64 or an item without a key. The factory must answer with null rather than a
    // partly filled component.
    const nlohmann::json refused[] = {
        {{"typeName", 3}},
        {{"bytes", "not base64!"}},
        {{"objs", "Field"}},
        {{"anyValue", {{"valueType", 1}}}},
        {{"anyValue", {{"dataKey", ".root"}, {"valueType", 300}}}},
        {{"anyValue", {{"dataKey", ".root"}, {"items", {{{"typeFlags", 13}}}}}}},
    };
    for (const auto& fields : refused) {
        SCOPED_TRACE(fields.dump());
        EXPECT_EQ(Engine::ComponentFactory::Make("qorm.ScriptComponent", fields), nullptr);
    }
    // Nine levels of records: the last level takes no children.
    nlohmann::json deep = {{"dataKey", "x"}, {"typeFlags", 13}, {"baseValue", "leaf"}};
    // Each pass wraps the previous record in a new one, so the leaf ends up below nine levels.
    for (int depth = 0; depth < 9; ++depth) {
        deep = {{"dataKey", "r"}, {"typeFlags", 200}, {"items", {deep}}};
    }
    // Only the outermost record is renamed, to the root key that the accepted tree in the
    // restoring test also uses.
    deep["dataKey"] = ".root";
    EXPECT_EQ(Engine::ComponentFactory::Make("qorm.ScriptComponent", {{"anyValue", deep}}), nullptr);
}

}  // namespace
