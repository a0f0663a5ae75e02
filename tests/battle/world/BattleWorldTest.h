/*
 * Provides the fixture for tests that need a world in battle, with the executor chosen by the test
 * parameter. The constructor sets the static battle flag and creates the world; the destructor
 * clears the flags, so a test that pauses and then fails does not affect the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/world/BattleFlags.h"
#include "battle/world/DefaultWorld.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/ecs/WorkerPoolExecutor.h"

// A world of the listed groups and systems, in battle, run inline (parameter 0) or on that many
// workers; instantiate with `::testing::Values(0, 4), BattleWorldTestName`.
template <class... Systems>
class BattleWorldTest : public ::testing::TestWithParam<int> {
protected:
    BattleWorldTest() {
        BattleFlags::SetInGame(true);
        std::unique_ptr<Ecs::JobExecutor> executor = std::make_unique<Ecs::InlineExecutor>();
        if (GetParam() != 0)
            executor = std::make_unique<Ecs::WorkerPoolExecutor>(GetParam());
        m_world = DefaultWorld::Create(SystemList<Systems...>{}, std::move(executor));
    }
    ~BattleWorldTest() override {
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetInGame(false);
    }

    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    void Frame(float dt) { m_world->Update(dt); }

    std::unique_ptr<Ecs::World> m_world;
};

inline std::string BattleWorldTestName(const ::testing::TestParamInfo<int>& info) {
    // Any count of workers gives the same name, so a suite can list just one nonzero value:
    // GoogleTest requires unique names.
    return info.param == 0 ? "Inline" : "Workers";
}
