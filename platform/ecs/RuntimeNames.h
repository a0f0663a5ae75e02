#pragma once

#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeList.h"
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
TAVRIX_NATIVE_TYPE(int3, "Ecs.Math.int3");
TAVRIX_NATIVE_TYPE(Random, "Ecs.Math.Random");

}  // namespace Ecs::Math

// The containers are handles on shared storage: a box copies the handle, never the elements.
namespace Runtime {

template <class T>
struct NativeTypeOf<Ecs::NativeList<T>> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() {
        static const NativeType& type = NativeType::ValueType<Ecs::NativeList<T>>(
            "Ecs.NativeList`1[" + NativeTypeOf<T>::Get().FullName() + "]");
        return type;
    }
};

template <class T>
struct NativeTypeOf<Ecs::NativeArray<T>> {
    static constexpr bool IsClass = false;
    static const NativeType& Get() {
        static const NativeType& type = NativeType::ValueType<Ecs::NativeArray<T>>(
            "Ecs.NativeArray`1[" + NativeTypeOf<T>::Get().FullName() + "]");
        return type;
    }
};

}  // namespace Runtime
