#pragma once

#include "battle/linkage/IGameState.h"
#include "game/IGameState.h"

class LinkageEffectSystem;

// The client's battle as a game mode until the real modes exist: it spawns nothing itself (the fight
// spawns its two units), counts the scaled time since its creation and, standing in for the game flow,
// activates every linkage set of the tables at level 0 for the linkage system to read.
class FightState final : public Manager::IGameState, public ::IGameState {
public:
    ~FightState() override;

    std::shared_ptr<Manager::IGameModeInitArgs> InitArgs() const override { return m_initArgs; }
    std::shared_ptr<Manager::IRoleSpawner> RoleSpawner() const override { return nullptr; }
    std::shared_ptr<Manager::IGameAssetManager> GameAssetManager() const override { return nullptr; }
    LinkageInfoMap& ValidLinkageInfoMap() override { return m_validLinkageInfoMap; }
    const LinkageInfoMap& ValidLinkageInfoMap() const override { return m_validLinkageInfoMap; }
    float Time() const override { return m_time; }

    void OnBeforeCreate(Manager::GameManager& manager, Ecs::World& world, EGameMode mode,
                        std::shared_ptr<Manager::IGameModeInitArgs> initArgs) override;
    void OnAfterCreate() override {}
    void OnDestroy() override;
    void OnReset() override { m_time = 0.0f; }
    void OnUpdate(float deltaTime) override { m_time += deltaTime; }
    void OnStart(std::shared_ptr<Manager::IGameModeStartArgs>) override { m_time = 0.0f; }
    std::vector<std::shared_ptr<Manager::HeroInstance>> GetAllHeroInstance() const override { return {}; }
    std::shared_ptr<Manager::HeroInstance> FindRoleInstance(int32_t) const override { return nullptr; }

private:
    // Every effect of every linkage set under the key of its element, domain and trigger, at level 0.
    static void FillLinkageTable(LinkageInfoMap& table);

    std::shared_ptr<Manager::IGameModeInitArgs> m_initArgs;
    LinkageInfoMap m_validLinkageInfoMap;
    LinkageEffectSystem* m_linkageSystem = nullptr;
    float m_time = 0.0f;
};
