/*
 * Checks SimpleObjPool, which keeps one pool of world object instances per template. Spawn hands
 * out a resting instance or copies the template when none is left; Despawn deactivates and
 * detaches an instance and lets it rest. The tests count the application's world objects to tell
 * reuse from copying. Others cover where a reused instance ends up and what happens once an
 * instance or its template is destroyed.
 */
#include "foundation/SimpleObjPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Object.h"
#include "platform/runtime/Errors.h"

namespace {

using Engine::Ptr;
using Engine::Quaternion;
using Engine::Space;
using Engine::Transform;
using Engine::Vector3;
using Engine::WorldObject;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// q and -q are the same rotation.
void ExpectNear(Quaternion actual, Quaternion expected) {
    const float dot =
        actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    // The dot product of two unit quaternions is 1 or -1 for equal rotations, so its absolute
    // value is what counts.
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f);
}

class SimpleObjPoolTest : public ::testing::Test {
protected:
    // Each test's templates are new, so each starts with pools of its own.
    std::shared_ptr<WorldObject> MakeTemplate(std::string name) {
        // The fixture shares ownership, so a template lives until its test ends even if the caller
        // drops the returned pointer.
        m_templates.push_back(WorldObject::CreateTemplate(std::move(name)));
        return m_templates.back();
    }

    Engine::Application m_app;
    std::vector<std::shared_ptr<WorldObject>> m_templates;
};

TEST_F(SimpleObjPoolTest, DespawnedInstanceComesBackActiveLastInFirstOut) {
    const auto loot = MakeTemplate("Loot");
    const Ptr<WorldObject> first = SimpleObjPool::Spawn(loot);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsTemplate());
    EXPECT_EQ(first->Name(), "Loot");
    EXPECT_TRUE(first->ActiveSelf());
    const Ptr<WorldObject> second = SimpleObjPool::Spawn(loot);
    EXPECT_NE(first, second);
    // Counts the two instances only; the template is not among the application's world objects.
    EXPECT_EQ(m_app.WorldObjectCount(), 2u);

    const Ptr<WorldObject> holder = m_app.CreateWorldObject("Holder");
    // Gives the instance a parent so that the check after Despawn can show it being detached.
    first->GetTransform()->SetParent(holder->GetTransform());
    SimpleObjPool::Despawn(loot, first);
    SimpleObjPool::Despawn(loot, second);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(first->GetTransform()->Parent());

    // Spawn has already made this template's pool, so this call returns that one and its size
    // arguments have no effect.
    const std::shared_ptr<SimpleObjPool::ObjPool> pool = SimpleObjPool::GetPool(loot, 0, 8);
    EXPECT_EQ(pool->Spawn(), second);
    EXPECT_EQ(pool->Spawn(), first);
    EXPECT_TRUE(first->ActiveSelf());
    // Holder plus the two instances: both spawns reused what was resting. The next finds the pool
    // empty and adds a fourth object.
    EXPECT_EQ(m_app.WorldObjectCount(), 3u);
    // Only an empty pool makes new instances.
    EXPECT_NE(pool->Spawn(), first);
    EXPECT_EQ(m_app.WorldObjectCount(), 4u);
}

TEST_F(SimpleObjPoolTest, FirstGetPoolPreMakesInactiveInstancesAndLaterSizesChangeNothing) {
    const auto loot = MakeTemplate("Loot");
    // All 5 are made at once even though the last argument is 2, so that number does not cap the
    // initial fill.
    const std::shared_ptr<SimpleObjPool::ObjPool> pool = SimpleObjPool::GetPool(loot, 5, 2);
    EXPECT_EQ(m_app.WorldObjectCount(), 5u);
    EXPECT_EQ(SimpleObjPool::GetPool(loot, 9, 9), pool);
    EXPECT_EQ(m_app.WorldObjectCount(), 5u);

    std::vector<Ptr<WorldObject>> spawned;
    for (int i = 0; i < 5; ++i) {
        spawned.push_back(SimpleObjPool::Spawn(loot));
        EXPECT_TRUE(spawned.back()->ActiveSelf());
    }
    // The five spawns used up the prepared instances and copied nothing; only the sixth adds an
    // object.
    EXPECT_EQ(m_app.WorldObjectCount(), 5u);
    SimpleObjPool::Spawn(loot);
    EXPECT_EQ(m_app.WorldObjectCount(), 6u);
}

