#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "battle/world/BattleEnums.h"
#include "battle/world/RuntimeNames.h"
#include "game/IGameModeStartArgs.h"
#include "game/ModeState.h"
#include "hotupdate/hook/HookSlot.h"
#include "tables/MapConfigItem.h"
#include "tables/MapMonsterSpawnConfigItem.h"
#include "tables/RuntimeNames.h"

namespace GameState::NormalMode {

// The arguments of a normal-mode start.
class StartArgs_NormalMode final : public Manager::IGameModeStartArgs {
public:
    int32_t mapId = 0;
    int32_t stage = 0;
    EDifficulty difficulty = EDifficulty::Easy;
    // Multiplies the monsters' life, attack and defence growth.
    float propFactor = 1.0f;
};
TAVRIX_NATIVE_CLASS(StartArgs_NormalMode, "GameState.NormalMode.StartArgs_NormalMode",
                    Manager::IGameModeStartArgs);

// The stage mode: a map and a stage choose the scene spawners whose waves follow a 3 s delay; the team
// comes back where it stood before a restart; at the map's violent time the living monsters grow once.
// Won at the death that leaves no monster after the last wave, lost at the death of the last hero.
class GameState final : public ModeState {
public:
    using Callback = std::function<void()>;

    GameState() : ModeState(true) {}

    bool GameStart() const { return m_gameStart; }
    bool GameEnd() const { return m_gameEnd; }
    const std::unordered_set<int32_t>& SpawnMonsterIdSet() const { return m_spawnMonsterIdSet; }
    Callback OnStartSpawn;
    Callback OnMonsterViolent;

    // Refused, logged, while the heroes of an earlier start are out (a start follows a reset).
    void OnStart(std::shared_ptr<Manager::IGameModeStartArgs> startArgs) override;
    void OnUpdate(float deltaTime) override;
    void OnReset() override;
    void OnDestroy() override;
    // A stress spawn for test tools: 1000 monsters of role 1001 around the origin.
    void TestSpawn();

    static bool IsBossStage(int32_t stage);
    static bool IsStrongStage(int32_t stage);
    // The row of the map whose bounds hold the stage (a periodic row hands on to the rows after it);
    // null, logged, when none does or the period points past the table.
    static std::shared_ptr<const Config::MapMonsterSpawnConfigItem> GetSpawnConfig(int32_t map,
                                                                                   int32_t stage);

    int32_t Map() const { return m_map; }
    int32_t Stage() const { return m_stage; }
    EDifficulty Difficulty() const { return m_difficulty; }

protected:
    std::unordered_map<int32_t, PropertyAdd> GrowthRecords(int32_t& baseCount) const override;
    void ScaleGrowth(PropertyAdd& growth) const override;
    bool AssignedPosition(int32_t roleId, Ecs::Math::float2& pos) const override;
    Ecs::Math::float2 CaptainPosition(int32_t roleId) const override;
    void OnGameEnded() override { m_gameStart = false; }

private:
    void LoadWaves();
    void TurnViolent();

    TAVRIX_HOOKABLE(GameState, "GameState.NormalMode.GameState");
    TAVRIX_HOTFIX(OnStart);
    TAVRIX_HOTFIX(OnUpdate);
    TAVRIX_HOTFIX(OnReset);
    TAVRIX_HOTFIX(OnDestroy);
    TAVRIX_HOTFIX(TestSpawn);
    TAVRIX_HOTFIX(IsBossStage);
    TAVRIX_HOTFIX(IsStrongStage);
    TAVRIX_HOTFIX(GetSpawnConfig);

    int32_t m_map = 0;
    std::shared_ptr<const Config::MapConfigItem> m_mapConfigItem;
    int32_t m_stage = 0;
    EDifficulty m_difficulty = EDifficulty::Easy;
    float m_propFactor = 1.0f;
    std::unordered_map<int32_t, Ecs::Math::float2> m_lastPointCacheDict;
    bool m_gameStart = false;
    bool m_violentAlready = false;
};

}  // namespace GameState::NormalMode
