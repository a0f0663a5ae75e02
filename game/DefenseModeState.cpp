/*
 * Runs a timed battle from one battle-field row, which OnBeforeCreate must find before the other
 * steps read it. OnStart clears the clock and the end flag, and OnUpdate then loads spawners,
 * checks the time limit and drives the waves. A filled hot-update hook replaces the whole native
 * body of its method.
 */
#include "game/DefenseModeState.h"

#include "battle/combat/PropertyEnums.h"
#include "game/Checked.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "tables/ConfigFinder.h"

namespace GameState::DefenseMode {

void GameState::OnBeforeCreate(Manager::GameManager& manager, Ecs::World& world, EGameMode mode,
                               std::shared_ptr<Manager::IGameModeInitArgs> initArgs) {
    if (hotfix_OnBeforeCreate) {
        return hotfix_OnBeforeCreate.Invoke<void>(this, manager, world, mode, initArgs);
    }
    ModeState::OnBeforeCreate(manager, world, mode, initArgs);
    const auto args = std::dynamic_pointer_cast<InitArgs_DefenceMode>(initArgs);
    // The cast gives null both for missing arguments and for those of another mode, so either one
    // ends here.
    if (!args)
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    m_battleFieldConfigItem =
        StaticConfig::ConfigFinder<Config::BattleFieldConfigItem>::Find(args->battleFieldId);
}

void GameState::OnStart(std::shared_ptr<Manager::IGameModeStartArgs> startArgs) {
    if (hotfix_OnStart) {
        return hotfix_OnStart.Invoke<void>(this, startArgs);
    }
    // Tested before the clock and end flag are touched, so a refused start leaves the running
    // battle as it is.
    if (StartRefused())
        return;
    m_time = 0.0f;
    m_gameEnd = false;
    SpawnHeroes();
    ReadyToSpawn();
}

void GameState::OnUpdate(float dt) {
    if (hotfix_OnUpdate) {
        return hotfix_OnUpdate.Invoke<void>(this, dt);
    }
    if (Manager::GameManager::GamePaused())
        return;
    if (CountDownDelay(dt))
        LoadSpawners(m_battleFieldConfigItem->spawn_mode);
    if (m_gameEnd)
        return;
    // The clock moves only after the waves have run: with a limit of 60, an update at 59.9 still
    // runs them, and the next one fails the battle.
    if (m_time >= float(m_battleFieldConfigItem->total_time)) {
        if (OnGameFail)
            OnGameFail();
        // Later updates stop at the flag test above, so the failure is not raised again for this
        // start.
        m_gameEnd = true;
        return;
    }
    RunWaves(dt);
    m_time += dt;
}

void GameState::OnReset() {
    if (hotfix_OnReset) {
        return hotfix_OnReset.Invoke<void>(this);
    }
    ResetHeroes();
    DestroyTransientEntities();
}

std::unordered_map<int32_t, PropertyAdd> GameState::GrowthRecords(int32_t& baseCount) const {
    std::unordered_map<int32_t, PropertyAdd> records;
    const auto& rows = m_battleFieldConfigItem->monster_prop;
    // Each row reads as monster id, attack, life, defence: {7, 10, 200, 5} gives monster 7 attack
    // 10, life 200 and defence 5. A shorter row raises the index error from At, and a repeated id
    // throws.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        PropertyAdd growth{};
        growth.srcType = uint8_t(EPropertyAddSrcType::StagePropGrow);
        growth.attackDamage = float(Manager::At(*row, 1));
        growth.maxLife = float(Manager::At(*row, 2));
        growth.defence = float(Manager::At(*row, 3));
        const int32_t monsterId = Manager::At(*row, 0);
        if (!records.emplace(monsterId, growth).second)
            throw Runtime::ArgumentException(
                Runtime::Format("An item with the same key has already been added. Key: {0}", monsterId));
    }
    baseCount = m_battleFieldConfigItem->monster_base_cnt;
    return records;
}

}  // namespace GameState::DefenseMode
