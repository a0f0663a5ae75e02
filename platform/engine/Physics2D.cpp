/*
 * Keeps one static list of collider handles and answers point queries by walking it in order.
 * Handles that read absent are skipped by queries and erased on the next add or remove.
 */
#include "platform/engine/Physics2D.h"

#include <algorithm>

#include "platform/engine/WorldObject.h"

namespace Engine {

int Physics2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter,
                            std::span<Ptr<Collider2D>> results) {
    size_t count = 0;
    for (const Ptr<Collider2D>& handle : s_colliders) {
        if (count == results.size()) {
            break;
        }
        const Collider2D* collider = handle.Get();
        if (!collider || (collider->IsTrigger() && !filter.useTriggers)) {
            continue;
        }
        const int layer = collider->GetWorldObject()->Layer();
        // The range check comes first because shifting a 32-bit value by 32 or more is undefined.
        // Layer 3 tests 1 << 3 = 8 against the mask; the default mask of -1 has all 32 bits set.
        if (layer < 0 || layer > 31 || (unsigned(filter.layerMask) & (1u << unsigned(layer))) == 0) {
            continue;
        }
        if (collider->OverlapPoint(point)) {
            results[count++] = handle;
        }
    }
    return int(count);
}

void Physics2D::Add(Collider2D& collider) {
    // Freed entries go first, so the list never grows past the colliders alive.
    std::erase_if(s_colliders, [](const Ptr<Collider2D>& handle) { return !handle; });
    s_colliders.emplace_back(&collider);
}

void Physics2D::Remove(Collider2D& collider) {
    // A collider being destroyed already reads absent.
    std::erase_if(s_colliders,
                  [&](const Ptr<Collider2D>& handle) { return !handle || handle.Get() == &collider; });
}

}  // namespace Engine
