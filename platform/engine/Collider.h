#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A 3D collision shape; the stand-in has no physics, so only the messages that name one exist.
class Collider : public Component {};

// What a 3D collision message reports: the other collider and the relative speed.
struct Collision {
    Ptr<Collider> collider;
    Vector3 relativeVelocity;
};

// What a character controller reports when it moves into a collider.
struct ControllerColliderHit {
    Ptr<Collider> collider;
    Vector3 point;
    Vector3 normal;
};

TAVRIX_NATIVE_CLASS(Collider, "Engine.Collider", Component);
TAVRIX_NATIVE_TYPE(Collision, "Engine.Collision");
TAVRIX_NATIVE_TYPE(ControllerColliderHit, "Engine.ControllerColliderHit");

}  // namespace Engine
