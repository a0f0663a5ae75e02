#pragma once

#include <cstdint>

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/IListenerSystem.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/Query.h"

// The units' flipbooks: picks for every unit on screen the clip of its state (idle, moving, dead,
// casting a given ability, stunned), advances unit clips and simple looping flipbooks, and writes the
// slice shown. Stands still while paused and in power-saver mode.
class AnimationSystem final : public BattleSystem, public IListenerSystem {
public:
    AnimationSystem() : BattleSystem({.stopsInPowerSaver = true}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<AfterCoreSystemGroup>().Last(); }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    void OnResetGame() override {}

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStep(float deltaTime) override;

private:
    // Unit state component type to the clip kind it plays (`EAnimType`); from battle entry to exit.
    Ecs::NativeHashMap<int32_t, uint8_t> m_animTypeMap;
    Ecs::Query m_clipQuery;
    Ecs::Query m_frameQuery;
    Ecs::Query m_simpleQuery;
};
