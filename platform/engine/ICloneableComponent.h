#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace Engine {

// A component that instances of its world object receive a copy of (WorldObject::Instantiate).
// Components without it are left out of copies.
class ICloneableComponent {
public:
    virtual ~ICloneableComponent() = default;
    // A new, unattached component with this one's values.
    virtual std::shared_ptr<Component> CloneComponent() const = 0;
};

}  // namespace Engine