TEST_F(SimpleObjPoolTest, EachTemplateHasItsOwnPoolAndDespawnTrustsTheCaller) {
    const auto coin = MakeTemplate("Coin");
    const auto gem = MakeTemplate("Gem");
    EXPECT_NE(SimpleObjPool::GetPool(coin, 0, 8), SimpleObjPool::GetPool(gem, 0, 8));

    const Ptr<WorldObject> coinInstance = SimpleObjPool::Spawn(coin);
    SimpleObjPool::Despawn(coin, coinInstance);
    // The coin instance is resting at this point, so a pool shared between templates would hand it
    // out here.
    const Ptr<WorldObject> gemInstance = SimpleObjPool::Spawn(gem);
    EXPECT_NE(gemInstance, coinInstance);
    EXPECT_EQ(gemInstance->Name(), "Gem");

    // A coin despawned into the gem pool comes out as a gem.
    EXPECT_EQ(SimpleObjPool::Spawn(coin), coinInstance);
    // Nothing compares the instance with the template, so passing the matching template is up to
    // the caller.
    SimpleObjPool::Despawn(gem, coinInstance);
    EXPECT_EQ(SimpleObjPool::Spawn(gem), coinInstance);
}

// One way of spawning and the placement expected from it. Local and world values are both listed,
// since they differ once there is a parent.
struct PlacementCase {
    const char* what;
    // Takes both arguments for every form, so calls with and without a parent fit one table; a
    // form that needs no parent ignores it.
    std::function<Ptr<WorldObject>(const Ptr<WorldObject>& prefab, const Ptr<Transform>& parent)> spawn;
    bool underParent;
    Vector3 localPosition;
    Vector3 position;
    Quaternion localRotation;
    Quaternion rotation;
    Vector3 localScale;
};

TEST_F(SimpleObjPoolTest, SpawnFormsPlaceTheReusedInstance) {
    const Quaternion quarterZ = Quaternion::AngleAxis(90, {0, 0, 1});
    const Quaternion halfZ = Quaternion::AngleAxis(180, {0, 0, 1});
    const Quaternion quarterX = Quaternion::AngleAxis(90, {1, 0, 0});
    const Quaternion identity = Quaternion::Identity();
    // Where the instance was when it was despawned (under another parent; detaching keeps local values).
    const Vector3 oldPosition{3, 0, 0};
    const Vector3 oldScale{3, 3, 3};
    const Vector3 one = Vector3::One();
    const Vector3 zero = Vector3::Zero();

    const PlacementCase cases[] = {
        {"plain spawn keeps the placement",
         [](const auto& prefab, const auto&) { return SimpleObjPool::Spawn(prefab); }, false, oldPosition,
         oldPosition, quarterX, quarterX, oldScale},
        {"reset keeps the scale",
         [](const auto& prefab, const auto&) { return SimpleObjPool::SpawnAndReset(prefab, false); }, false,
         zero, zero, identity, identity, oldScale},
        {"reset with scale",
         [](const auto& prefab, const auto&) { return SimpleObjPool::SpawnAndReset(prefab, true); }, false,
         zero, zero, identity, identity, one},
        {"reset under a parent",
         [](const auto& prefab, const auto& parent) {
             // Local zero falls on the parent's own position (10,0,0), and an identity local
             // rotation leaves the parent's quarter turn as the world rotation.
             return SimpleObjPool::SpawnAndReset(prefab, parent, true);
         },
         true,
         zero,
         {10, 0, 0},
         identity,
         quarterZ,
         one},
        {"world placement",
         [quarterZ](const auto& prefab, const auto&) {
             // Without a parent, local and world values agree. Only position and rotation are
             // given, so the old scale of 3 stays.
             return SimpleObjPool::Spawn(prefab, {1, 0, 0}, quarterZ, Space::World);
         },
         false,
         {1, 0, 0},
         {1, 0, 0},
         quarterZ,
         quarterZ,
         oldScale},
        {"local placement under a parent",
         [quarterZ](const auto& prefab, const auto& parent) {
             // The parent doubles (1,0,0) to (2,0,0), turns it to (0,2,0) and adds (10,0,0),
             // giving (10,2,0). The two quarter turns add up to a half turn.
             return SimpleObjPool::Spawn(prefab, parent, {1, 0, 0}, quarterZ, Space::Self);
         },
         true,
         {1, 0, 0},
         {10, 2, 0},
         quarterZ,
         halfZ,
         oldScale},
        {"world placement under a parent",
         [quarterZ](const auto& prefab, const auto& parent) {
             // Here the local values are derived: (1,0,0) less the parent's position is (-9,0,0),
             // turned back by a quarter it is (0,9,0), and halved it is (0,4.5,0). The rotation
             // equals the parent's, which leaves identity.
             return SimpleObjPool::Spawn(prefab, parent, {1, 0, 0}, quarterZ, Space::World);
         },
         true,
         {0, 4.5f, 0},
         {1, 0, 0},
         identity,
         quarterZ,
         oldScale},
    };

    const Ptr<WorldObject> parent = m_app.CreateWorldObject("Parent");
    // Position, rotation and scale all differ from the defaults, so leaving out any of them in a
    // conversion shows up in the expected numbers.
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetRotation(quarterZ);
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    const Ptr<WorldObject> elsewhere = m_app.CreateWorldObject("Elsewhere");
    elsewhere->GetTransform()->SetPosition({-5, 0, 0});

    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new template per case means a pool of its own, with exactly one instance resting in it
        // when the case spawns.
        const auto prefab = MakeTemplate(c.what);
        const Ptr<WorldObject> resting = SimpleObjPool::Spawn(prefab);
        const Ptr<Transform> restingTransform = resting->GetTransform();
        restingTransform->SetParent(elsewhere->GetTransform());
        // Under a parent at x = -5 this puts the instance at world x = -2. Detaching keeps the
        // local 3, so the plain spawn expects 3 in world space as well.
        restingTransform->SetLocalPosition(oldPosition);
        restingTransform->SetLocalRotation(quarterX);
        restingTransform->SetLocalScale(oldScale);
        SimpleObjPool::Despawn(prefab, resting);

        const Ptr<WorldObject> instance = c.spawn(prefab, parent->GetTransform());
        // The placement checks mean something only for a reused instance; a new copy would not
        // carry the old values.
        ASSERT_EQ(instance, resting);
        EXPECT_TRUE(instance->ActiveSelf());
        const Ptr<Transform> transform = instance->GetTransform();
        EXPECT_EQ(transform->Parent(), c.underParent ? parent->GetTransform() : nullptr);
        ExpectNear(transform->LocalPosition(), c.localPosition);
        ExpectNear(transform->Position(), c.position);
        ExpectNear(transform->LocalRotation(), c.localRotation);
        ExpectNear(transform->Rotation(), c.rotation);
        EXPECT_EQ(transform->LocalScale(), c.localScale);
    }
}

