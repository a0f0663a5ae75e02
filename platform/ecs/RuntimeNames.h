#pragma once

#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/World.h"
#include "platform/runtime/NativeType.h"

// The runtime's names of the entity world's types that hooked signatures carry.
namespace Ecs {

TAVRIX_NATIVE_TYPE(Entity, "Ecs.Entity");
TAVRIX_NATIVE_CLASS(EntityManager, "Ecs.EntityManager");
TAVRIX_NATIVE_CLASS(World, "Ecs.World");

}  // namespace Ecs

namespace Ecs::Math {

TAVRIX_NATIVE_TYPE(float2, "Ecs.Math.float2");
TAVRIX_NATIVE_TYPE(int2, "Ecs.Math.int2");
TAVRIX_NATIVE_TYPE(Random, "Ecs.Math.Random");

}  // namespace Ecs::Math
