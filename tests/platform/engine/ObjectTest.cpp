#include "platform/engine/Object.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ptr.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class Marker : public Behaviour {
public:
    explicit Marker(int value = 0) : value(value) {}
    int value;
};

class SpecialMarker : public Marker {};

using ObjectTest = Testing::EngineTest;

TEST_F(ObjectTest, HandlesReadAsAbsentOnceTheObjectIsDestroyed) {
    auto object = m_app->CreateWorldObject("Hero");
    Ptr<Marker> marker = object->AddComponent<Marker>(7);
    const Ptr<Component> asComponent = marker;
    const Ptr<Marker> copy = marker;
    EXPECT_EQ(marker->value, 7);
    EXPECT_EQ(asComponent, marker);

    Object::Destroy(marker);
    m_app->Step(0.1f);
    for (const Ptr<Component>& handle : {Ptr<Component>(marker), asComponent, Ptr<Component>(copy)}) {
        EXPECT_FALSE(handle);
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_THROW(handle->GetWorldObject(), Runtime::NullReferenceException);
    }
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(object);

    const Ptr<Marker> empty;
    EXPECT_EQ(empty, marker) << "a destroyed object equals null";
    EXPECT_THROW(*empty, Runtime::NullReferenceException);
}

TEST_F(ObjectTest, FreeStandingObjectIsDestroyedAtTheEndOfTheFrameAndAbsentWhenFreed) {
    auto asset = std::make_shared<Object>("Texture");
    const Ptr<Object> handle(asset);
    Object::Destroy(handle);
    EXPECT_TRUE(handle);
    m_app->Step(0.1f);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(asset->IsDestroyed());

    auto other = std::make_shared<Object>("Clip");
    const Ptr<Object> observer(other);
    other.reset();
    EXPECT_FALSE(observer);

    Object plain("NotShared");
    EXPECT_FALSE(Ptr<Object>(&plain)) << "only shared objects can be observed";
    Object::Destroy(nullptr);
    Object::DestroyImmediate(nullptr);
}

TEST_F(ObjectTest, InstanceIdsAreDistinct) {
    std::set<int32_t> ids;
    for (int i = 0; i < 3; ++i) {
        auto object = m_app->CreateWorldObject("Unit");
        ids.insert(object->GetInstanceID());
        ids.insert(object->GetTransform()->GetInstanceID());
        ids.insert(object->AddComponent<Marker>()->GetInstanceID());
    }
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_GT(*ids.begin(), 0);
}

TEST_F(ObjectTest, ComponentsAreFoundByExactType) {
    auto object = m_app->CreateWorldObject("Hero");
    auto special = object->AddComponent<SpecialMarker>();
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(object->GetComponent<SpecialMarker>(), special);

    auto first = object->AddComponent<Marker>(1);
    object->AddComponent<Marker>(2);
    EXPECT_EQ(special->GetComponent<Marker>()->value, 1);
    EXPECT_EQ(object->GetComponent<Transform>(), object->GetTransform());
    EXPECT_EQ(first->GetWorldObject(), object);

    Object::DestroyImmediate(first);
    EXPECT_EQ(object->GetComponent<Marker>()->value, 2);
}

TEST_F(ObjectTest, TransformCannotBeDestroyedOnItsOwn) {
    LogCapture log;
    auto object = m_app->CreateWorldObject("Hero");
    Object::Destroy(object->GetTransform());
    m_app->Step(0.1f);
    EXPECT_EQ(log->Count(LogType::Error), 1u);
    EXPECT_TRUE(object->GetTransform());
}

TEST_F(ObjectTest, ShutdownDestroysEveryObject) {
    auto root = m_app->CreateWorldObject("Root");
    auto child = m_app->CreateWorldObject("Child");
    child->GetTransform()->SetParent(root->GetTransform());
    m_app->CreateWorldObject("Other");
    EXPECT_EQ(m_app->WorldObjectCount(), 3u);
    m_app->Shutdown();
    EXPECT_EQ(m_app->WorldObjectCount(), 0u);
    EXPECT_FALSE(child);
    EXPECT_THROW(m_app->CreateWorldObject("Late"), Runtime::InvalidOperationException);
}

}  // namespace
}  // namespace Engine
