/*
 * Turns JSON templates into entities and checks what lands in the world. Text goes through the
 * template reader to a tree of world objects, and the conversion then writes that tree into the
 * fixture's world, where its entity manager inspects the result. The cases cover the shape of the
 * hierarchy, the order of authored values and converters, and fields the reader must refuse.
 * Authoring needs each component's fields registered by name first, which the fixture does.
 */
#include "platform/ecs/TemplateConversion.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ecs/ComponentAuthoring.h"
#include "platform/ecs/IConvertToEntity.h"
#include "platform/ecs/World.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"
#include "tests/platform/ecs/TestComponents.h"

namespace {

using Ecs::ComponentAuthoring;
using Ecs::Entity;

// Records what the entity held when it ran and what the hierarchy's first child converted into.
class ProbeConverter final : public Engine::Component, public Ecs::IConvertToEntity {
public:
    void Convert(Entity entity, Ecs::EntityManager& dstManager, Ecs::ConversionContext& context) override {
        // -1 stands for a missing Foo, which keeps it apart from the initial 0 of a converter that
        // never ran.
        fooWhenRun = dstManager.HasComponent<Foo>(entity) ? dstManager.GetComponent<Foo>(entity).value : -1;
        const auto& transform = *GetWorldObject()->GetTransform();
        if (transform.ChildCount() > 0) {
            // Asking for a child's entity from the root's converter works only if the entities of
            // the hierarchy exist before converters run.
            firstChild = context.GetPrimaryEntity(*transform.GetChild(0)->GetWorldObject());
        }
        // The entity may already hold a Foo; adding then overwrites its value, so an authored 41
        // ends as 42.
        dstManager.AddComponent(entity, Foo{fooWhenRun + 1});
    }
    int32_t fooWhenRun = 0;
    Entity firstChild;
};

class TemplateConversionTest : public ::testing::Test {
protected:
    // Runs once per test, because each test gets its own fixture, so registering the same types
    // repeatedly has to be harmless. The members are initialised before this body, so the world
    // already exists when the types are registered.
    TemplateConversionTest() {
        RegisterTestTypes();
        ComponentAuthoring::Register<Foo>({ComponentAuthoring::FieldOf("value", &Foo::value)});
        ComponentAuthoring::Register<Velocity>({ComponentAuthoring::FieldOf("Value", &Velocity::Value)});
        ComponentAuthoring::Register<SummonData>(
            {ComponentAuthoring::FieldOf("timer", &SummonData::timer),
             ComponentAuthoring::FieldOf("isDestroy", &SummonData::isDestroy)});
        ComponentAuthoring::Register<Bar>();
        ComponentAuthoring::Register<DurativeActionBuffer>(
            {ComponentAuthoring::FieldOf("actionId", &DurativeActionBuffer::actionId)});
    }

    // For JSON that must be accepted. An EXPECT is used because a fatal assertion can't return
    // from a function with a result; a refused template is reported with the reader's error and
    // comes back as null.
    std::shared_ptr<Engine::WorldObject> Read(const std::string& json) {
        std::string error;
        auto root = Engine::TemplateReader::Read(nlohmann::json::parse(json), "Root", error);
        EXPECT_TRUE(root) << error;
        return root;
    }
    Entity Convert(const Engine::WorldObject& root) {
        return Ecs::TemplateConversion::ConvertHierarchy(root, Ecs::ConversionSettings::FromWorld(m_world));
    }

