/*
 * Checks that MeshUtil gives an object's mesh vertices in world space, both for a plain mesh
 * filter and for a skinned renderer. The fixture builds meshes and bones inside an Application,
 * and the expected points are worked out by hand. The other tests fix the edges: incomplete data
 * gives an empty list, while a bone index outside the list raises an error.
 */
#include "foundation/MeshUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Matrix4x4.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Errors.h"

namespace {

using Engine::Vector3;

void ExpectNear(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    // The fatal check leaves this helper on a size mismatch, so the loop never indexes past the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-4f) << i;
    }
}

class MeshUtilTest : public testing::Test {
protected:
    std::shared_ptr<Engine::Mesh> MakeMesh(std::vector<Vector3> vertices) {
        auto mesh = std::make_shared<Engine::Mesh>("mesh");
        mesh->vertices = std::move(vertices);
        return mesh;
    }
    // The bone has no parent, so its local position is also its world position.
    Engine::Ptr<Engine::Transform> Bone(Vector3 position) {
        auto bone = m_app.CreateWorldObject("bone")->GetTransform();
        bone->SetLocalPosition(position);
        return bone;
    }

    Engine::Application m_app;
};

TEST_F(MeshUtilTest, MeshFilterVerticesMoveWithTheTransform) {
    const auto object = m_app.CreateWorldObject("plain");
    const auto transform = object->GetTransform();
    // Scale applies first, then rotation, then position. (1,0,0) grows to (2,0,0), turns to
    // (0,2,0) and moves to (1,4,3). (0,0,1) lies on the axis, so it only grows to (0,0,2) and
    // moves to (1,2,5).
    transform->SetLocalPosition({1, 2, 3});
    transform->SetLocalScale({2, 2, 2});
    transform->SetLocalRotation(Engine::Quaternion::AngleAxis(90, {0, 0, 1}));
    const auto filter = object->AddComponent<Engine::MeshFilter>();
    filter->sharedMesh = MakeMesh({{1, 0, 0}, {0, 0, 1}});
    EXPECT_TRUE(MeshUtil::HasValidMeshData(object));
    ExpectNear(MeshUtil::GetWorldVertices(object), {{1, 4, 3}, {1, 2, 5}});
    ExpectNear(filter->sharedMesh->vertices, {{1, 0, 0}, {0, 0, 1}});  // unchanged

    // A mesh with no vertices and a filter with no mesh both give an empty list, not an error.
    filter->sharedMesh->vertices.clear();
    EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());
    filter->sharedMesh = nullptr;
    EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());
}

TEST_F(MeshUtilTest, SkinnedVerticesBlendWeightedBoneMatrices) {
    const auto object = m_app.CreateWorldObject("skinned");
    object->GetTransform()->SetLocalPosition({100, 100, 100});  // skinning ignores the object's own placement
    const auto renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
    auto mesh = MakeMesh({{1, 1, 0}, {0, 0, 0}});
    Engine::BoneWeight half;
    half.boneIndex = {0, 1, 0, 0};
    half.weight = {0.5f, 0.5f, 0, 0};
    Engine::BoneWeight second;
    // Slots pair an index with a weight, so this vertex follows bone 1 alone; the spare slots name
    // bone 0 but add nothing at weight 0.
    second.boneIndex = {1, 0, 0, 0};
    second.weight = {1, 0, 0, 0};
    // One entry per vertex, in vertex order.
    mesh->boneWeights = {half, second};
    // Bone 1 was bound at x = -1, so moving it to the origin shifts its vertices by +1.
    mesh->bindposes = {Engine::Matrix4x4::Identity(),
                       Engine::Matrix4x4::TRS({1, 0, 0}, Engine::Quaternion::Identity(), Vector3::One())};
    renderer->sharedMesh = mesh;
    renderer->bones = {Bone({10, 0, 0}), Bone({0, 0, 0})};
    // The scale acts after the bind pose. Vertex 1 shifts from the origin to (1,0,0) and then
    // doubles to (2,0,0); in the opposite order it would end at (1,0,0). Vertex 0 averages
    // (11,1,0) and (4,2,0) to (7.5,1.5,0).
    renderer->bones[1]->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(MeshUtil::HasValidMeshData(object));
    // Vertex 0: half of (1,1,0)+(10,0,0) and half of 2×((1,1,0)+(1,0,0)).
    ExpectNear(MeshUtil::GetWorldVertices(object), {{7.5f, 1.5f, 0}, {2, 0, 0}});
    ExpectNear(mesh->vertices, {{1, 1, 0}, {0, 0, 0}});
}

// Each step supplies what the one before lacked and leaves one other gap, so every empty result
// has a single cause.
TEST_F(MeshUtilTest, SkinnedMeshWithoutSkinningDataGivesEmpty) {
    const auto object = m_app.CreateWorldObject("skinned");
    const auto renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
    EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());  // no mesh
    auto mesh = MakeMesh({{1, 1, 1}});
    mesh->bindposes = {Engine::Matrix4x4::Identity()};
    renderer->sharedMesh = mesh;
    renderer->bones = {Bone({})};
    EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());  // vertices but no bone weights
    mesh->boneWeights = {Engine::BoneWeight{{0, 0, 0, 0}, {1, 0, 0, 0}}};
    renderer->bones.clear();
    EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());  // no bones
    // A skinned mesh renderer wins over a mesh filter.
    object->AddComponent<Engine::MeshFilter>()->sharedMesh = MakeMesh({{1, 1, 1}});
    // The filter's mesh alone would give one vertex, so an empty list shows that there is no
    // fallback from the skinned renderer to the filter.
    EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());
}

TEST_F(MeshUtilTest, BoneIndexOutOfRangeRaises) {
    const auto object = m_app.CreateWorldObject("skinned");
    const auto renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
    auto mesh = MakeMesh({{1, 1, 1}});
    // Index 3 carries the full weight, but there is only one bone and one bind pose. Unlike absent
    // skinning data, this is an error and not an empty result.
    mesh->boneWeights = {Engine::BoneWeight{{3, 0, 0, 0}, {1, 0, 0, 0}}};
    mesh->bindposes = {Engine::Matrix4x4::Identity()};
    renderer->sharedMesh = mesh;
    renderer->bones = {Bone({})};
    EXPECT_THROW(MeshUtil::GetWorldVertices(object), Runtime::IndexOutOfRangeException);
}

TEST_F(MeshUtilTest, ObjectWithoutMeshGivesEmpty) {
    const auto object = m_app.CreateWorldObject("bare");
    EXPECT_FALSE(MeshUtil::HasValidMeshData(object));
    EXPECT_TRUE(MeshUtil::GetWorldVertices(object).empty());
    // A null object counts as one without a mesh, so callers need not check for it first.
    EXPECT_FALSE(MeshUtil::HasValidMeshData(nullptr));
    EXPECT_TRUE(MeshUtil::GetWorldVertices(nullptr).empty());
}

}  // namespace
