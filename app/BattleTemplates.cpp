#include "app/BattleTemplates.h"

#include <string>

#include "app/ClientReport.h"
#include "battle/world/CoreData.h"
#include "battle/world/EntityData.h"
#include "battle/world/EntityDataKinds.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "resources/TavrixResourceMgr.h"

namespace BattleTemplates {

namespace {

// The template entities a map's templates were converted into, their children included.
int Entities(const EntityData::TemplateMap& map, const Ecs::EntityManager& entities) {
    int count = 0;
    for (const auto& [key, root] : map) {
        count += entities.HasComponent<Ecs::LinkedGroup>(root)
                     ? entities.GetBuffer<Ecs::LinkedGroup>(root).Length()
                     : 1;
    }
    return count;
}

}  // namespace

bool Run(Ecs::World& world, ClientReport& report) {
    RegisterEntityDataKinds();
    ClientReport::Section& section = report.AddSection("battle templates");
    const auto settings = TavrixResourceMgr::Load<SerializableData>(
        "SerializableData.asset", NsLib::ResMgr::ResourceCacheType::rctRefAdd);
    if (!settings) {
        report.Error("battle templates: the settings asset \"SerializableData.asset\" is missing");
        return false;
    }
    CoreData::Initialize(world, settings);
    EntityData::Initialize(world, settings);
    const Ecs::EntityManager entities = world.GetEntityManager();
    const struct {
        const char* kind;
        const EntityData::TemplateMap& map;
    } kinds[] = {{"role", EntityData::RoleTemplateMap},
                 {"summon, projectile and other", EntityData::EntityTemplateMap},
                 {"effect", EntityData::EffectTemplateMap}};
    int total = 0;
    for (const auto& [kind, map] : kinds) {
        const int made = Entities(map, entities);
        total += made;
        section.Line(std::string(kind) + " templates: " + std::to_string(map.Count()) + ", " +
                     std::to_string(made) + " prefab entities");
    }
    section.Summary(std::to_string(total) + " prefab entities from " +
                    std::to_string(CoreData::BlobCurveMap.Count()) + " curves and the tables' settings");
    return true;
}

void Release() {
    EntityData::Release();
    CoreData::Release();
}

}  // namespace BattleTemplates
