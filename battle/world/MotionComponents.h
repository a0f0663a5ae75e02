#pragma once

#include <cstdint>

#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// How entities are placed, turned, moved and collided; the path records shared by path finding and
// path following; the joystick command; the steering of followers, orbiters and homing shots. The
// position itself is the engine's Translation. ShapeComp has a header of its own.

// A heading in degrees: 0 faces +y, angles grow counter-clockwise; never normalised.
struct EulerAngle2D {
    float Value = 0.0f;
};

struct MovementComp {
    bool sleep = false;
    Ecs::Math::float2 velocity;
    Ecs::Math::float2 pushVelocity;

    // A vector shorter than 0.01 neither stops nor wakes the unit; code that must stop it writes
    // the velocity directly.
    void SetVelocity(float x, float y) {
        if (IsNegligible(x, y))
            return;
        velocity = {x, y};
        sleep = false;
    }
    void AddVelocity(float x, float y) {
        if (IsNegligible(x, y))
            return;
        velocity += Ecs::Math::float2(x, y);
        sleep = false;
    }

private:
    static bool IsNegligible(float x, float y) { return x * x + y * y < 0.0001f; }
};

struct SimpleMovementComp {
    bool canDecay = false;
    Ecs::Math::float2 velocity;
};

struct ColliderComp {
    enum class EColliderLayer : uint8_t {
        Obstacle = 1,
        Player = 2,
        GroundEnemy = 4,
        FlyingEnemy = 8,
        FriendObstacle = 16,
        EnemyObstacle = 32
    };

    int32_t index = 0;
    uint8_t onlyCollideObstacle = 0;
    float radius = 0.0f;
    uint8_t belongsTo = 0;     // EColliderLayer bits
    uint8_t collidesWith = 0;  // EColliderLayer bits
};

// The moving state of a unit.
struct PathInterpretState {
    bool hasPath = false;
    bool isDirection = false;
    Ecs::Math::float2 dest;
    Ecs::Math::int2 destCoord;
    Ecs::Math::float3 avoidCollision;  // centre and radius; a radius above 0 marks an avoidance
    Ecs::Math::float2 avoidStartDelta;
    float avoidTimer = 0.0f;
    float avoidLastDisSquare = 0.0f;
    float speed = 0.0f;
    Ecs::Math::float2 moveVelocity;
    float moveCoef = 0.0f;
    float stopTime = 0.0f;
};

struct PathfindingComp {
    Ecs::Math::int2 begin;
    Ecs::Math::int2 end;
    int32_t pathIndex = 0;
    float pathExpiredTime = 0.0f;
};

// Path-grid cells in walking order, without the starting cell.
struct PathPointBuffer {
    Ecs::Math::int2 point;
};

// One computed path, shared by every mover with the same start and destination cells.
struct PathCollector {
    float validTimer = 0.0f;
    Ecs::Math::int2 begin;
    Ecs::Math::int2 end;
};

struct PathCollectorPointBuffer {
    Ecs::Math::int2 point;
};

struct PathCollectRecorder {
    Ecs::Math::int4 path;  // begin x, begin y, end x, end y
    Ecs::Entity collector;
};

enum class ECommandType : uint8_t { None = 0, Movement = 1 };

struct CommandComp {
    uint8_t type = 0;  // ECommandType
    Ecs::Math::float2 direction;
};

struct FollowComp {
    Ecs::Entity entity;
};

struct AroundComp {
    Ecs::Entity entity;
    float angle = 0.0f;
    float aroundSpeed = 0.0f;
    float distance = 0.0f;
};

struct LockTraceComp {
    enum class ETraceMode : uint8_t { Speed = 0, FixedTime = 1 };

    bool isCompleted = false;
    float duration = 0.0f;
    float timer = 0.0f;
    Ecs::Math::float2 lastPos;
    Ecs::Entity target;
    bool lockRotation = false;
    uint8_t mode = 0;  // ETraceMode
    Ecs::Math::float2 floatParams;
};

struct CurveLockTraceComp {
    bool isCompleted = false;
    float timer = 0.0f;
    Ecs::Math::float2 lastPos;
    Ecs::Entity target;
    float moveSpeed = 0.0f;
    float rotateSpeed = 0.0f;
};

struct AutoRotateComp {
    float anglePerSecond = 0.0f;
};

// A carrier: units inside its shape move with it.
struct MannedEntityComp {};
