/*
 * Plays the normal and defence modes from entry to loss against small hand-made tables and
 * spawners. The cases that play a mode lay out tables, spawners and team first, then go through
 * EnterMode, which hooks the spawn event that fills m_batches and m_monsters, then Start, then
 * Frame or Kill. Mode state sits in singletons and statics outside the fixture, so TearDown clears
 * the two statics it names, and a second Start needs a ResetGame before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/CameraController.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/DefenseModeState.h"
#include "game/NormalModeState.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "tables/ArtifactBreakoutConfigItem.h"
#include "tables/ArtifactConfigItem.h"
#include "tables/BattleFieldConfigItem.h"
#include "tables/Map1MonsterPropConfigItem.h"
#include "tables/MapConfigItem.h"
#include "tables/MapMonsterSpawnConfigItem.h"
#include "tests/game/RosterTesting.h"

namespace {

using Ecs::Entity;
using Hub = AfterBeginSimulationSystem;
using NormalState = GameState::NormalMode::GameState;
using DefenseState = GameState::DefenseMode::GameState;
using Content = SpawnerData::Content;

// Modes over scene spawners the test makes. Map 1's stage rows grow light golems (2002) by life 800,
// attack 35 and defence 20 with a base count of 10.
class GameModeTest : public GameTesting::RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        Load<Config::MapConfigItem>("map.MapConfig", {{{"i_id", 1}, {"i_violent_time", 1000}},
                                                      {{"i_id", 2}, {"i_violent_time", 1000}}});
        // A monster entry reads id, attack, life, defence. Both rows hold the same numbers, so a
        // case's figures do not depend on which row its stage picks.
        Load<Config::Map1MonsterPropConfigItem>(
            "map.Map1MonsterPropConfig",
            {{{"i_id", 1}, {"ill_monster_easy", {{2002, 35, 800, 20}}}, {"i_monster_base_cnt", 10}},
             {{"i_id", 2}, {"ill_monster_easy", {{2002, 35, 800, 20}}}, {"i_monster_base_cnt", 10}}});
        // Stages 1 to 9 of map 1 use spawners 1 and 2. Cases rely on both sides of that bound:
        // stage 7 lies inside, stage 30 finds no row.
        Load<Config::MapMonsterSpawnConfigItem>(
            "map.MapMonsterSpawnConfig",
            {{{"i_id", 1}, {"i_map_id", 1}, {"il_stage_bound", {1, 9}}, {"il_normal_mode_id", {1, 2}}}});
        m_spawnerRoot = m_app->CreateWorldObject("Spawner");
    }
    // Both values are static, so what one case leaves would still be there in the next. Starting
    // map 1 at stage 1 is enough to turn s_undead on.
    void TearDown() override {
        Hub::s_undead = false;
        CameraController::s_cameraYOffset = 0.0f;
        RosterTest::TearDown();
    }

    // The child is named with the id, the number that il_normal_mode_id and il_spawn_mode refer
    // to. A timeline's time is a share of totalTime: 0.5 with a total of 10 falls due at 5
    // seconds. With a total of 0 all timelines are due at once.
    SpawnerData& AddSpawner(int id, float totalTime, std::vector<SpawnerData::Timeline> timelines) {
        const Engine::Ptr<Engine::WorldObject> child = m_app->CreateWorldObject(std::to_string(id));
        child->GetTransform()->SetParent(m_spawnerRoot->GetTransform());
        SpawnerData& spawner = *child->AddComponent<SpawnerData>();
        spawner.totalTime = totalTime;
        spawner.timelines = std::move(timelines);
        return spawner;
    }
    // With spawnNum 0 the number comes from spawnPercent times the base count, rounded up and
    // applied at each point; with a base of 10, 0.25 gives 3 per point.
    static Content Golems(int32_t spawnNum, std::vector<Ecs::Math::float2> points,
                          float spawnPercent = 0.0f) {
        Content content;
        content.monsterId = 2002;
        content.spawnNum = spawnNum;
        content.spawnPercent = spawnPercent;
        for (const auto& point : points)
            content.entries.push_back({point});
        return content;
    }
    // State has to be the type that the given mode creates, since the cast result is used straight
    // away. The spawn handler is hooked before Start, so the recorded batches begin with the first
    // wave.
    template <class State>
    std::shared_ptr<State> EnterMode(EGameMode mode,
                                     std::shared_ptr<Manager::IGameModeInitArgs> args = nullptr) {
        Manager::GameManager::Instance().EnterGame(mode, std::move(args));
        auto state = std::dynamic_pointer_cast<State>(States().GameState());
        state->OnMonstersSpawnEvent = [this](const std::vector<Entity>& units) {
            m_batches.push_back(int(units.size()));
            m_monsters.insert(m_monsters.end(), units.begin(), units.end());
        };
        return state;
    }
    static Manager::GameStateManager& States() {
        return *Manager::GameManager::Instance().Get<Manager::GameStateManager>();
    }
    static std::shared_ptr<GameState::NormalMode::StartArgs_NormalMode> Stage(int32_t map, int32_t stage,
                                                                              float propFactor = 1.0f) {
        auto args = std::make_shared<GameState::NormalMode::StartArgs_NormalMode>();
        args->mapId = map;
        args->stage = stage;
        args->propFactor = propFactor;
        return args;
    }
    static void Frame(float dt) { Manager::GameManager::Instance().OnUpdate(dt); }
    // Places the heroes from 0 in list order. Place 0 becomes the captain, so the order of the ids
    // matters.
    void Team(std::initializer_list<int32_t> roleIds) {
        Own(roleIds);
        Manager::HeroManager::TeamDict team;
        uint8_t place = 0;
        for (const int32_t id : roleIds)
            team[place++] = HeroOf(id);
        m_heroes->InitTeam(team);
    }
    Ecs::Math::float2 PositionOf(Entity unit) const {
        const auto p = m_world->GetEntityManager().GetComponent<Ecs::Translation>(unit).Value;
        return {p.x, p.y};
    }
    // A unit killed as the hub does it: its life goes, then the death event.
    void Kill(Entity unit) {
        // Removed before the event goes out, so a handler that looks for the next living hero
        // already finds this one dead.
        m_world->GetEntityManager().RemoveComponent<LifeStateComp>(unit);
        DamageEvent death{};
        death.victim = unit;
        Hub::OnEntityDeadEvent.Invoke(death);
    }

    Engine::Ptr<Engine::WorldObject> m_spawnerRoot;
    // One entry per spawn event, holding its number of units. m_monsters keeps the units flat in
    // the same order: after batches {1, 6}, index 0 is the first batch and 1 to 6 are the second.
    std::vector<int> m_batches;
    std::vector<Entity> m_monsters;
};

TEST_F(GameModeTest, StageRulesAndTheUndeadStagesOfMapOne) {
    struct Case {
        int32_t stage;
        bool boss, strong;
    };
    // Boss stages here are the multiples of 10, stage 0 among them; strong ones end in 3, 6 or 9.
    // Stages 5 and 11 are neither.
    const Case cases[] = {{0, true, false},  {10, true, false}, {20, true, false}, {13, false, true},
                          {19, false, true}, {16, false, true}, {5, false, false}, {11, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(NormalState::IsBossStage(c.stage), c.boss) << c.stage;
        EXPECT_EQ(NormalState::IsStrongStage(c.stage), c.strong) << c.stage;
    }
    AddSpawner(1, 0.0f, {});
    AddSpawner(2, 0.0f, {});
    const auto state = EnterMode<NormalState>(EGameMode::NormalMode);
    // Undead stages are mixed with others, so the flag has to go off as well as on. Map 2 does not
    // set it even at the low stage 3.
    const struct {
        int32_t map, stage;
        bool undead;
    } starts[] = {{1, 5, true}, {1, 6, false}, {2, 3, false}, {1, 1, true}};
    for (const auto& start : starts) {
        States().Start(Stage(start.map, start.stage));
        EXPECT_EQ(Hub::s_undead, start.undead) << start.map << " " << start.stage;
        // Without this the next Start would be refused, because the mode still counts as started.
        Manager::GameManager::Instance().ResetGame();
    }
}

TEST_F(GameModeTest, APeriodicSpawnRowHandsOnToTheRowsAfterItByPosition) {
    // A third number in il_stage_bound is a period, and -1 leaves the upper bound open. Row 2
    // begins at stage 11 with period 3, so stages 11, 14 and 17 take row 2 itself, and offsets 1
    // and 2 take the rows one and two places further down. Those rows' own map and bounds do not
    // count then: stage 12 has (12 - 11) % 3 = 1 and gets row 3, though that row names map 2.
    Load<Config::MapMonsterSpawnConfigItem>("map.MapMonsterSpawnConfig",
                                            {{{"i_id", 1}, {"i_map_id", 3}, {"il_stage_bound", {1, 4}}},
                                             {{"i_id", 2}, {"i_map_id", 1}, {"il_stage_bound", {11, -1, 3}}},
                                             {{"i_id", 3}, {"i_map_id", 2}, {"il_stage_bound", {0, 0}}},
                                             {{"i_id", 4}, {"i_map_id", 9}, {"il_stage_bound", {100, 200}}},
                                             {{"i_id", 5}, {"i_map_id", 5}, {"il_stage_bound", {1, -1, 4}}}});
    // Both ends of a plain bound count: stage 4 of map 3 still finds row 1, stage 5 finds none.
    // Row 5 is the last, so stage 2 of map 5, one place after it, finds no row.
    const struct {
        int32_t map, stage, row;  // 0: none
    } cases[] = {{1, 11, 2}, {1, 14, 2}, {1, 17, 2}, {1, 12, 3}, {1, 15, 3}, {1, 13, 4},
                 {1, 16, 4}, {1, 10, 0}, {3, 4, 1},  {3, 5, 0},  {5, 1, 5},  {5, 2, 0}};
    for (const auto& c : cases) {
        const auto row = NormalState::GetSpawnConfig(c.map, c.stage);
        EXPECT_EQ(row ? row->id : 0, c.row) << c.map << " " << c.stage;
    }
}

TEST_F(GameModeTest, WavesFollowTheDelayAndTheirSpawnersTimelines) {
    AddSpawner(
        1, 10.0f,
        {{0.0f, {Golems(1, {{0, 10}})}}, {0.5f, {Golems(1, {{0, 10}})}}, {1.0f, {Golems(1, {{0, 10}})}}});
    // Every timeline at once; ceil(0.25 x 10) golems at each of two points.
    AddSpawner(2, 0.0f, {{0.7f, {Golems(0, {{-20, 0}, {20, 0}}, 0.25f)}}});
    const auto state = EnterMode<NormalState>(EGameMode::NormalMode);
    int started = 0;
    state->OnStartSpawn = [&] { ++started; };
    States().Start(Stage(1, 1, 2.0f));
    // Batches so far after each one-second frame. Spawning starts in frame 3, which brings the
    // timed spawner to 1 second, so 0.5 x 10 = 5 seconds is reached in frame 7 and 10 seconds in
    // frame 12. The 6 is ceil(2.5) = 3 golems at two points.
    const std::vector<int> expected[] = {{}, {}, {}, {1, 6}, {1, 6}, {1, 6}, {1, 6}, {1, 6, 1}};
    for (int frame = 0; frame < 8; ++frame) {
        Frame(1.0f);
        EXPECT_EQ(started, frame < 3 ? 0 : 1) << frame;
        EXPECT_EQ(m_batches, expected[frame]) << frame;
    }
    // The timed spawner alone is left; its last timeline goes when its time reaches the total.
    EXPECT_EQ(state->SpawnerDataList().size(), 1u);
    for (int frame = 8; frame < 13; ++frame)
        Frame(1.0f);
    EXPECT_EQ(m_batches, (std::vector<int>{1, 6, 1, 1}));

    Ecs::EntityManager em = m_world->GetEntityManager();
    int left = 0, right = 0;
    // Index 0 is the timed spawner's golem, so the second batch sits at 1 to 6. A golem may stand
    // up to 2 off its point on either axis; the absolute x folds the points at -20 and 20 into one
    // test.
    for (size_t i = 1; i < 7; ++i) {
        const Ecs::Math::float2 pos = PositionOf(m_monsters[i]);
        (pos.x < 0 ? left : right) += 1;
        EXPECT_LE(std::abs(std::abs(pos.x) - 20.0f), 2.0f);
        EXPECT_LE(std::abs(pos.y), 2.0f);
    }
    EXPECT_EQ(left, 3);
    EXPECT_EQ(right, 3);
    const auto adds = em.GetBuffer<PropertyAddBuffer>(m_monsters[0]);
    // A single growth entry: the stage row's values times the factor 2 passed to Stage, so 800
    // becomes 1600, 35 becomes 70 and 20 becomes 40.
    ASSERT_EQ(adds.Length(), 1);
    EXPECT_EQ(adds[0].propertyAdd.srcType, uint8_t(EPropertyAddSrcType::StagePropGrow));
    EXPECT_FLOAT_EQ(adds[0].propertyAdd.maxLife, 1600.0f);
    EXPECT_FLOAT_EQ(adds[0].propertyAdd.attackDamage, 70.0f);
    EXPECT_FLOAT_EQ(adds[0].propertyAdd.defence, 40.0f);
    EXPECT_TRUE(state->SpawnMonsterIdSet().contains(2002));
}

TEST_F(GameModeTest, TheNextLivingHeroTakesOverFromADeadCaptain) {
    AddSpawner(1, 100.0f, {});
    AddSpawner(2, 100.0f, {});
    Team({1001, 1002, 1003});
    const auto state = EnterMode<NormalState>(EGameMode::NormalMode);
    std::vector<Entity> changes;
    // Hooked before Start, yet after the first death the list holds only the second hero: naming
    // the first captain is not reported as a change.
    state->OnCaptainChangeEvent = [&](Entity captain) { changes.push_back(captain); };
    States().Start(Stage(1, 7));
    const auto heroes = state->GetAllHeroInstance();
    ASSERT_EQ(heroes.size(), 3u);
    const Entity first = heroes[0]->entity, second = heroes[1]->entity, third = heroes[2]->entity;
    Ecs::EntityManager em = m_world->GetEntityManager();
    EXPECT_TRUE(em.HasComponent<CaptainTag>(first));
    EXPECT_EQ(PositionOf(first).x, 0.0f);
    EXPECT_EQ(PositionOf(first).y, 0.0f);
    const Ecs::Math::float2 around = PositionOf(third);
    EXPECT_NEAR(std::hypot(around.x, around.y), 0.5f, 1e-5f);
    EXPECT_EQ(state->FindRoleInstance(1002)->entity, second);

    Kill(first);
    EXPECT_EQ(changes, (std::vector<Entity>{second}));
    EXPECT_FALSE(em.HasComponent<CaptainTag>(first));
    // The captain's role moves as a set: tag, command, patrol and camera go to the successor,
    // which stops following, and the remaining hero is pointed at the new captain in both its
    // behaviour and its team record.
    EXPECT_TRUE(em.HasComponent<CaptainTag>(second) && em.HasComponent<CommandComp>(second) &&
                em.HasComponent<PatrolBehaviour>(second) && em.HasComponent<CameraCenterTag>(second));
    EXPECT_FALSE(em.HasComponent<FollowAndPatrolBehaviour>(second));
    EXPECT_EQ(em.GetComponent<FollowAndPatrolBehaviour>(third).followedEntity, second);
    EXPECT_EQ(em.GetComponent<TeamComp>(third).captain, second);
    // The bit of value 2 must be off in a captain's mask; the check applies only if the hero has a
    // collider at all.
    if (em.HasComponent<ColliderComp>(second)) {
        EXPECT_EQ(em.GetComponent<ColliderComp>(second).collidesWith & 2, 0);
    }
    // The last hero's death loses the mode, though no monster lives either.
    int failed = 0, passed = 0;
    state->OnGameFail = [&] { ++failed; };
    state->OnGamePass = [&] { ++passed; };
    Kill(second);
    Kill(third);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(passed, 0);
    EXPECT_TRUE(state->GameEnd());
    EXPECT_FALSE(state->GameStart());
}

TEST_F(GameModeTest, ASpawnedCaptainCarriesItsItemsArtifactAndAbilityLevels) {
    Load<Config::ArtifactConfigItem>("artifact.ArtifactConfig", {{{"i_id", 1}}});
    Load<Config::ArtifactBreakoutConfigItem>("artifact.ArtifactBreakoutConfig", {{{"i_id", 1}}});
    AddSpawner(1, 0.0f, {});
    AddSpawner(2, 0.0f, {});
    // Star 2: basic attack and final ability at level 1.
    m_heroes->InitValidHeros({{1001, 1, 2}});
    m_heroes->InitTeam({{0, HeroOf(1001)}});
    const auto item = [](uint64_t uid, int32_t id) {
        auto info = std::make_shared<Manager::RawEquipmentInfo>();
        info->uid = uid;
        info->id = id;
        info->rank = 1;
        info->mainProp = info->rawMainProp = {EPropertyAddType::MaxLife, 10.0f};
        return info;
    };
    auto artifact = std::make_shared<Manager::RawArtifactInfo>();
    artifact->uid = 90;
    artifact->id = 1;
    artifact->breakoutLevel = 1;
    artifact->rawFixProps = {{EPropertyAddType::AttackDamage, {100.0f, 5.0f}}};
    // Gives role 1001 the artifact and three items. They reach the captain by different routes:
    // the items as one EquipItemEvent entity apiece, the artifact as an entry in the property
    // buffer.
    m_inventory->InitInventory({{1001, artifact, {item(1, 1), item(2, 2), item(3, 3)}}});
    const auto state = EnterMode<NormalState>(EGameMode::NormalMode);
    States().Start(Stage(1, 7));
    const Entity captain = state->GetAllHeroInstance().at(0)->entity;
    Ecs::EntityManager em = m_world->GetEntityManager();

    const Ecs::Query equips = em.CreateQuery(Ecs::QueryDesc().All<EquipItemEvent>());
    std::vector<uint64_t> uids;
    for (const Entity e : equips.Entities()) {
        EXPECT_EQ(em.GetComponent<EquipItemEvent>(e).entity, captain);
        uids.push_back(em.GetComponent<EquipItemEvent>(e).uid);
    }
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids, (std::vector<uint64_t>{1, 2, 3}));
    const auto adds = em.GetBuffer<PropertyAddBuffer>(captain);
    // The length of 1 also shows that the items' 10 life add no entry here at spawn.
    ASSERT_EQ(adds.Length(), 1);
    EXPECT_EQ(adds[0].propertyAdd.srcType, uint8_t(EPropertyAddSrcType::Artifact));
    EXPECT_FLOAT_EQ(adds[0].propertyAdd.attackDamage, 150.0f);
    // Basic attack, captain ability (its own level), the two final abilities.
    const auto abilities = em.GetBuffer<AbilityBuffer>(captain);
    ASSERT_EQ(abilities.Length(), 4);
    EXPECT_EQ(abilities[0].abilityInstance.level, 1);
    EXPECT_EQ(abilities[1].abilityInstance.level, 0);
    EXPECT_EQ(abilities[2].abilityInstance.level, 1);
    EXPECT_EQ(abilities[3].abilityInstance.level, 1);
    const Ecs::Query bars = em.CreateQuery(Ecs::QueryDesc().Any<HPBarDisplayEvent, MPBarDisplayEvent>());
    EXPECT_EQ(bars.Count(), 2);
    EXPECT_TRUE(em.HasComponent<CameraCenterTag>(captain) && em.HasComponent<PatrolBehaviour>(captain));
    EXPECT_EQ(em.GetComponent<TeamComp>(captain).teamIndex, 1);
}

TEST_F(GameModeTest, ASecondStartWithoutAResetIsRefused) {
    AddSpawner(1, 0.0f, {});
    AddSpawner(2, 0.0f, {});
    Team({1001, 1002});
    const auto state = EnterMode<NormalState>(EGameMode::NormalMode);
    States().Start(Stage(1, 1));
    const Ecs::Math::float2 moved{4.0f, -3.0f};
    // Moves the second hero, not the captain, to a spot well away from the origin, so the check
    // after the reset can tell a kept position from a fresh one.
    m_world->GetEntityManager().SetComponent(state->GetAllHeroInstance()[1]->entity,
                                             Ecs::Translation{{moved.x, moved.y, 0.0f}});
    {
        Engine::LogCapture log;
        States().Start(Stage(1, 2));
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    }
    // The refusal leaves the running battle as it was: still two heroes, not four, and still stage
    // 1.
    EXPECT_EQ(state->GetAllHeroInstance().size(), 2u);
    EXPECT_EQ(state->Stage(), 1);
    // After a reset the heroes come back where they stood.
    Manager::GameManager::Instance().ResetGame();
    States().Start(Stage(1, 2));
    ASSERT_EQ(state->GetAllHeroInstance().size(), 2u);
    EXPECT_EQ(PositionOf(state->GetAllHeroInstance()[1]->entity).x, moved.x);
    EXPECT_EQ(PositionOf(state->GetAllHeroInstance()[1]->entity).y, moved.y);
}

TEST_F(GameModeTest, AStageWithoutASpawnRowHasNoWavesAndCanStillBeLost) {
    Team({1001});
    const auto state = EnterMode<NormalState>(EGameMode::NormalMode);
    int failed = 0;
    state->OnGameFail = [&] { ++failed; };
    States().Start(Stage(1, 30));
    // Opened after Start, so the one error comes from the frames. Five seconds go past the spawn
    // delay, which ends in the fourth one-second frame, and the missing row is logged once rather
    // than again in the frame after.
    Engine::LogCapture log;
    for (int frame = 0; frame < 5; ++frame)
        Frame(1.0f);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_batches.empty());
    Kill(state->GetAllHeroInstance()[0]->entity);
    EXPECT_EQ(failed, 1);
}

TEST_F(GameModeTest, TheDefenseModeFailsInTheFrameThatBeginsAtItsTimeLimit) {
    Load<Config::BattleFieldConfigItem>("map.BattleFieldConfig",
                                        {{{"i_id", 7},
                                          {"i_total_time", 60},
                                          {"il_spawn_mode", {1}},
                                          {"i_monster_base_cnt", 4},
                                          {"ill_monster_prop", {{2002, 50, 800, 10}}}}});
    AddSpawner(1, 0.0f, {{0.0f, {Golems(0, {{10, 10}}, 0.5f)}}});
    Team({1001, 1002});
    // The battle field is chosen on entry through the init args, which is why Start can be given
    // null below.
    auto args = std::make_shared<GameState::DefenseMode::InitArgs_DefenceMode>();
    args->battleFieldId = 7;
    const auto state = EnterMode<DefenseState>(EGameMode::DefenseMode, args);
    int failed = 0, started = 0;
    state->OnGameFail = [&] { ++failed; };
    state->OnStartSpawn = [&] { ++started; };
    States().Start(nullptr);
    EXPECT_EQ(PositionOf(state->GetAllHeroInstance()[0]->entity).x, 0.0f);
    // Six frames of 10 seconds bring the time to exactly 60 without a loss, as the limit is
    // compared with the time at which a frame begins. The next frame begins at 60 and loses; the
    // one after it checks that the loss is reported only once.
    for (int frame = 0; frame < 6; ++frame)
        Frame(10.0f);
    EXPECT_EQ(failed, 0);
    EXPECT_FLOAT_EQ(state->Time(), 60.0f);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(failed, 1);
    // This mode does spawn, as the batch below shows, but without raising OnStartSpawn.
    EXPECT_EQ(started, 0);
    // ceil(0.5 x 4) golems, each with the battle field's growth as it stands.
    ASSERT_EQ(m_batches, (std::vector<int>{2}));
    const PropertyAdd growth =
        m_world->GetEntityManager().GetBuffer<PropertyAddBuffer>(m_monsters[0])[0].propertyAdd;
    EXPECT_FLOAT_EQ(growth.attackDamage, 50.0f);
    EXPECT_FLOAT_EQ(growth.maxLife, 800.0f);
    EXPECT_FLOAT_EQ(growth.defence, 10.0f);
    // The captain stands at the origin at every start.
    m_world->GetEntityManager().SetComponent(state->GetAllHeroInstance()[0]->entity,
                                             Ecs::Translation{{3.0f, 3.0f, 0.0f}});
    Manager::GameManager::Instance().ResetGame();
    States().Start(nullptr);
    EXPECT_EQ(PositionOf(state->GetAllHeroInstance()[0]->entity).x, 0.0f);
    EXPECT_EQ(PositionOf(state->GetAllHeroInstance()[0]->entity).y, 0.0f);
}

}  // namespace
