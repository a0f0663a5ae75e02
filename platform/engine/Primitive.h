#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

enum class PrimitiveType { Quad = 5 };

// The collider a primitive is made with.
class MeshCollider final : public Component {};

// A new object of the current application named after the shape, holding a unit mesh ("Quad": four
// corners at +-0.5 in x and y), a mesh renderer and a mesh collider; absent without an application.
Ptr<WorldObject> CreatePrimitive(PrimitiveType type);

TAVRIX_NATIVE_TYPE(PrimitiveType, "Engine.PrimitiveType");
TAVRIX_NATIVE_CLASS(MeshCollider, "Engine.MeshCollider", Component);

}  // namespace Engine
