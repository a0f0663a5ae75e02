#pragma once

#include "platform/ecs/Entity.h"

// What the event hub needs of the game flow's spawn manager.
class ISpawnManager {
public:
    virtual ~ISpawnManager() = default;
    // Takes a dead role entity back into the pool of its template.
    virtual void Recycle(Ecs::Entity entity) = 0;
};
