#pragma once

#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// The component types the engine itself owns. They are registered after the game's catalogue.
namespace Ecs {

// The object-template marker: queries skip template entities unless asked.
struct Prefab {};
// The disabled marker: queries skip disabled entities unless asked. It does not spread to children.
struct Disabled {};

// On a template root: the root first, then every member instantiated and destroyed with it.
struct LinkedGroup {
    Entity Value;
};
struct Child {
    Entity Value;
};
struct Parent {
    Entity Value;
};

// x and y are the battlefield position, z the drawing order.
struct Translation {
    Math::float3 Value;
};
struct Rotation {
    Math::quaternion Value;
};
struct NonUniformScale {
    Math::float3 Value;
};
struct LocalToWorld {
    Math::float4x4 Value;
};
struct MaterialColor {
    Math::float4 Value;
};
struct RenderMeshDesc {
    bool receiveShadows = false;
    bool motionVectors = false;
    bool castShadows = false;
};

// Registers the types above; runs again harmlessly. EntityManager::Create calls it.
void RegisterEngineTypes();

}  // namespace Ecs
