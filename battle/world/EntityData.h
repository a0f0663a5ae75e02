#pragma once

#include <cstdint>
#include <memory>

#include "battle/world/SerializableData.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/RuntimeNames.h"

// The template entities of the running battle, converted from the authored templates at battle entry
// and keyed by the string hash of their name: role templates by "{prefab_path}:{role id:00000}",
// summons and projectiles by "Other/", "Summon/" or "Projectile/" plus the template's name, effects by
// "Other/", "Ability/", "Item/" or "Linkage/" plus the name. A key met twice keeps its first template.
class EntityData {
public:
    using TemplateMap = Ecs::NativeHashMap<int32_t, Ecs::Entity>;

    inline static TemplateMap RoleTemplateMap;
    inline static TemplateMap EntityTemplateMap;
    inline static TemplateMap EffectTemplateMap;

    // Needs the settings records (CoreData) built; the asset is not read. A missing template or a key
    // collision is logged and skipped.
    static void Initialize(Ecs::World& world, std::shared_ptr<SerializableData> serializableData);
    // Disposes the maps; the template entities go with the world's entities.
    static void Release();

private:
    TAVRIX_HOOKABLE(EntityData, "EntityData");
    TAVRIX_HOTFIX(Initialize);
    TAVRIX_HOTFIX(Release);
};
