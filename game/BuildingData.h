#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"

// On each building of the village object: its id (written by the village at set-up) and the world
// points its workers walk between. Authored as {"type": "BuildingData", "posList": [[x, y], ...]}.
class BuildingData final : public Engine::Behaviour, public Engine::ICloneableComponent {
public:
    int32_t id = 0;
    std::vector<Ecs::Math::float2> posList;

    std::shared_ptr<Engine::Component> CloneComponent() const override;
    static void Register();
};
