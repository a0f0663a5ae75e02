/*
 * Copies small template trees with WorldObject::Instantiate and checks what the copy carries, when
 * its components wake and which requests are refused. MakeHero builds the tree that most tests
 * start from. Order is observed through the marker log, to which wake-ups and the store and
 * restore notifications append strings, so a test can compare one whole sequence. That log is
 * shared between tests and has to be empty before each of them starts.
 */
#include <gtest/gtest.h>

#include "platform/engine/ISerializationCallbackReceiver.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Errors.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/engine/TestKinds.h"

namespace Engine {
namespace {

using Testing::TestMarker;

// A behaviour that instances do not receive.
class Local final : public Behaviour {};

// Records the notifications around its stored fields and its wake-up into the marker log.
class Stored final : public Behaviour, public ICloneableComponent, public ISerializationCallbackReceiver {
public:
    explicit Stored(std::string tag) : m_tag(std::move(tag)) {}
    std::shared_ptr<Component> CloneComponent() const override {
        // The added prime tells copy from original in the log: a component tagged "hero" yields
        // one that logs as "hero'".
        return std::make_shared<Stored>(m_tag + "'");
    }
    void OnBeforeSerialize() override { TestMarker::Log().push_back("store " + m_tag); }
    // The copy's child exists by now.
    void OnAfterDeserialize() override {
        // The component may sit on the root or on Body, so it climbs to the topmost transform
        // before looking for Body. The root's own notification then also shows whether the child
        // was attached by that time.
        Ptr<Transform> root = GetTransform();
        while (root->Parent()) {
            root = root->Parent();
        }
        // The comparison is a bool, which std::to_string turns into "1" or "0", giving entries
        // such as "restore hero' 1".
        TestMarker::Log().push_back("restore " + m_tag + " " + std::to_string(root->Find("Body") != nullptr));
    }

protected:
    void Awake() override { TestMarker::Log().push_back("wake " + m_tag); }

private:
    std::string m_tag;
};

class InstantiateTest : public Testing::EngineTest {
protected:
    // Entries left by an earlier test would break the comparisons with the full list.
    void SetUp() override { TestMarker::Log().clear(); }

