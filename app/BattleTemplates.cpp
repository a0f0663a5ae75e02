/*
 * Takes the battle's templates through their life in the order Prepare, Enter, Report, Release.
 * Prepare registers the kinds and makes the camera, Enter has the game manager build the
 * templates, Report counts them and Release gives them up. Nothing is stored here: the results
 * live in the global maps of EntityData and CoreData and in the game manager's single instance.
 * Report therefore has to run between a successful Enter and Release.
 */
#include "app/BattleTemplates.h"

#include <exception>
#include <memory>
#include <string>

#include "app/ClientReport.h"
#include "battle/presentation/PresentationKinds.h"
#include "battle/world/CameraController.h"
#include "battle/world/CoreData.h"
#include "battle/world/EntityData.h"
#include "battle/world/EntityDataKinds.h"
#include "battle/world/PresentationComponents.h"
#include "game/GameKinds.h"
#include "game/GameManager.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/WorldObject.h"
#include "resources/TavrixResourceMgr.h"

namespace BattleTemplates {

namespace {

// The template entities a map's templates were converted into, their children included.
int Entities(const EntityData::TemplateMap& map, const Ecs::EntityManager& entities) {
    // A root with a linked group counts by the group's length, and a root without one counts as 1.
    // Groups of 4 and 2 and one plain root give 4 + 2 + 1 = 7.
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
    // Only the root is looked at, so a flipbook on a child entity does not make its template
    // count.
    int count = 0;
    for (const auto& [key, root] : map) {
        count += entities.HasComponent<AnimationComp>(root) ? 1 : 0;
    }
    return count;
}

}  // namespace

void Prepare(Engine::Application& application) {
    RegisterEntityDataKinds();
    RegisterPresentationKinds();
    RegisterGameKinds();
    // The battlefield scene has no camera of its own; the view culls and sorts by the camera's, which
    // battle entry takes. It outlives the scenes loaded before the battlefield and their cameras.
    const Engine::Ptr<Engine::WorldObject> object = application.CreateWorldObject("Main Camera");
    object->GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
    object->AddComponent<Engine::Camera>()->SetOrthographicSize(CameraController::kPortraitOrthographicSize);
    Engine::SceneManager::DontDestroyOnLoad(object);
}

bool Enter(ClientReport& report) {
    // The asset is loaded ahead of the entry so that its absence gets a message of its own. Only
    // its presence is tested, and the pointer is not handed on.
    const auto settings = TavrixResourceMgr::Load<SerializableData>(
        "SerializableData.asset", NsLib::ResMgr::ResourceCacheType::rctRefAdd);
    if (!settings) {
        report.Error("battle templates: the settings asset \"SerializableData.asset\" is missing");
        return false;
    }
    Manager::GameManager& game = Manager::GameManager::Instance();
    // Exceptions derived from std::exception become an error in the report and a false result;
    // others pass on to the caller. Initialize has to come before EnterGame.
    try {
        game.Initialize();
        game.EnterGame(EGameMode::NormalMode, nullptr);
    } catch (const std::exception& error) {
        report.Error(std::string("battle templates: ") + error.what());
        return false;
    }
    return true;
}

void Report(Ecs::World& world, ClientReport& report) {
    ClientReport::Section& section = report.AddSection("battle templates");
    const Ecs::EntityManager& entities = world.GetEntityManager();
    // The maps are held by reference, so nothing is copied, and the rows are printed in this
    // order.
    const struct {
        const char* kind;
        const EntityData::TemplateMap& map;
        bool animated;  // only role templates carry a unit flipbook
    } kinds[] = {{"role", EntityData::RoleTemplateMap, true},
                 {"summon, projectile and other", EntityData::EntityTemplateMap, false},
                 {"effect", EntityData::EffectTemplateMap, false}};
    int total = 0;
    for (const auto& [kind, map, animated] : kinds) {
        // Each line gives two numbers: the map's templates and the entities they came to with
        // their children. Only the second goes into the total, so 10 templates of 3 entities each
        // add 30.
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
}

void Release() {
    Manager::GameManager::Instance().Release();
}

}  // namespace BattleTemplates
