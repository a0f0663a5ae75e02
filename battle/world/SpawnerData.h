#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ecs/Math.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"

// The monster waves of one scene spawner, on a child of the battle scene's "Spawner" object whose name
// is the spawner's id. Its timelines fire at fractions of `totalTime` (all at once when it is 0).
class SpawnerData final : public Engine::Behaviour, public Engine::ICloneableComponent {
public:
    // A spawn point; authored as its position in the scene.
    struct Entry {
        Ecs::Math::float2 position;
    };
    struct Content {
        int32_t monsterId = 0;
        // Monsters per spawn point; when not positive, ceil(spawnPercent x the mode's base count).
        int32_t spawnNum = 0;
        float spawnPercent = 0.0f;
        std::vector<Entry> entries;
    };
    struct Timeline {
        float percent = 0.0f;
        std::vector<Content> content;
    };

    float totalTime = 0.0f;
    std::vector<Timeline> timelines;

    // Makes "SpawnerData" a scene component kind: {"type": "SpawnerData", "totalTime": 10, "timelines":
    // [{"percent": 0, "content": [{"monsterId": 2001, "spawnNum": 2, "entries": [{"position": [5, 3]}]}]}]}.
    static void Register();
    std::shared_ptr<Engine::Component> CloneComponent() const override;
};
