/*
 * Builds three maps from name hashes to converted template entities for a battle, and disposes
 * them. Roles come from the config table, one prefab per row; the other templates come from
 * resource folders, first gathered as unique prefixed names, then converted and filed by hash.
 * Entries that fail are logged and skipped, so a later lookup can miss. The maps are static and
 * persistently allocated, so they last until Release, which Initialize calls before it builds
 * anew.
 */
#include "battle/world/EntityData.h"

#include <string>
#include <utility>
#include <vector>

#include "battle/world/PresentationComponents.h"
#include "battle/world/RoleConverter.h"
#include "platform/ecs/TemplateConversion.h"
#include "platform/engine/Log.h"
#include "platform/engine/StringHash.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "resources/TavrixResourceMgr.h"
#include "tables/ConfigFinder.h"
#include "tables/RoleInfoConfigItem.h"

namespace {

using NsLib::ResMgr::ResourceCacheType;

// Filled with the name when two templates in a folder share it, and with the hash when two
// different names collide, so the log shows which of the two happened.
constexpr const char* kCollision = "发现[地址重名]或者[发生哈希碰撞]，请改名：{0}";

// With path Effects/@item and prefix Item/, a template called Potion is keyed by the hash of
// Item/Potion.
struct TemplateFolder {
    const char* path;
    const char* prefix;
};

using NamedTemplates = std::vector<std::pair<std::string, std::shared_ptr<Engine::WorldObject>>>;

// The templates of the folders, each folder's list from its last entry to its first, named by the
// folder's prefix and the template's name; a name met twice keeps its first template.
NamedTemplates CollectNames(std::initializer_list<TemplateFolder> folders) {
    NamedTemplates names;
    names.reserve(128);
    for (const TemplateFolder& folder : folders) {
        const auto templates =
            TavrixResourceMgr::LoadAllWorldObject(folder.path, ResourceCacheType::rctRefAdd);
        if (!templates) {
            Engine::Debug::LogWarning(std::string("EntityData: the folder ") + folder.path +
                                      " lists no templates.");
            continue;
        }
        for (auto it = templates->rbegin(); it != templates->rend(); ++it) {
            if (!*it) {
                continue;  // the carrier has logged the broken entry
            }
            std::string name = folder.prefix + (*it)->Name();
            // The prefixes within each list passed here differ, so Other/Box and Summon/Box can
            // coexist; a clash arises only inside one folder.
            const bool known = std::any_of(names.begin(), names.end(),
                                           [&](const auto& entry) { return entry.first == name; });
            if (known) {
                Engine::Debug::LogError(Runtime::Format(kCollision, name));
                continue;
            }
            names.emplace_back(std::move(name), *it);
        }
    }
    return names;
}

// Converts each named template and files it under the hash of its name.
template <class AfterConvert>
void ConvertInto(EntityData::TemplateMap& map, const NamedTemplates& names, Ecs::World& world,
                 AfterConvert afterConvert) {
    map = EntityData::TemplateMap(int(names.size()), Ecs::Allocator::Persistent);
    for (const auto& [name, object] : names) {
        const int32_t key = Engine::StringHash(name);
        // The names are already unique, so a hit means two different names with the same hash.
        // Checking before the conversion keeps a rejected template from leaving an entity behind.
        if (map.ContainsKey(key)) {
            Engine::Debug::LogError(Runtime::Format(kCollision, key));
            continue;
        }
        const Ecs::Entity entity =
            Ecs::TemplateConversion::ConvertHierarchy(*object, Ecs::ConversionSettings::FromWorld(world));
        afterConvert(entity, key);
        map.TryAdd(key, entity);
    }
}

}  // namespace

void EntityData::Initialize(Ecs::World& world, std::shared_ptr<SerializableData> serializableData) {
    // A hook replaces the whole method, including the Release below; serializableData is passed on
    // to the hook and not used otherwise.
    if (hotfix_Initialize) {
        return hotfix_Initialize.Invoke<void>(world, serializableData);
    }
    Release();
    const auto& roles = StaticConfig::ConfigFinder<Config::RoleInfoConfigItem>::All();
    // One slot per row is enough, since a row adds at most one entry; skipped rows leave theirs
    // unused.
    RoleTemplateMap = TemplateMap(int(roles.size()), Ecs::Allocator::Persistent);
    for (size_t i = 0; i < roles.size(); ++i) {
        const Config::RoleInfoConfigItem& role = *roles[i];
        const std::string path = "Role/@" + role.prefab_path + ".prefab";
        const auto prefab = TavrixResourceMgr::Load<Engine::WorldObject>(path, ResourceCacheType::rctRefAdd);
        if (!prefab) {
            Engine::Debug::LogException(Runtime::FileNotFoundException("没有找到对应的prefab: " + path));
            continue;
        }
        // Path Hero with id 42 gives Hero:00042. The id lets several rows name the same prefab and
        // still get their own keys and entities.
        const std::string keyText = Runtime::Format("{0}:{1:00000}", role.prefab_path, role.id);
        const int32_t key = Engine::StringHash(keyText);
        if (RoleTemplateMap.ContainsKey(key)) {
            Engine::Debug::LogError(
                Runtime::Format("发现[地址重名]或者[发生哈希碰撞]，请改名：[{0}] {1}", int32_t(i), keyText));
            continue;
        }
        // Must come before the conversion, so that the converter already holds this row's id when
        // the hierarchy is converted. A prefab without the converter is converted all the same.
        if (const auto converter = prefab->GetComponent<RoleConverter>()) {
            converter->roleId = role.id;
        }
        RoleTemplateMap.TryAdd(key, Ecs::TemplateConversion::ConvertHierarchy(
                                        *prefab, Ecs::ConversionSettings::FromWorld(world)));
    }

    ConvertInto(EntityTemplateMap,
                CollectNames({{"OtherEntity/@other", "Other/"},
                              {"OtherEntity/@summon", "Summon/"},
                              {"OtherEntity/@projectile", "Projectile/"}}),
                world, [](Ecs::Entity, int32_t) {});

    Ecs::EntityManager entities = world.GetEntityManager();
    ConvertInto(EffectTemplateMap,
                CollectNames({{"Effects/@other", "Other/"},
                              {"Effects/@ability", "Ability/"},
                              {"Effects/@item", "Item/"},
                              {"Effects/@linkage", "Linkage/"}}),
                world, [&](Ecs::Entity entity, int32_t key) {
                    EffectCycleComp cycle;
                    if (entities.HasComponent<EffectCycleComp>(entity)) {
                        cycle = entities.GetComponent<EffectCycleComp>(entity);
                    } else {
                        Engine::Debug::LogWarning("EntityData: the effect template " + std::to_string(key) +
                                                  " has no EffectCycleComp; it gets one.");
                    }
                    // The template carries the key it is filed under. Authored values such as
                    // recycleType and duration stay as they were, because cycle starts as a copy
                    // of the existing component.
                    cycle.id = key;
                    entities.AddComponent(entity, cycle);
                });
}

void EntityData::Release() {
    if (hotfix_Release) {
        return hotfix_Release.Invoke<void>();
    }
    // Pointers, so that Dispose acts on the static maps and not on copies. The check passes over
    // maps that hold no allocation.
    for (TemplateMap* map : {&RoleTemplateMap, &EntityTemplateMap, &EffectTemplateMap}) {
        if (map->IsCreated()) {
            map->Dispose();
        }
    }
}
