#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "battle/linkage/IGameState.h"
#include "battle/world/EventComponents.h"
#include "battle/world/Property.h"
#include "battle/world/SpawnerData.h"
#include "game/GameManager.h"
#include "game/IGameState.h"
#include "game/RoleSpawner.h"
#include "platform/ecs/Query.h"
#include "platform/engine/Ptr.h"

class LinkageEffectSystem;

namespace Manager {
class HeroManager;
}

namespace GameState {

// What the normal and the defense mode share: creation from the scene's spawners, the heroes of a start,
// monster waves released along their spawners' timelines, the captain handed on at a death, the end of
// the battle at a death, reset and destroy. The modes add their start, their frame and their monsters'
// growth. The linkage system reads the state's active linkage table for as long as the state lives.
class ModeState : public Manager::IGameState, public ::IGameState {
public:
    ~ModeState() override;

    std::shared_ptr<Manager::IGameModeInitArgs> InitArgs() const override { return m_initArgs; }
    std::shared_ptr<Manager::IRoleSpawner> RoleSpawner() const override { return m_roleSpawner; }
    std::shared_ptr<Manager::IGameAssetManager> GameAssetManager() const override {
        return m_gameAssetManager;
    }
    LinkageInfoMap& ValidLinkageInfoMap() override { return m_validLinkageInfoMap; }
    const LinkageInfoMap& ValidLinkageInfoMap() const override { return m_validLinkageInfoMap; }
    float Time() const override { return m_time; }
    float DelayTimer() const { return m_delayTimer; }

    void OnBeforeCreate(Manager::GameManager& manager, Ecs::World& world, EGameMode mode,
                        std::shared_ptr<Manager::IGameModeInitArgs> initArgs) override;
    void OnAfterCreate() override {}
    void OnDestroy() override;
    std::vector<std::shared_ptr<Manager::HeroInstance>> GetAllHeroInstance() const override {
        return m_heroInstanceList;
    }
    std::shared_ptr<Manager::HeroInstance> FindRoleInstance(int32_t roleId) const override;

    // The spawners of this start still in play, for the modes' views.
    const std::vector<Engine::Ptr<SpawnerData>>& SpawnerDataList() const { return m_spawnerDataList; }
    // Releases one timeline's contents.
    void Spawn(const std::vector<SpawnerData::Content>& contents);
    void OnEntityDeadEvent(DamageEvent event);

    static constexpr int32_t s_bossMonsterSpawnInterval = 10;
    static constexpr float s_startSpawnDelayTime = 3.0f;
    static bool IsBossStage(int32_t stage) { return stage % s_bossMonsterSpawnInterval == 0; }
    static bool IsStrongStage(int32_t stage) {
        const int32_t k = stage % 10;
        return k == 3 || k == 6 || k == 9;
    }

protected:
    explicit ModeState(bool clearsUndead) : m_clearsUndead(clearsUndead) {}

    // Monster role id to its growth at this start, and the base count of a content without a number.
    virtual std::unordered_map<int32_t, PropertyAdd> GrowthRecords(int32_t& baseCount) const = 0;
    virtual void ScaleGrowth(PropertyAdd&) const {}
    // Where the hero of this role id appears; false when it has no place of its own.
    virtual bool AssignedPosition(int32_t roleId, Ecs::Math::float2& pos) const;
    virtual Ecs::Math::float2 CaptainPosition(int32_t roleId) const;
    virtual void OnGameEnded() {}

    // True, logged, while the heroes of an earlier start are out: a start needs a reset first.
    bool StartRefused() const;
    void SpawnHeroes();
    void ReadyToSpawn();
    // Counts the start delay down while it is armed; true in the frame it goes below 0. A delay that
    // lands on exactly 0 goes below it in the next frame instead of stopping there.
    bool CountDownDelay(float dt);
    // The scene spawners of these ids, from the last id to the first.
    void LoadSpawners(const std::vector<int32_t>& ids);
    void RunWaves(float dt);
    void ResetHeroes();
    void DestroyTransientEntities();
    bool HasLivingMonster() const { return !m_aliveMonsterQuery.IsEmpty(); }

    std::shared_ptr<Manager::IGameModeInitArgs> m_initArgs;
    std::shared_ptr<NormalMode::IRoleSpawner_NM> m_roleSpawner;
    std::shared_ptr<Manager::IGameAssetManager> m_gameAssetManager;
    LinkageInfoMap m_validLinkageInfoMap;
    std::vector<std::shared_ptr<Manager::HeroInstance>> m_heroInstanceList;
    std::unordered_map<int32_t, std::shared_ptr<Manager::HeroInstance>> m_heroInstanceDict;
    std::vector<Ecs::Entity> m_heroEntityArr;
    bool m_heroesOut = false;
    float m_time = 0.0f;
    float m_delayTimer = 0.0f;
    bool m_delayArmed = false;
    bool m_spawnEnd = false;
    bool m_gameEnd = false;
    std::unordered_map<int32_t, Engine::Ptr<SpawnerData>> m_spawnerCacheDict;
    std::vector<Engine::Ptr<SpawnerData>> m_spawnerDataList;
    std::vector<float> m_spawnTimerList;
    std::unordered_set<int32_t> m_spawnMonsterIdSet;
    std::unordered_set<const SpawnerData::Timeline*> m_spawnerSpawnSet;
    Ecs::Query m_aliveFriendQuery;
    Ecs::Query m_aliveMonsterQuery;
    Ecs::EntityManager* m_entityManager = nullptr;
    Manager::GameManager* m_gameManager = nullptr;
    std::shared_ptr<Manager::HeroManager> m_heroManager;

private:
    void Unsubscribe();

    const bool m_clearsUndead;
    bool m_subscribed = false;
    LinkageEffectSystem* m_linkageSystem = nullptr;
};

}  // namespace GameState