    // Declared before the entity manager below, which is initialised from it.
    Ecs::World m_world{"Test"};
    Ecs::EntityManager em = m_world.GetEntityManager();
};

TEST_F(TemplateConversionTest, AHierarchyBecomesOneLinkedGroupOfTemplateEntities) {
    const auto root = Read(R"({"position": [1, 2, 0], "scale": [2, 2, 1], "children": [
        {"name": "Body", "position": [0, 1, 0]},
        {"name": "Shadow", "active": false}]})");
    const Entity e = Convert(*root);

    // The root comes first in its own group, followed by the children in the order the template
    // lists them. An inactive child still belongs to the group.
    const auto group = em.GetBuffer<Ecs::LinkedGroup>(e);
    ASSERT_EQ(group.Length(), 3);
    EXPECT_EQ(group[0].Value, e);
    const Entity body = group[1].Value;
    const Entity shadow = group[2].Value;
    for (Entity member : {e, body, shadow}) {
        EXPECT_TRUE(em.HasComponent<Ecs::Prefab>(member));
    }
    EXPECT_FALSE(em.HasComponent<Ecs::Parent>(e));
    EXPECT_EQ(em.GetComponent<Ecs::Parent>(body).Value, e);
    const auto children = em.GetBuffer<Ecs::Child>(e);
    ASSERT_EQ(children.Length(), 2);
    EXPECT_EQ(children[0].Value, body);
    EXPECT_EQ(children[1].Value, shadow);
    EXPECT_FALSE(em.HasComponent<Ecs::Disabled>(body));
    EXPECT_TRUE(em.HasComponent<Ecs::Disabled>(shadow));

    EXPECT_EQ(em.GetComponent<Ecs::Translation>(body).Value.y, 1.0f);  // local to its parent
    // The root's scale of [2, 2, 1] differs between axes and needs the component; Body leaves its
    // scale out and gets none.
    EXPECT_TRUE(em.HasComponent<Ecs::NonUniformScale>(e));
    EXPECT_FALSE(em.HasComponent<Ecs::NonUniformScale>(body));
    // The body's world height: the root's 2 plus its own 1 scaled by 2.
    EXPECT_EQ(em.GetComponent<Ecs::LocalToWorld>(body).Value.c3.y, 4.0f);

    // Instances copy the whole group and point inside the copy.
    const Entity copy = em.Instantiate(e);
    // The copy loses the Prefab mark its source carries, and its child and parent references are
    // remapped to the new entities rather than still pointing at the template's.
    EXPECT_FALSE(em.HasComponent<Ecs::Prefab>(copy));
    const Entity copiedBody = em.GetBuffer<Ecs::Child>(copy)[0].Value;
    EXPECT_NE(copiedBody, body);
    EXPECT_EQ(em.GetComponent<Ecs::Parent>(copiedBody).Value, copy);
}

TEST_F(TemplateConversionTest, AuthoredValuesLandBeforeConvertersRun) {
    const auto root = Read(R"({"components": [
        {"type": "Foo", "value": 41},
        {"type": "Bar"},
        {"type": "Velocity", "Value": [1, 2.5, -3]},
        {"type": "SummonData", "isDestroy": true},
        {"type": "DurativeActionBuffer", "elements": [{"actionId": 3}, {"actionId": 4}]}],
        "children": [{"name": "Child"}]})");
    // Attached in code after reading, so the probe runs beside components that came from the JSON.
    auto probe = root->AddComponent<ProbeConverter>();
    const Entity e = Convert(*root);

    EXPECT_EQ(probe->fooWhenRun, 41);
    EXPECT_EQ(em.GetComponent<Foo>(e).value, 42);
    EXPECT_EQ(probe->firstChild, em.GetBuffer<Ecs::Child>(e)[0].Value);
    EXPECT_TRUE(em.HasComponent<Bar>(e));
    const Velocity velocity = em.GetComponent<Velocity>(e);
    EXPECT_EQ(velocity.Value.x, 1.0f);
    EXPECT_EQ(velocity.Value.y, 2.5f);
    EXPECT_EQ(velocity.Value.z, -3.0f);
    const SummonData summon = em.GetComponent<SummonData>(e);
    EXPECT_EQ(summon.timer, 0.0f);  // left out: zero
    EXPECT_TRUE(summon.isDestroy);
    const auto actions = em.GetBuffer<DurativeActionBuffer>(e);
    ASSERT_EQ(actions.Length(), 2);
    EXPECT_EQ(actions[0].actionId, 3);
    EXPECT_EQ(actions[1].actionId, 4);
}

TEST_F(TemplateConversionTest, AuthoredFieldsThatDoNotFitFailTheTemplate) {
    const char* cases[] = {
        R"({"type": "Foo", "value": "41"})",                   // a text for a number
        R"({"type": "Foo", "value": 2.5})",                    // a fraction for a whole number
        R"({"type": "Foo", "value": 1e20})",                   // beyond 32 bits
        R"({"type": "Foo", "valeu": 1})",                      // an unknown field
        R"({"type": "Bar", "value": 1})",                      // a tag has no fields
        R"({"type": "Velocity", "Value": [1, 2]})",            // two lanes for three
        R"({"type": "SummonData", "isDestroy": 2})",           // neither 0 nor 1
        R"({"type": "DurativeActionBuffer", "elements": 3})",  // not a list
        R"({"type": "DurativeActionBuffer", "elements": [{"actionId": 1}], "extra": 0})",
    };
    for (const char* component : cases) {
        SCOPED_TRACE(component);
        std::string error;
        // Calls the reader directly, since the fixture's helper would count the expected refusal
        // as a failure.
        const auto root = Engine::TemplateReader::Read(
            nlohmann::json::parse(std::string(R"({"components": [)") + component + "]}"), "Root", error);
        EXPECT_FALSE(root);
        EXPECT_NE(error.find("its fields do not fit"), std::string::npos) << error;
    }
}

}  // namespace
