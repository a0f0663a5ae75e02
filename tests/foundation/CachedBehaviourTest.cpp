#include "foundation/CachedBehaviour.h"

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Object.h"

namespace {

class Cached : public Utils::CachedBehaviour {};
class Sprite : public Engine::Component {};
class Label : public Engine::Component {};

class CachedBehaviourTest : public ::testing::Test {
protected:
    Engine::Application app;
    Engine::Ptr<Engine::WorldObject> object = app.CreateWorldObject("cached");
    Engine::Ptr<Cached> cached = object->AddComponent<Cached>();
};

TEST_F(CachedBehaviourTest, CachesItsWorldObjectAndTransform) {
    EXPECT_EQ(cached->CachedWorldObject(), object);
    EXPECT_EQ(cached->CachedTransform(), object->GetTransform());
}

TEST_F(CachedBehaviourTest, FoundComponentIsCachedEvenPastItsDestruction) {
    const auto sprite = object->AddComponent<Sprite>();
    EXPECT_EQ(cached->GetCachedComponent<Sprite>(), sprite);
    EXPECT_EQ(cached->GetCachedComponent<Sprite>(), sprite);

    Engine::Object::DestroyImmediate(sprite);
    const auto replacement = object->AddComponent<Sprite>();
    EXPECT_EQ(cached->GetCachedComponent<Sprite>(), nullptr);
    EXPECT_NE(replacement, nullptr);
}

TEST_F(CachedBehaviourTest, MissingComponentStaysMissingAfterItIsAdded) {
    EXPECT_EQ(cached->GetCachedComponent<Label>(), nullptr);
    object->AddComponent<Label>();
    EXPECT_EQ(cached->GetCachedComponent<Label>(), nullptr);
    EXPECT_NE(object->GetComponent<Label>(), nullptr);
}

}  // namespace