TEST_F(SimpleObjPoolTest, DestroyedOrAbsentInstancesAreNotHandedOut) {
    const auto loot = MakeTemplate("Loot");
    const std::shared_ptr<SimpleObjPool::ObjPool> pool = SimpleObjPool::GetPool(loot, 2, 8);
    const Ptr<WorldObject> kept = pool->Spawn();
    const Ptr<WorldObject> doomed = pool->Spawn();
    pool->Despawn(kept);
    // Released last, so it would be the next one out. Spawn has to pass over it once it is
    // destroyed and go on to the one below.
    pool->Despawn(doomed);
    // Destroyed while resting, as with its scene.
    Engine::Object::DestroyImmediate(doomed);
    EXPECT_EQ(pool->Spawn(), kept);

    pool->Despawn(nullptr);
    // Neither null nor a destroyed instance may enter the pool. It is empty here, so the next
    // spawn must be a new, live copy.
    pool->Despawn(doomed);
    const Ptr<WorldObject> fresh = pool->Spawn();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, kept);
    EXPECT_TRUE(fresh->ActiveSelf());
}

TEST_F(SimpleObjPoolTest, ATemplateThatIsGoneMakesNothing) {
    const auto loot = MakeTemplate("Loot");
    const std::shared_ptr<SimpleObjPool::ObjPool> pool = SimpleObjPool::GetPool(loot, 1, 8);
    // Destroys the template as an engine object while loot still holds the C++ object, so the pool
    // is left with a template that exists but counts as gone.
    Engine::Object::DestroyImmediate(Ptr<Engine::Object>(loot.get()));

    // What rests is still handed out; then there is nothing to copy.
    EXPECT_TRUE(pool->Spawn());
    // With one instance prepared and already taken, the pool gives an empty pointer in every spawn
    // form instead of raising an error.
    EXPECT_FALSE(pool->Spawn());
    EXPECT_FALSE(pool->SpawnAndReset(true));
    EXPECT_FALSE(pool->Spawn({1, 0, 0}, Quaternion::Identity(), Space::World));

    // The static calls need a live template to find a pool, so they raise an error where the
    // pool's own methods return empty.
    EXPECT_THROW(SimpleObjPool::Spawn(Ptr<WorldObject>(loot)), Runtime::ArgumentNullException);
    EXPECT_THROW(SimpleObjPool::GetPool(nullptr, 0, 8), Runtime::ArgumentNullException);
    // The instance argument is empty as well, as this pool has run out; the error concerns the
    // null template.
    EXPECT_THROW(SimpleObjPool::Despawn(nullptr, pool->Spawn()), Runtime::ArgumentNullException);
}

}  // namespace
