#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Vector2.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A 2D collision shape; the stand-in has no physics, so only the messages that name one exist.
class Collider2D : public Component {};

// A 2D joint, reported when it breaks.
class Joint2D : public Component {};

// What a 2D collision message reports: the other collider and the relative speed.
struct Collision2D {
    Ptr<Collider2D> collider;
    Vector2 relativeVelocity;
};

TAVRIX_NATIVE_CLASS(Collider2D, "Engine.Collider2D", Component);
TAVRIX_NATIVE_CLASS(Joint2D, "Engine.Joint2D", Component);
TAVRIX_NATIVE_TYPE(Collision2D, "Engine.Collision2D");

}  // namespace Engine
