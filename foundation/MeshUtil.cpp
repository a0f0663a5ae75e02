/*
 * Turns mesh vertices into world positions: a skinned renderer blends bone matrices for each
 * vertex, while a mesh filter applies the object's own transform. The work is done on a copy of
 * the vertex list.
 */
#include "foundation/MeshUtil.h"

#include <cstddef>
#include <string>

#include "platform/engine/Matrix4x4.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/Errors.h"

namespace {

// Checked read, since plain vector indexing does not test its range; the name given in what tells
// which list was too short.
template <class T>
const T& At(const std::vector<T>& list, std::size_t index, const char* what) {
    if (index >= list.size()) {
        throw Runtime::IndexOutOfRangeException(std::string(what) + " index " + std::to_string(index) +
                                                " is out of range of " + std::to_string(list.size()));
    }
    return list[index];
}

std::vector<Engine::Vector3> SkinnedVertices(const Engine::SkinnedMeshRenderer& renderer) {
    const auto& mesh = renderer.sharedMesh;
    if (!mesh || mesh->boneWeights.empty() || mesh->bindposes.empty() || renderer.bones.empty()) {
        return {};
    }
    std::vector<Engine::Vector3> vertices = mesh->vertices;
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        const Engine::BoneWeight& influence = At(mesh->boneWeights, v, "bone weight");
        // Starts at zero because the influences are summed: weights 0.75 and 0.25 add those shares
        // of two bone matrices. The weights are not normalised, so a sum of 0.5 would halve the
        // position.
        Engine::Matrix4x4 skin;  // zero
        for (std::size_t k = 0; k < influence.boneIndex.size(); ++k) {
            const auto bone = static_cast<std::size_t>(influence.boneIndex[k]);
            // The product applies right to left: the bind pose takes the vertex into the bone's
            // space, then the bone's current matrix takes it to world space. Influences of weight
            // zero are looked up too, so their indices must be in range.
            const Engine::Matrix4x4 boneMatrix =
                Engine::Matrix4x4::LocalToWorld(*At(renderer.bones, bone, "bone")) *
                At(mesh->bindposes, bone, "bind pose");
            const Engine::Matrix4x4 weighted = boneMatrix * influence.weight[k];
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) {
                    skin.m[i][j] += weighted.m[i][j];
                }
            }
        }
        vertices[v] = skin.MultiplyPoint3x4(vertices[v]);
    }
    return vertices;
}

}  // namespace

std::vector<Engine::Vector3> MeshUtil::GetWorldVertices(const Engine::Ptr<Engine::WorldObject>& worldObject) {
    if (hotfix_GetWorldVertices) {
        return hotfix_GetWorldVertices.Invoke<std::vector<Engine::Vector3>>(worldObject);
    }
    if (!worldObject) {
        return {};
    }
    // Tested first, so a skinned renderer wins when the object also has a mesh filter.
    if (const auto renderer = worldObject->GetComponent<Engine::SkinnedMeshRenderer>()) {
        return SkinnedVertices(*renderer);
    }
    if (const auto filter = worldObject->GetComponent<Engine::MeshFilter>()) {
        if (!filter->sharedMesh) {
            return {};
        }
        std::vector<Engine::Vector3> vertices = filter->sharedMesh->vertices;
        const auto transform = worldObject->GetTransform();
        for (Engine::Vector3& vertex : vertices) {
            vertex = transform->TransformPoint(vertex);
        }
        return vertices;
    }
    return {};
}

// Looks for the components only, so a true result can still go with an empty vertex list, as for a
// filter without a mesh.
bool MeshUtil::HasValidMeshData(const Engine::Ptr<Engine::WorldObject>& worldObject) {
    if (hotfix_HasValidMeshData) {
        return hotfix_HasValidMeshData.Invoke<bool>(worldObject);
    }
    return worldObject && (worldObject->GetComponent<Engine::MeshFilter>() ||
                           worldObject->GetComponent<Engine::SkinnedMeshRenderer>());
}
