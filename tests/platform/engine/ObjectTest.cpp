/*
 * Checks the life of engine objects as seen through Ptr handles: when a handle turns absent, how
 * components are looked up, and what shutdown leaves behind. A handle observes without owning, so
 * tests that need the object's memory afterwards keep a shared_ptr beside it. Destroy on a
 * free-standing object takes effect when the application steps a frame, while DestroyImmediate
 * needs no step. The last test carries the same rules over to boxed values.
 */
#include "platform/engine/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class Marker : public Behaviour {
public:
    explicit Marker(int value = 0) : value(value) {}
    int value;
};

// Adds nothing to Marker but a type of its own, which is all the exact-type look-up needs.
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
    // Only one handle was passed to Destroy, yet the one converted to the base type and the plain
    // copy must turn absent with it.
    for (const Ptr<Component>& handle : {Ptr<Component>(marker), asComponent, Ptr<Component>(copy)}) {
        EXPECT_FALSE(handle);
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(handle.Get(), nullptr);
        // Access through an absent handle throws rather than reaching freed memory.
        EXPECT_THROW(handle->GetWorldObject(), Runtime::NullReferenceException);
    }
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(object);

    const Ptr<Marker> empty;
    // One handle never observed anything and the other lost its object; both count as null and so
    // compare equal.
    EXPECT_EQ(empty, marker) << "a destroyed object equals null";
    EXPECT_THROW(*empty, Runtime::NullReferenceException);
}

TEST_F(ObjectTest, FreeStandingObjectIsDestroyedAtTheEndOfTheFrameAndAbsentWhenFreed) {
    auto asset = std::make_shared<Object>("Texture");
    const Ptr<Object> handle(asset);
    Object::Destroy(handle);
    // Still present until the frame is stepped, so code running later in the same frame can go on
    // using the object.
    EXPECT_TRUE(handle);
    m_app->Step(0.1f);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(asset->IsDestroyed());

    auto other = std::make_shared<Object>("Clip");
    const Ptr<Object> observer(other);
    // Dropping the last owner is enough to make a handle absent, with no call to Destroy.
    other.reset();
    EXPECT_FALSE(observer);

    // This object lives on the stack and no shared_ptr owns it, so a handle has nothing to
    // observe.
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
    // Three rounds with an object, its transform and a marker make nine ids; the set would shrink
    // on any duplicate.
    EXPECT_EQ(ids.size(), 9u);
    // The set is sorted, so a positive first id means that all of them are positive.
    EXPECT_GT(*ids.begin(), 0);
}

TEST_F(ObjectTest, ComponentsAreFoundByExactType) {
    auto object = m_app->CreateWorldObject("Hero");
    auto special = object->AddComponent<SpecialMarker>();
    // A SpecialMarker is a Marker in C++, yet asking for Marker does not find it.
    EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(object->GetComponent<SpecialMarker>(), special);

    auto first = object->AddComponent<Marker>(1);
    object->AddComponent<Marker>(2);
    // A component can be asked too and searches its own object. Of several matches the one added
    // first is returned.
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
    // The refusal shows up as one logged error, not as an exception, and the transform stays
    // usable.
    EXPECT_EQ(log->Count(LogType::Error), 1u);
    EXPECT_TRUE(object->GetTransform());
}

TEST_F(ObjectTest, ShutdownDestroysEveryObject) {
    auto root = m_app->CreateWorldObject("Root");
    auto child = m_app->CreateWorldObject("Child");
    child->GetTransform()->SetParent(root->GetTransform());
    m_app->CreateWorldObject("Other");
    // Children count as well as roots.
    EXPECT_EQ(m_app->WorldObjectCount(), 3u);
    m_app->Shutdown();
    EXPECT_EQ(m_app->WorldObjectCount(), 0u);
    EXPECT_FALSE(child);
    EXPECT_THROW(m_app->CreateWorldObject("Late"), Runtime::InvalidOperationException);
}

// Hooks and reflection box a handle as the object it observes, so a replacement can take it as the
// object and hand one back where the method returns a handle.
TEST_F(ObjectTest, HandlesBoxAsTheObjectTheyObserve) {
    Ptr<WorldObject> hero = m_app->CreateWorldObject("Hero");
    const Runtime::Value boxed = Runtime::Value::Box(hero);
    // One boxed handle can be read as a raw pointer, as a shared owner or as a handle, and each
    // leads to the same object.
    EXPECT_EQ(boxed.Cast<WorldObject*>(), hero.Get());
    EXPECT_EQ(boxed.Cast<std::shared_ptr<Object>>().get(), hero.Get());
    EXPECT_EQ(boxed.Cast<Ptr<WorldObject>>(), hero);
    EXPECT_EQ(Runtime::Value::Box(hero.Get()).Cast<Ptr<Object>>(), hero);
    // A wrong type throws; it does not quietly give an absent handle.
    EXPECT_THROW(boxed.Cast<Ptr<Transform>>(), Runtime::InvalidCastException);

    Object::DestroyImmediate(hero);
    // A handle whose object is gone boxes as null, and a null value casts back to an absent
    // handle.
    EXPECT_TRUE(Runtime::Value::Box(hero).IsNull());
    EXPECT_EQ(Runtime::Value().Cast<Ptr<WorldObject>>(), nullptr);
}

}  // namespace
}  // namespace Engine