    // Hero (marker "hero", at 1,2,0) with children Body (marker "body") and an inactive Shadow.
    std::shared_ptr<WorldObject> MakeHero() {
        // The returned shared_ptr owns the template. Tests keep it in a local, because a Ptr only
        // observes and would read as absent once the last owner is gone.
        auto hero = WorldObject::CreateTemplate("Hero");
        hero->GetTransform()->SetLocalPosition({1, 2, 0});
        hero->GetTransform()->SetLocalScale({2, 2, 2});
        hero->AddComponent<TestMarker>()->tag = "hero";
        // Local does not implement ICloneableComponent, which is what leaves it out of the copy.
        hero->AddComponent<Local>();
        const Ptr<WorldObject> body = hero->AddTemplateChild("Body");
        body->GetTransform()->SetLocalPosition({0, 1, 0});
        body->AddComponent<TestMarker>()->tag = "body";
        // Shadow carries no marker, so it adds to the child and object counts but not to the log.
        hero->AddTemplateChild("Shadow")->SetActive(false);
        return hero;
    }
};

TEST_F(InstantiateTest, TemplatesStayOutsideTheWorldAndNeverWake) {
    const auto hero = MakeHero();
    EXPECT_TRUE(hero->IsTemplate());
    EXPECT_FALSE(hero->ActiveInHierarchy());
    // The template's own flag is still on: it is inactive in the hierarchy because it is a
    // template, not because it was switched off.
    EXPECT_TRUE(hero->ActiveSelf());
    EXPECT_EQ(m_app->WorldObjectCount(), 0u);
    m_app->Step(0.1f);
    EXPECT_TRUE(TestMarker::Log().empty());
    EXPECT_THROW(hero->GetApplication(), Runtime::InvalidOperationException);
    // Refused from the other side as well: an object that lives in the world takes no template
    // child.
    EXPECT_THROW(m_app->CreateWorldObject("Root")->AddTemplateChild("x"), Runtime::InvalidOperationException);
}

TEST_F(InstantiateTest, CopiesTheSubtreeAndWakesItOnceComplete) {
    const auto hero = MakeHero();
    const Ptr<WorldObject> copy = WorldObject::Instantiate(Ptr<WorldObject>(hero));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->Name(), "Hero");
    EXPECT_EQ(copy->GetTransform()->Position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(copy->GetTransform()->LocalScale(), (Vector3{2, 2, 2}));
    ASSERT_EQ(copy->GetTransform()->ChildCount(), 2);
    const Ptr<Transform> body = copy->GetTransform()->Find("Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->LocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_FALSE(copy->GetTransform()->Find("Shadow")->GetWorldObject()->ActiveSelf());
    EXPECT_EQ(body->GetWorldObject()->GetComponent<TestMarker>()->tag, "body");
    // Only components that copy themselves come along.
    EXPECT_FALSE(copy->GetComponent<Local>());
    // The root woke with its children already there.
    EXPECT_EQ(TestMarker::Log(), (std::vector<std::string>{"hero:2", "body:0"}));
    // The three are the copies of Hero, Body and the inactive Shadow; the template's own objects
    // are not counted.
    EXPECT_EQ(m_app->WorldObjectCount(), 3u);
    EXPECT_NE(copy->GetInstanceID(), hero->GetInstanceID());
}

TEST_F(InstantiateTest, CopiesOfInactiveOriginalsStayAsleepAndWorldObjectsCopyAtTheirWorldPlacement) {
    const auto hero = MakeHero();
    // With the original's own flag off, the copy gets the same flag and its markers log nothing.
    hero->SetActive(false);
    // The placement passed here replaces the authored position (1,2,0).
    const Ptr<WorldObject> sleeping =
        WorldObject::Instantiate(Ptr<WorldObject>(hero), {5, 0, 0}, Quaternion{});
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_EQ(sleeping->GetTransform()->Position(), (Vector3{5, 0, 0}));
    EXPECT_TRUE(TestMarker::Log().empty());

    const Ptr<WorldObject> parent = m_app->CreateWorldObject("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    const Ptr<WorldObject> child = m_app->CreateWorldObject("Child");
    child->GetTransform()->SetParent(parent->GetTransform());
    child->GetTransform()->SetLocalPosition({1, 0, 0});
    // The child sits at local (1,0,0) under a parent at (10,0,0). Its copy has no parent and takes
    // the world position, 10 + 1 = 11, where keeping the local one would put it at 1.
    const Ptr<WorldObject> copy = WorldObject::Instantiate(child);
    EXPECT_FALSE(copy->GetTransform()->Parent());
    EXPECT_EQ(copy->GetTransform()->Position(), (Vector3{11, 0, 0}));
}

TEST_F(InstantiateTest, StoredFieldsAreRestoredOnceTheWholeCopyExistsBeforeItWakes) {
    const auto hero = MakeHero();
    // Added after the TestMarker of the same object, so within one object the marker wakes first:
    // "hero:2", then "wake hero'".
    hero->AddComponent<Stored>("hero");
    hero->GetTransform()->Find("Body")->GetWorldObject()->AddComponent<Stored>("body");
    TestMarker::Log().clear();
    WorldObject::Instantiate(Ptr<WorldObject>(hero));
    // Storing runs on the originals, whose tags have no prime, and restoring on the copies. Both
    // passes cover the whole tree, root first, before anything wakes; waking then goes object by
    // object.
    EXPECT_EQ(TestMarker::Log(),
              (std::vector<std::string>{"store hero", "store body", "restore hero' 1", "restore body' 1",
                                        "hero:2", "wake hero'", "body:0", "wake body'"}));
}

TEST_F(InstantiateTest, DestroyedOriginalsAndTemplatesGiveNothing) {
    const auto hero = MakeHero();
    // Taken before the destruction, to show that the child goes together with its root.
    const Ptr<WorldObject> body = hero->GetTransform()->Find("Body")->GetWorldObject();
    // No frame is stepped here: the template counts as destroyed at once. The local shared_ptr
    // keeps its memory, so IsDestroyed can still be asked.
    Object::Destroy(Ptr<Object>(hero.get()));
    EXPECT_TRUE(hero->IsDestroyed());
    EXPECT_FALSE(body);
    // The memory is alive, but a handle to a destroyed object reads as absent, so this gives the
    // same result as the empty handle below.
    EXPECT_FALSE(WorldObject::Instantiate(Ptr<WorldObject>(hero)));
    EXPECT_FALSE(WorldObject::Instantiate(Ptr<WorldObject>()));
    EXPECT_TRUE(TestMarker::Log().empty());
}

TEST_F(InstantiateTest, AttachComponentRefusesWhatCannotBeAttached) {
    const Ptr<WorldObject> object = m_app->CreateWorldObject("Object");
    auto marker = std::make_shared<TestMarker>();
    object->AttachComponent(marker);
    // The object passed in is attached itself, not a copy of it.
    EXPECT_EQ(object->GetComponent<TestMarker>().Get(), marker.get());
    // Refused in turn: a component that is already attached, a null pointer, and a second
    // Transform for an object that already has one.
    EXPECT_THROW(object->AttachComponent(marker), Runtime::ArgumentException);
    EXPECT_THROW(object->AttachComponent(nullptr), Runtime::ArgumentException);
    EXPECT_THROW(object->AttachComponent(std::make_shared<Transform>()), Runtime::ArgumentException);
}

}  // namespace
}  // namespace Engine
