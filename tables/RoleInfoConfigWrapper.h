#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "tables/AbilityConfigItem.h"
#include "tables/RoleConfigItem.h"
#include "tables/RoleInfoConfigItem.h"
#include "tables/RolePropertyItem.h"
#include "tables/TableEnums.h"

namespace Config {

// One spawnable role joined from its role row, archetype, property set and abilities, with the id of
// its object template. Built once from the loaded tables; the rows are shared with the finders.
class RoleInfoConfigWrapper {
public:
    using Ptr = std::shared_ptr<const RoleInfoConfigWrapper>;

    RoleInfoConfigWrapper();

    // Joins every role row; a dangling id raises the finder's key-not-found error and leaves the
    // previous records in place.
    static void Initialize();

    // The first record with that role id or template id, or null.
    static Ptr FindByRoleId(int32_t id);
    static Ptr FindByPrefabId(int32_t id);

    // Records of heroes and of monsters in role-table order, filtered on first use and cached until the
    // next Initialize; each call gives a copy of the cached list (hooked methods return by value).
    static std::vector<Ptr> AllHeroInfo();
    static std::vector<Ptr> AllMonsterInfo();

    int32_t id = 0;
    int32_t prefabId = 0;  // string hash of "{prefab_path}:{id:00000}"
    std::shared_ptr<const RoleInfoConfigItem> m_infoConfig;
    std::shared_ptr<const RoleConfigItem> m_roleConfig;
    Manager::EQuality m_quality{};
    EElementType m_elementType{};
    ERoleVocation m_vocation{};
    std::shared_ptr<const RolePropertyItem> m_propertyItem;
    std::vector<std::shared_ptr<const AbilityConfigItem>> m_abilityConfigArr;
    std::vector<std::shared_ptr<const AbilityConfigItem>> m_exAbilityConfigArr;

private:
    TAVRIX_HOOKABLE(RoleInfoConfigWrapper, "Config.RoleInfoConfigWrapper");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Initialize);
    TAVRIX_HOTFIX(FindByRoleId);
    TAVRIX_HOTFIX(FindByPrefabId);
    TAVRIX_HOTFIX_GET(AllHeroInfo);
    TAVRIX_HOTFIX_GET(AllMonsterInfo);

    inline static std::vector<Ptr> s_configWrappers;
    inline static std::optional<std::vector<Ptr>> s_allHeroInfo;
    inline static std::optional<std::vector<Ptr>> s_allMonsterInfo;
};

}  // namespace Config
