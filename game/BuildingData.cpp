/*
 * Registers a component kind whose JSON holds an id and a list of points, and clones it field by
 * field. Both functions name the fields by hand, so a new field has to be added to each.
 */
#include "game/BuildingData.h"

#include "platform/ecs/ComponentAuthoring.h"

std::shared_ptr<Engine::Component> BuildingData::CloneComponent() const {
    auto copy = std::make_shared<BuildingData>();
    copy->id = id;
    copy->posList = posList;
    return copy;
}

void BuildingData::Register() {
    using Authoring = Ecs::ComponentAuthoring;
    Authoring::RegisterBehaviour<BuildingData>(
        "BuildingData", {Authoring::FieldOf("id", &BuildingData::id),
                         {"posList", [](const nlohmann::json& value, BuildingData& building) {
                              if (!value.is_array())
                                  return false;
                              // Points are read into a local vector first, so one bad entry
                              // returns false and leaves the building's earlier list untouched.
                              std::vector<Ecs::Math::float2> points(value.size());
                              for (size_t i = 0; i < value.size(); ++i) {
                                  if (!Authoring::Read(value[i], points[i]))
                                      return false;
                              }
                              building.posList = std::move(points);
                              return true;
                          }}});
}
