#include "app/BattleTemplates.h"

#include <string>

#include "app/ClientReport.h"
#include "battle/world/CoreData.h"
#include "battle/world/EntityData.h"
#include "battle/world/EntityDataKinds.h"
#include "battle/world/PresentationComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "presentation/AnimationData.h"
#include "presentation/PresentationKinds.h"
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

// The templates of a map whose root plays a flipbook.
int Animated(const EntityData::TemplateMap& map, const Ecs::EntityManager& entities) {
    int count = 0;
    for (const auto& [key, root] : map) {
        count += entities.HasComponent<AnimationComp>(root) ? 1 : 0;
    }
    return count;
}

}  // namespace

bool Run(Ecs::World& world, ClientReport& report) {
    RegisterEntityDataKinds();
    RegisterPresentationKinds();
    ClientReport::Section& section = report.AddSection("battle templates");
    const auto settings = TavrixResourceMgr::Load<SerializableData>(
        "SerializableData.asset", NsLib::ResMgr::ResourceCacheType::rctRefAdd);
    if (!settings) {
        report.Error("battle templates: the settings asset \"SerializableData.asset\" is missing");
        return false;
    }
    AnimationData::Initialize(world, settings);
    CoreData::Initialize(world, settings);
    EntityData::Initialize(world, settings);
    const Ecs::EntityManager entities = world.GetEntityManager();
    const struct {
        const char* kind;
        const EntityData::TemplateMap& map;
        bool animated;  // only role templates carry a unit flipbook
    } kinds[] = {{"role", EntityData::RoleTemplateMap, true},
                 {"summon, projectile and other", EntityData::EntityTemplateMap, false},
                 {"effect", EntityData::EffectTemplateMap, false}};
    int total = 0;
    for (const auto& [kind, map, animated] : kinds) {
        const int made = Entities(map, entities);
        total += made;
        std::string line = std::string(kind) + " templates: " + std::to_string(map.Count()) + ", " +
                           std::to_string(made) + " prefab entities";
        if (animated) {
            line += ", " + std::to_string(Animated(map, entities)) + " animated";
        }
        section.Line(line);
    }
    section.Summary(std::to_string(total) + " prefab entities from " +
                    std::to_string(CoreData::BlobCurveMap.Count()) + " curves and the tables' settings");
    return true;
}

void Release() {
    EntityData::Release();
    CoreData::Release();
    AnimationData::Release();
}

}  // namespace BattleTemplates
