/*
 * Joins the role tables into ready-made records and answers lookups on them. Initialize walks the
 * role info rows, follows each to its archetype and from there to its property row and abilities,
 * and publishes the whole list at the end. The finders scan that list, and the hero and monster
 * getters filter it on first use. Until Initialize has run, the built-in lookups find nothing. A
 * hook that is set replaces the built-in body of its method.
 */
#include "tables/RoleInfoConfigWrapper.h"

#include <string>
#include <string_view>

#include "platform/engine/StringHash.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "tables/ConfigFinder.h"

namespace Config {

namespace {

using StaticConfig::ConfigFinder;

// The row that a field of role `role` names; a dangling reference names the role, field and table.
template <class R>
const std::shared_ptr<const R>& FindReferenced(int32_t id, int32_t role, std::string_view field,
                                               std::string_view table) {
    // The catch adds context and rethrows the same exception with a bare throw, so callers still
    // see the finder's own type; the data may read role 12, field config_id, reference 7.
    try {
        return ConfigFinder<R>::Find(id);
    } catch (Runtime::Exception& error) {
        error.AddData("role", std::to_string(role));
        error.AddData("field", std::string(field));
        error.AddData("table", std::string(table));
        error.AddData("reference", std::to_string(id));
        throw;
    }
}

std::vector<std::shared_ptr<const AbilityConfigItem>> FindAbilities(const std::vector<int32_t>& ids,
                                                                    int32_t role, std::string_view field) {
    std::vector<std::shared_ptr<const AbilityConfigItem>> abilities;
    abilities.reserve(ids.size());
    // One result per id in the same order, so entry i belongs to ids[i]; an empty list gives an
    // empty result and repeated ids repeat the row.
    for (const int32_t abilityId : ids) {
        abilities.push_back(
            FindReferenced<AbilityConfigItem>(abilityId, role, field, "role.AbilityConfig.json"));
    }
    return abilities;
}

std::vector<RoleInfoConfigWrapper::Ptr> OfEntityType(const std::vector<RoleInfoConfigWrapper::Ptr>& all,
                                                     ERoleEntityType type) {
    std::vector<RoleInfoConfigWrapper::Ptr> records;
    for (const auto& wrapper : all) {
        // A row whose entity type is neither hero nor monster lands in neither cached list, yet
        // the id finders still return it.
        if (wrapper->m_infoConfig->entity_type == static_cast<int32_t>(type)) {
            records.push_back(wrapper);
        }
    }
    return records;
}

}  // namespace

RoleInfoConfigWrapper::RoleInfoConfigWrapper() {
    // Runs for each record that Initialize makes, before its fields are set, so the join
    // overwrites what a hook writes there.
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void RoleInfoConfigWrapper::Initialize() {
    // A hook takes over the cache resets below as well.
    if (hotfix_Initialize) {
        hotfix_Initialize.Invoke<void>();
        return;
    }
    const auto& rows = ConfigFinder<RoleInfoConfigItem>::All();
    std::vector<Ptr> wrappers;
    wrappers.reserve(rows.size());
    for (const auto& info : rows) {
        auto wrapper = std::make_shared<RoleInfoConfigWrapper>();
        wrapper->id = info->id;
        // Pads the id to five digits: path hero/a with id 42 hashes hero/a:00042.
        wrapper->prefabId = Engine::StringHash(Runtime::Format("{0}:{1:00000}", info->prefab_path, info->id));
        wrapper->m_infoConfig = info;
        wrapper->m_roleConfig =
            FindReferenced<RoleConfigItem>(info->config_id, info->id, "config_id", "role.RoleConfig.json");
        // Needs m_roleConfig first, since property_id sits in the archetype, not in the info row.
        wrapper->m_propertyItem = FindReferenced<RolePropertyItem>(
            wrapper->m_roleConfig->property_id, info->id, "property_id", "role.RoleProperty.json");
        // Only the low eight bits survive this cast, so row values must lie within 0 to 255.
        wrapper->m_quality = static_cast<Manager::EQuality>(static_cast<uint8_t>(info->quality));
        wrapper->m_elementType =
            static_cast<EElementType>(static_cast<uint8_t>(wrapper->m_propertyItem->element_type));
        wrapper->m_vocation =
            static_cast<ERoleVocation>(static_cast<uint8_t>(wrapper->m_roleConfig->vocation));
        wrapper->m_abilityConfigArr =
            FindAbilities(wrapper->m_roleConfig->ability_id_list, info->id, "ability_id_list");
        wrapper->m_exAbilityConfigArr =
            FindAbilities(wrapper->m_roleConfig->ex_ability_id_list, info->id, "ex_ability_id_list");
        wrappers.push_back(std::move(wrapper));
    }
    // No shared list changes before this line, so an exception in the loop drops only the local
    // one.
    s_configWrappers = std::move(wrappers);
    // The cached lists were filtered from the old records.
    s_allHeroInfo.reset();
    s_allMonsterInfo.reset();
}

RoleInfoConfigWrapper::Ptr RoleInfoConfigWrapper::FindByRoleId(int32_t id) {
    if (hotfix_FindByRoleId) {
        return hotfix_FindByRoleId.Invoke<Ptr>(id);
    }
    for (const auto& wrapper : s_configWrappers) {
        if (wrapper->id == id) {
            return wrapper;
        }
    }
    return nullptr;
}

RoleInfoConfigWrapper::Ptr RoleInfoConfigWrapper::FindByPrefabId(int32_t id) {
    if (hotfix_FindByPrefabId) {
        return hotfix_FindByPrefabId.Invoke<Ptr>(id);
    }
    for (const auto& wrapper : s_configWrappers) {
        if (wrapper->prefabId == id) {
            return wrapper;
        }
    }
    return nullptr;
}

std::vector<RoleInfoConfigWrapper::Ptr> RoleInfoConfigWrapper::AllHeroInfo() {
    if (hotfix_get_AllHeroInfo) {
        return hotfix_get_AllHeroInfo.Invoke<std::vector<Ptr>>();
    }
    // The optional separates "not yet filtered" from "no heroes": an empty result is cached too
    // and not filtered again.
    if (!s_allHeroInfo) {
        s_allHeroInfo = OfEntityType(s_configWrappers, ERoleEntityType::Hero);
    }
    return *s_allHeroInfo;
}

std::vector<RoleInfoConfigWrapper::Ptr> RoleInfoConfigWrapper::AllMonsterInfo() {
    if (hotfix_get_AllMonsterInfo) {
        return hotfix_get_AllMonsterInfo.Invoke<std::vector<Ptr>>();
    }
    if (!s_allMonsterInfo) {
        s_allMonsterInfo = OfEntityType(s_configWrappers, ERoleEntityType::Monster);
    }
    return *s_allMonsterInfo;
}

}  // namespace Config
