/*
 * Tracks the most recently created event system and hit-tests a pointer position against its
 * target rectangles.
 */
#include "platform/engine/EventSystem.h"

#include <utility>

namespace Engine {

namespace {

EventSystem*& Current() {
    static EventSystem* current = nullptr;
    return current;
}

}  // namespace

EventSystem* EventSystem::current() {
    return Current();
}

EventSystem::EventSystem() {
    Current() = this;
}

EventSystem::~EventSystem() {
    // An older system going away must not clear a newer one that has taken its place.
    if (Current() == this) {
        Current() = nullptr;
    }
}

void EventSystem::AddTarget(Target target) {
    m_targets.push_back(std::move(target));
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    const Vector2 p = eventData.position;
    // Results follow the order of AddTarget calls, so targets must be added topmost first.
    for (const Target& t : m_targets) {
        if (p.x >= t.min.x && p.x <= t.max.x && p.y >= t.min.y && p.y <= t.max.y) {
            results.push_back({t.name});
        }
    }
}

}  // namespace Engine
