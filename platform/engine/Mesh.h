#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Matrix4x4.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// Up to four bones that move one vertex, with their weights.
struct BoneWeight {
    std::array<int, 4> boneIndex{};
    std::array<float, 4> weight{};
};

// Mesh geometry as far as it is read back: vertex positions and the skinning data.
class Mesh : public Asset {
public:
    using Asset::Asset;

    std::vector<Vector3> vertices;
    // One per vertex, or empty for an unskinned mesh.
    std::vector<BoneWeight> boneWeights;
    // Per bone: from mesh space into the bone's space at bind time.
    std::vector<Matrix4x4> bindposes;
};

// Holds the mesh that a world object shows.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

// Shows a mesh deformed by a list of bone transforms.
class SkinnedMeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ptr<Transform>> bones;
};

TAVRIX_NATIVE_CLASS(Mesh, "Engine.Mesh", Asset);
TAVRIX_NATIVE_CLASS(MeshFilter, "Engine.MeshFilter", Component);
TAVRIX_NATIVE_CLASS(SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer", Component);

}  // namespace Engine
