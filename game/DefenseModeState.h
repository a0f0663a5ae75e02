#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "game/IGameModeInitArgs.h"
#include "game/ModeState.h"
#include "hotupdate/hook/HookSlot.h"
#include "tables/BattleFieldConfigItem.h"

namespace GameState::DefenseMode {

// The arguments of a defense-mode battle entry.
class InitArgs_DefenceMode final : public Manager::IGameModeInitArgs {
public:
    int32_t encounterId = 0;
    int32_t battleFieldId = 0;
};
TAVRIX_NATIVE_CLASS(InitArgs_DefenceMode, "GameState.DefenseMode.InitArgs_DefenceMode",
                    Manager::IGameModeInitArgs);

// A timed battle on a battle field: its row names the spawners, the monsters' growth and the base count;
// lost when the time limit runs out or the last hero dies, won at the death that leaves no monster after
// the last wave. Its OnStartSpawn is kept for the hot-update code and never raised.
class GameState final : public ModeState {
public:
    using Callback = std::function<void()>;

    GameState() : ModeState(false) {}

    std::shared_ptr<const Config::BattleFieldConfigItem> BattleFieldConfigItem() const {
        return m_battleFieldConfigItem;
    }
    Callback OnStartSpawn;

    void OnBeforeCreate(Manager::GameManager& manager, Ecs::World& world, EGameMode mode,
                        std::shared_ptr<Manager::IGameModeInitArgs> initArgs) override;
    // Refused, logged, while the heroes of an earlier start are out (a start follows a reset).
    void OnStart(std::shared_ptr<Manager::IGameModeStartArgs> startArgs) override;
    void OnUpdate(float deltaTime) override;
    void OnReset() override;

protected:
    std::unordered_map<int32_t, PropertyAdd> GrowthRecords(int32_t& baseCount) const override;

private:
    TAVRIX_HOOKABLE(GameState, "GameState.DefenseMode.GameState");
    TAVRIX_HOTFIX(OnBeforeCreate);
    TAVRIX_HOTFIX(OnStart);
    TAVRIX_HOTFIX(OnUpdate);
    TAVRIX_HOTFIX(OnReset);

    std::shared_ptr<const Config::BattleFieldConfigItem> m_battleFieldConfigItem;
};

}  // namespace GameState::DefenseMode
