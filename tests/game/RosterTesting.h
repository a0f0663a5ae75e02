#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/GameManager.h"
#include "game/GameStateManager.h"
#include "game/HeroManager.h"
#include "game/InventoryManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/WorldObject.h"
#include "tables/RoleWakeConfigItem.h"
#include "tests/battle/world/TemplateTestSupport.h"
#include "tests/game/GameTables.h"

namespace GameTesting {

// A mode's state that knows the units the test gives its heroes, and nothing else.
class RosterState final : public Manager::IGameState {
public:
    std::shared_ptr<Manager::IGameModeInitArgs> InitArgs() const override { return nullptr; }
    std::shared_ptr<Manager::IRoleSpawner> RoleSpawner() const override { return nullptr; }
    std::shared_ptr<Manager::IGameAssetManager> GameAssetManager() const override { return nullptr; }
    LinkageInfoMap& ValidLinkageInfoMap() override { return m_linkage; }
    float Time() const override { return 0.0f; }
    void OnBeforeCreate(Manager::GameManager&, Ecs::World&, EGameMode,
                        std::shared_ptr<Manager::IGameModeInitArgs>) override {}
    void OnAfterCreate() override {}
    void OnDestroy() override { m_instances.clear(); }
    void OnReset() override {}
    void OnUpdate(float) override {}
    void OnStart(std::shared_ptr<Manager::IGameModeStartArgs>) override {}
    std::vector<std::shared_ptr<Manager::HeroInstance>> GetAllHeroInstance() const override { return {}; }
    std::shared_ptr<Manager::HeroInstance> FindRoleInstance(int32_t roleId) const override {
        const auto found = m_instances.find(roleId);
        return found == m_instances.end() ? nullptr : found->second;
    }

    void Place(std::shared_ptr<Manager::HeroRelativeData> hero, Ecs::Entity unit) {
        const int32_t roleId = hero->m_heroInfo->id;
        m_instances[roleId] = std::make_shared<Manager::HeroInstance>(std::move(hero), unit);
    }

private:
    std::unordered_map<int32_t, std::shared_ptr<Manager::HeroInstance>> m_instances;
    LinkageInfoMap m_linkage;
};

// The game manager of the sample tables, initialised: the roster holds heroes 1001 (tank), 1002
// (warrior) and 1003 (hunter). Wake rows: star 1 caps levels at 20 and raises the basic attack, star 2
// caps them at 40 and raises the final ability, star 3 caps them at 40.
class RosterTest : public TemplateTest, protected TableLoads {
protected:
    struct Manager_ : Manager::GameManager {
        using GameManager::ResetStatics;
    };

    void SetUp() override {
        TemplateTest::SetUp();
        Manager_::ResetStatics();
        Manager::HeroRelativeData::s_newHeroIdSet.clear();
        Manager::InventoryManager::s_newArtifactUidSet.clear();
        for (auto& row : m_tables.Rows("role.RoleConfig.json"))
            row["il_prop_factor"] = {1, 100};
        // Hero 1001's abilities: a basic attack (100101), a captain ability (100102), a final one (100103).
        for (auto& row : m_tables.Rows("role.AbilityConfig.json")) {
            if (row["i_id"] == 100102)
                row["i_ability_type"] = int(EAbilityType::CaptainAbility);
        }
        EditTables();
        Enter();
        Load<Config::RoleWakeConfigItem>("role.RoleWakeConfig", {{{"i_id", 1}, {"i_level_limit", 20}},
                                                                 {{"i_id", 2},
                                                                  {"i_level_limit", 40},
                                                                  {"b_attack_upgrade_sign", 0},
                                                                  {"b_ability_upgrade_sign", 1}},
                                                                 {{"i_id", 3}, {"i_level_limit", 40}}});
        m_app->CreateWorldObject("Main Camera")->AddComponent<Engine::Camera>();
        Manager::GameManager::SetDefaultWorld(m_world.get());
        Manager::GameManager::Instance().Initialize();
        m_heroes = Manager::GameManager::Instance().Get<Manager::HeroManager>();
        m_inventory = Manager::GameManager::Instance().Get<Manager::InventoryManager>();
    }
    void TearDown() override {
        Manager::GameManager::Instance().Release();
        Manager::GameStateManager::SetStateFactory(
            EGameMode::NormalMode, Manager::GameStateManager::DefaultStateFactory(EGameMode::NormalMode));
        m_heroes.reset();
        m_inventory.reset();
        Manager_::ResetStatics();
        Manager::HeroRelativeData::s_newHeroIdSet.clear();
        Manager::InventoryManager::s_newArtifactUidSet.clear();
        TemplateTest::TearDown();
    }

    // Changes the sample battle tables before they load.
    virtual void EditTables() {}

    // Owns the heroes of those role ids at level 1 and star 1.
    void Own(std::initializer_list<int32_t> roleIds) {
        std::vector<Manager::HeroManager::InitHeroInfo> infos;
        for (const int32_t id : roleIds)
            infos.push_back({id, 1, 1});
        m_heroes->InitValidHeros(infos);
    }
    std::shared_ptr<Manager::HeroRelativeData> HeroOf(int32_t roleId) const {
        return m_heroes->FindHeroRelativeData(roleId);
    }

    // Enters a battle whose state finds the units given with Place.
    RosterState& EnterBattle() {
        auto state = std::make_shared<RosterState>();
        m_state = state.get();
        Manager::GameStateManager::SetStateFactory(EGameMode::NormalMode, [state] { return state; });
        Manager::GameManager::Instance().EnterGame(EGameMode::NormalMode, nullptr);
        return *m_state;
    }

    // The template id of a role.
    static int32_t PrefabOf(int32_t roleId) {
        return Config::RoleInfoConfigWrapper::FindByRoleId(roleId)->prefabId;
    }

    std::shared_ptr<Manager::HeroManager> m_heroes;
    std::shared_ptr<Manager::InventoryManager> m_inventory;
    RosterState* m_state = nullptr;
};

}  // namespace GameTesting
