/*
 * Checks how a transform combines its local values with those of its parents, and how the tree
 * behaves when links are made, moved, refused or destroyed. The expected vectors are worked out by
 * hand from quarter turns, which only swap axes and signs. Objects are created through the
 * fixture's application.
 */
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

// Compares each component with a small tolerance, as rotations leave rounding errors that exact
// equality would reject.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

const Vector3 kZ{0.0f, 0.0f, 1.0f};

class TransformTest : public Testing::EngineTest {
protected:
    Ptr<Transform> Make(const char* name) { return m_app->CreateWorldObject(name)->GetTransform(); }
};

TEST_F(TransformTest, WorldPlacementComposesParentPositionRotationAndScale) {
    auto parent = Make("Parent");
    parent->SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent->SetLocalRotation(Quaternion::AngleAxis(90.0f, kZ));
    parent->SetLocalScale({2.0f, 2.0f, 1.0f});
    auto child = Make("Child");
    child->SetParent(parent);
    child->SetLocalPosition({1.0f, 0.0f, 5.0f});

    // Scale comes first, then rotation, then position: (1, 0, 5) scales to (2, 0, 5), turns to (0,
    // 2, 5) and moves to (10, 2, 5).
    ExpectNear(child->Position(), {10.0f, 2.0f, 5.0f});
    ExpectNear(child->LossyScale(), {2.0f, 2.0f, 1.0f});
    ExpectNear(child->Rotation() * Vector3{0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});

    child->SetPosition({4.0f, -3.0f, 1.0f});
    ExpectNear(child->Position(), {4.0f, -3.0f, 1.0f});
    // The same steps undone in reverse: less the parent's position (-6, -3, 1), turned back (-3,
    // 6, 1), divided by the scale (-1.5, 3, 1).
    ExpectNear(child->LocalPosition(), {-1.5f, 3.0f, 1.0f});
    // Sets the world rotation, so the local one has to cancel the parent's quarter turn.
    child->SetRotation(Quaternion::Identity());
    ExpectNear(child->Rotation() * Vector3{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
}

TEST_F(TransformTest, ReparentingKeepsLocalValuesAndOrdersChildren) {
    auto a = Make("A");
    a->SetLocalPosition({5.0f, 0.0f, 0.0f});
    auto b = Make("B");
    b->SetLocalPosition({0.0f, 7.0f, 0.0f});
    auto first = Make("First");
    auto second = Make("Second");
    first->SetParent(a);
    second->SetParent(a);
    second->SetLocalPosition({1.0f, 2.0f, 3.0f});

    ASSERT_EQ(a->ChildCount(), 2);
    EXPECT_EQ(a->GetChild(0), first);
    EXPECT_EQ(a->GetChild(1), second);
    ExpectNear(second->Position(), {6.0f, 2.0f, 3.0f});

    // Only the link changes. The local (1, 2, 3) stays, so the world position jumps from (6, 2, 3)
    // under a to (1, 9, 3) under b.
    second->SetParent(b);
    EXPECT_EQ(a->ChildCount(), 1);
    EXPECT_EQ(b->GetChild(0), second);
    EXPECT_EQ(second->Parent(), b);
    ExpectNear(second->LocalPosition(), {1.0f, 2.0f, 3.0f});
    ExpectNear(second->Position(), {1.0f, 9.0f, 3.0f});

    second->SetParent(nullptr);
    EXPECT_EQ(second->Parent(), nullptr);
    ExpectNear(second->Position(), {1.0f, 2.0f, 3.0f});
    // Index 1 was valid until second moved away; now a has one child.
    EXPECT_THROW(a->GetChild(1), Runtime::IndexOutOfRangeException);
    EXPECT_THROW(a->GetChild(-1), Runtime::IndexOutOfRangeException);
}

TEST_F(TransformTest, RefusesAParentFromItsOwnSubtree) {
    auto root = Make("Root");
    auto child = Make("Child");
    auto grandchild = Make("Grandchild");
    child->SetParent(root);
    grandchild->SetParent(child);
    // Either link would close a loop, and a walk up the parents would never end. The refusal
    // leaves the existing links as they were.
    EXPECT_THROW(root->SetParent(grandchild), Runtime::ArgumentException);
    EXPECT_THROW(root->SetParent(root), Runtime::ArgumentException);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(grandchild->Parent(), child);
}

TEST_F(TransformTest, TranslateAndRotateInSelfAndWorldSpace) {
    auto t = Make("Mover");
    t->SetLocalRotation(Quaternion::AngleAxis(90.0f, kZ));
    // Along its own axes: after the quarter turn, its x axis points along world y.
    t->Translate({1.0f, 0.0f, 0.0f}, Space::Self);
    ExpectNear(t->Position(), {0.0f, 1.0f, 0.0f});
    t->Translate({1.0f, 0.0f, 0.0f}, Space::World);
    ExpectNear(t->Position(), {1.0f, 1.0f, 0.0f});

    // Under a turned parent, a world-space turn is applied outside the parent's.
    auto parent = Make("Parent");
    parent->SetLocalRotation(Quaternion::AngleAxis(90.0f, Vector3{1.0f, 0.0f, 0.0f}));
    auto child = Make("Child");
    child->SetParent(parent);
    child->Rotate(Quaternion::AngleAxis(90.0f, kZ), Space::World);
    // The parent's turn leaves x where it is, and the world turn then takes it to y. Applied
    // inside the parent's turn it would end at z, as in the Self case below.
    ExpectNear(child->Rotation() * Vector3{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    child->SetLocalRotation(Quaternion::Identity());
    child->Rotate(Quaternion::AngleAxis(90.0f, kZ), Space::Self);
    ExpectNear(child->Rotation() * Vector3{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
}

TEST_F(TransformTest, FindWalksChildNamesAlongAPath) {
    auto root = Make("Launcher");
    auto panel = Make("MessagePanel");
    auto text = Make("Text");
    panel->SetParent(root);
    text->SetParent(panel);
    EXPECT_EQ(root->Find("MessagePanel"), panel);
    EXPECT_EQ(root->Find("MessagePanel/Text"), text);
    // Each part of the path names a direct child, so a grandchild is not found by its bare name.
    EXPECT_EQ(root->Find("Text"), nullptr);
    EXPECT_EQ(root->Find("MessagePanel/Missing"), nullptr);
    // An empty path finds nothing, not the transform itself.
    EXPECT_EQ(root->Find(""), nullptr);
}

TEST_F(TransformTest, DestroyedChildLeavesItsParentsList) {
    auto root = Make("Root");
    auto child = Make("Child");
    child->SetParent(root);
    Object::Destroy(child->GetWorldObject());
    // Destroy is deferred, so the list is checked after a step has carried it out.
    m_app->Step(0.1f);
    EXPECT_EQ(root->ChildCount(), 0);
    // The pointer still held here compares equal to null once its object is destroyed.
    EXPECT_EQ(child, nullptr);
}

}  // namespace
}  // namespace Engine
