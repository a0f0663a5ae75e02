#pragma once

#include <span>
#include <vector>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Vector2.h"

namespace Engine {

// Which colliders a query takes: those on the layers of the mask (bit n for layer n), triggers only
// when asked.
struct ContactFilter2D {
    int layerMask = -1;
    bool useTriggers = false;
};

// Queries over the enabled colliders of active objects. Main thread only.
class Physics2D final {
public:
    // Fills `results` with the colliders the filter takes that contain the point, in the order they
    // were enabled, up to its size; returns how many it wrote. Allocates nothing.
    static int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::span<Ptr<Collider2D>> results);

private:
    friend class Collider2D;
    static void Add(Collider2D& collider);
    static void Remove(Collider2D& collider);

    // Handles, so that a collider freed without being disabled (its application torn down) reads absent.
    static inline std::vector<Ptr<Collider2D>> s_colliders;
};

}  // namespace Engine
