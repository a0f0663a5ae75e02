/*
 * Ties the field names of an authored spawner to the class's members and copies a spawner's waves.
 * The nesting in Register mirrors the records: timelines hold content, and content holds entries.
 */
#include "battle/world/SpawnerData.h"

#include "platform/ecs/ComponentAuthoring.h"

void SpawnerData::Register() {
    using Ecs::ComponentAuthoring;
    ComponentAuthoring::RegisterBehaviour<SpawnerData>(
        "SpawnerData", {ComponentAuthoring::FieldOf("totalTime", &SpawnerData::totalTime),
                        ComponentAuthoring::RecordsOf(
                            "timelines", &SpawnerData::timelines,
                            {ComponentAuthoring::FieldOf("percent", &Timeline::percent),
                             ComponentAuthoring::RecordsOf(
                                 "content", &Timeline::content,
                                 {ComponentAuthoring::FieldOf("monsterId", &Content::monsterId),
                                  ComponentAuthoring::FieldOf("spawnNum", &Content::spawnNum),
                                  ComponentAuthoring::FieldOf("spawnPercent", &Content::spawnPercent),
                                  ComponentAuthoring::RecordsOf(
                                      "entries", &Content::entries,
                                      {ComponentAuthoring::FieldOf("position", &Entry::position)})})})});
}

// Starts from a default-constructed component and copies only the authored fields, so nothing set
// on the base classes carries over. The vectors are copied by value, so changing the clone's waves
// leaves the original's alone. A new authored field has to be added here as well as in Register.
std::shared_ptr<Engine::Component> SpawnerData::CloneComponent() const {
    auto clone = std::make_shared<SpawnerData>();
    clone->totalTime = totalTime;
    clone->timelines = timelines;
    return clone;
}
