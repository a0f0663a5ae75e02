#pragma once

#include <cstdint>
#include <memory>

#include "battle/world/CoreDataRecords.h"
#include "battle/world/SerializableData.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/RuntimeNames.h"

// The settings records of the running battle, built from the loaded tables at battle entry and freed
// at exit; each map is keyed by config id (curves by their index in the settings asset). Between the
// two the maps are read-only and any job may read them. A missing id is a failed lookup (TryGetValue
// leaves an empty reference).
class CoreData {
public:
    template <class T>
    using SettingMap = Ecs::NativeHashMap<int32_t, Ecs::BlobRef<T>>;
    using TempBlobCurveData = ::TempBlobCurveData;

    inline static SettingMap<BuffSetting> BuffSettingMap;
    inline static SettingMap<AbilitySetting> AbilitySettingMap;
    inline static SettingMap<ItemSetting> ItemSettingMap;
    inline static SettingMap<LinkageEffectSetting> LinkageEffectSettingMap;
    inline static SettingMap<Property> EntityPropertyMap;
    inline static SettingMap<RoleConfig> RoleConfigMap;
    inline static SettingMap<BlobCurveData> BlobCurveMap;

    // Builds the seven maps from the loaded tables and the asset's curves (the world is not used). A
    // pair list of odd length loses its last number, with an error naming table, row and column.
    static void Initialize(Ecs::World& world, std::shared_ptr<SerializableData> serializableData);
    // Frees every record and map; references taken from them are invalid afterwards.
    static void Release();

private:
    inline static std::unique_ptr<Ecs::BlobStore> s_records;

    TAVRIX_HOOKABLE(CoreData, "CoreData");
    TAVRIX_HOTFIX(Initialize);
    TAVRIX_HOTFIX(Release);
};
