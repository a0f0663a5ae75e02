#pragma once

#include <string>
#include <vector>

#include "platform/engine/Vector2.h"

namespace Engine {

// A pointer position handed to the UI raycast.
struct PointerEventData {
    Vector2 position;
};

// One UI element under the pointer.
struct RaycastResult {
    std::string name;
};

// The UI toolkit's event system, as far as hit tests go: the screen rectangles of the elements that
// take pointer events, topmost first. Nothing is drawn, so the rectangles are the elements.
class EventSystem {
public:
    struct Target {
        std::string name;
        Vector2 min;
        Vector2 max;
    };

    // The event system of the active scene, or null; an event system is current from its creation
    // until it is destroyed or another one is made.
    static EventSystem* current();

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void AddTarget(Target target);
    // Appends every element whose rectangle holds the position, edges included.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

private:
    std::vector<Target> m_targets;
};

}  // namespace Engine
