#pragma once

#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/WorldObject.h"

// World-space vertex positions of a world object's mesh, skinned or not. The mesh is never changed.
class MeshUtil {
public:
    MeshUtil() = delete;

    // Empty without a mesh, or for a skinned mesh without bone weights, bind poses or bones. A bone
    // index outside the bones or bind poses raises the index error.
    static std::vector<Engine::Vector3> GetWorldVertices(const Engine::Ptr<Engine::WorldObject>& worldObject);
    static bool HasValidMeshData(const Engine::Ptr<Engine::WorldObject>& worldObject);

private:
    TAVRIX_HOOKABLE(MeshUtil, "MeshUtil");
    TAVRIX_HOTFIX(GetWorldVertices);
    TAVRIX_HOTFIX(HasValidMeshData);
};
