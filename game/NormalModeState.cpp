/*
 * Drives a battle on one map and stage. A start stores its arguments and brings the heroes in;
 * updates then count the spawn delay down, choose the stage's spawners and run their waves against
 * a clock that turns the monsters violent once. A reset notes where the surviving heroes stand,
 * and AssignedPosition and CaptainPosition give those places back to the next start. The public
 * methods defined here first look for a filled hotfix slot, whose result then replaces the native
 * body.
 */
#include "game/NormalModeState.h"

#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/PropertyExtensions.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/Checked.h"
#include "game/StaticUtility.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Random.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "tables/ConfigFinder.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace GameState::NormalMode {

namespace {

using Ecs::Entity;
using SpawnRows = StaticConfig::ConfigFinder<Config::MapMonsterSpawnConfigItem>;

}  // namespace

// Multiples of 10 count, so 10 and 20 are boss stages, and 0 would be one too.
bool GameState::IsBossStage(int32_t stage) {
    if (hotfix_IsBossStage) {
        return hotfix_IsBossStage.Invoke<bool>(stage);
    }
    return ModeState::IsBossStage(stage);
}

// The last digit decides: 13, 26 and 39 are strong, while 30 ends in 0 and is a boss stage
// instead.
bool GameState::IsStrongStage(int32_t stage) {
    if (hotfix_IsStrongStage) {
        return hotfix_IsStrongStage.Invoke<bool>(stage);
    }
    return ModeState::IsStrongStage(stage);
}

// Scans the table in order and stops at the first row of this map whose bounds hold the stage, so
// row order decides between overlapping bounds.
std::shared_ptr<const Config::MapMonsterSpawnConfigItem> GameState::GetSpawnConfig(int32_t map,
                                                                                   int32_t stage) {
    if (hotfix_GetSpawnConfig) {
        return hotfix_GetSpawnConfig.Invoke<std::shared_ptr<const Config::MapMonsterSpawnConfigItem>>(map,
                                                                                                      stage);
    }
    const auto& rows = SpawnRows::All();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Config::MapMonsterSpawnConfigItem& row = *rows[i];
        if (row.map_id != map)
            continue;
        const std::vector<int32_t>& bound = row.stage_bound;
        if (Manager::At(bound, 0) > stage)
            continue;
        // A negative upper bound leaves the row open-ended; both bounds are inclusive.
        const int32_t last = Manager::At(bound, 1);
        if (last >= 0 && last < stage)
            continue;
        // A period of 0 or less would divide by zero: the row is then its own.
        if (bound.size() < 3 || bound[2] <= 0)
            return rows[i];
        // The rows of a period must directly follow their first row, because the offset is counted
        // in table rows. With a lower bound of 11 and a period of 10, stage 27 gives (27 - 11) %
        // 10 = 6, the sixth row after this one.
        const size_t at = i + size_t((stage - bound[0]) % bound[2]);
        return at < rows.size() ? rows[at] : nullptr;
    }
    return nullptr;
}

// The map, stage, difficulty and factor are stored before the heroes and the delay are set up,
// since GrowthRecords and ScaleGrowth read them from the members and not from the arguments.
void GameState::OnStart(std::shared_ptr<Manager::IGameModeStartArgs> startArgs) {
    if (hotfix_OnStart) {
        return hotfix_OnStart.Invoke<void>(this, startArgs);
    }
    // Tested before anything is written, so a refused start leaves the running battle's state
    // alone.
    if (StartRefused())
        return;
    m_time = 0.0f;
    // Null arguments and arguments of another mode both end up null here and throw before the map
    // or stage changes.
    const auto args = std::dynamic_pointer_cast<StartArgs_NormalMode>(startArgs);
    if (!args)
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    m_map = args->mapId;
    // OnUpdate tests this pointer; when it is null the battle never turns violent.
    m_mapConfigItem = StaticConfig::ConfigFinder<Config::MapConfigItem>::Find(args->mapId);
    m_stage = args->stage;
    // The flag is static and outlives this start. Assigning the comparison also switches it off
    // again: map 1 stage 5 sets it, stage 6 clears it.
    AfterBeginSimulationSystem::s_undead = m_map == 1 && m_stage < 6;
    m_difficulty = args->difficulty;
    m_propFactor = args->propFactor;
    m_gameStart = true;
    m_gameEnd = false;
    m_violentAlready = false;
    SpawnHeroes();
    ReadyToSpawn();
}

// Runs when the start delay ends, using the map and stage stored by OnStart. Without a row the
// battle goes on with no spawners loaded.
void GameState::LoadWaves() {
    const auto row = GetSpawnConfig(m_map, m_stage);
    if (!row) {
        Engine::Debug::LogError(Runtime::Format(
            "GameState.NormalMode: no spawn row for map {0} stage {1} (or its period points past the table); "
            "no waves",
            m_map, m_stage));
        return;
    }
    // These are this class's own tests, so a hotfix of either one also steers the choice.
    // Natively, stage 20 takes the boss list, 23 the strong list and 24 the normal list.
    LoadSpawners(IsBossStage(m_stage)     ? row->boss_mode_id
                 : IsStrongStage(m_stage) ? row->strong_mode_id
                                          : row->normal_mode_id);
}

void GameState::OnUpdate(float dt) {
    if (hotfix_OnUpdate) {
        return hotfix_OnUpdate.Invoke<void>(this, dt);
    }
    // A pause holds back the delay, the waves and the clock together, since all three advance
    // below this test.
    if (Manager::GameManager::GamePaused() || !m_gameStart)
        return;
    // The waves are loaded before the callback, so a listener already finds the new spawner list.
    if (CountDownDelay(dt)) {
        LoadWaves();
        if (OnStartSpawn)
            OnStartSpawn();
    }
    if (m_gameEnd)
        return;
    RunWaves(dt);
    // The clock also advances while the delay is still counting, so violent_time includes the
    // delay.
    m_time += dt;
    if (!m_violentAlready && m_mapConfigItem && m_time >= float(m_mapConfigItem->violent_time))
        TurnViolent();
}

// Raises the stage growth record of the monsters alive at this moment. OnUpdate calls it only with
// a map config present, which the body relies on.
void GameState::TurnViolent() {
    if (HasLivingMonster()) {
        const std::vector<int32_t>& prop = m_mapConfigItem->violent_prop;
        std::vector<SimplePropertyAddSingle> additions;
        // The list holds pairs of property type and percentage: {2, 50} becomes type 2 with 0.5.
        for (size_t i = 0; i < prop.size(); i += 2)
            additions.push_back({uint8_t(Manager::At(prop, int64_t(i)) & 0xff),
                                 float(Manager::At(prop, int64_t(i) + 1)) / 100.0f});
        Ecs::EntityManager& em = *m_entityManager;
        // Works on a copy of the entity list, so that adding a tag inside the loop cannot disturb
        // the list being walked.
        const std::vector<Entity> monsters(m_aliveMonsterQuery.Entities().begin(),
                                           m_aliveMonsterQuery.Entities().end());
        for (auto monster = monsters.rbegin(); monster != monsters.rend(); ++monster) {
            if (em.HasComponent<PropertyAddBuffer>(*monster)) {
                const auto adds = em.GetBuffer<PropertyAddBuffer>(*monster);
                // Searches from the newest record and stops at the first stage growth found, so
                // one record per monster is raised and those from other sources keep their values.
                for (int i = adds.Length() - 1; i >= 0; --i) {
                    if (adds[i].propertyAdd.srcType != uint8_t(EPropertyAddSrcType::StagePropGrow))
                        continue;
                    PropertyAdd grown = adds[i].propertyAdd;
                    for (auto add = additions.rbegin(); add != additions.rend(); ++add)
                        PropertyExtensions::AddProperty(grown, *add);
                    adds[i].propertyAdd = grown;
                    break;
                }
            }
            // Tagged whether or not the monster had a growth record to raise.
            em.AddComponent<FixTag>(*monster);
        }
        if (OnMonsterViolent)
            OnMonsterViolent();
    }
    // Set even when no monster was alive: the moment is then used up, and monsters released later
    // do not grow through this path.
    m_violentAlready = true;
}

std::unordered_map<int32_t, PropertyAdd> GameState::GrowthRecords(int32_t& baseCount) const {
    return StaticUtility::GetMonsterGrowProp(m_map, m_stage, m_difficulty, baseCount);
}

// Scales just these three values. With a factor of 1.5, a maxLife growth of 0.2 becomes 0.3; a
// factor of 1 changes nothing.
void GameState::ScaleGrowth(PropertyAdd& growth) const {
    growth.maxLife *= m_propFactor;
    growth.attackDamage *= m_propFactor;
    growth.defence *= m_propFactor;
}

// Answers from the places saved by the last reset. Before any reset the map is empty, so the
// result is false and pos stays as the caller set it.
bool GameState::AssignedPosition(int32_t roleId, Ecs::Math::float2& pos) const {
    const auto found = m_lastPointCacheDict.find(roleId);
    if (found == m_lastPointCacheDict.end())
        return false;
    pos = found->second;
    return true;
}

// Key 0 holds the captain's place whatever the role, so a different hero leading the next start
// still appears where the former captain stood. With nothing saved it is the origin.
Ecs::Math::float2 GameState::CaptainPosition(int32_t) const {
    const auto found = m_lastPointCacheDict.find(0);
    return found == m_lastPointCacheDict.end() ? Ecs::Math::float2{0.0f, 0.0f} : found->second;
}

void GameState::OnReset() {
    if (hotfix_OnReset) {
        return hotfix_OnReset.Invoke<void>(this);
    }
    // The places must be read before ResetHeroes, while the hero entities can still be queried.
    // With no heroes out, the places saved earlier are kept.
    if (m_heroesOut) {
        m_lastPointCacheDict.clear();
        Ecs::EntityManager& em = *m_entityManager;
        for (auto unit = m_heroEntityArr.rbegin(); unit != m_heroEntityArr.rend(); ++unit) {
            // A hero whose entity is gone gets no entry, so AssignedPosition returns false for it
            // at the next start.
            if (!em.Exists(*unit))
                continue;
            const Ecs::Math::float3 p = em.GetComponent<Ecs::Translation>(*unit).Value;
            m_lastPointCacheDict[em.GetComponent<RoleData>(*unit).roleId] = {p.x, p.y};
            // The captain is saved twice, under its role id and under key 0, because the next
            // start may give the lead to another hero.
            if (em.HasComponent<CaptainTag>(*unit))
                m_lastPointCacheDict[0] = {p.x, p.y};
        }
    }
    ResetHeroes();
    DestroyTransientEntities();
}

void GameState::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
    ModeState::OnDestroy();
    // Dropped so that a later creation does not place heroes by the positions of this battle.
    m_lastPointCacheDict.clear();
}

void GameState::TestSpawn() {
    if (hotfix_TestSpawn) {
        return hotfix_TestSpawn.Invoke<void>(this);
    }
    Ecs::Math::Random random(Ecs::Math::Random::GenerateSeed());
    int32_t baseCount = 0;
    const auto growth = GrowthRecords(baseCount);
    const auto record = growth.find(1001);
    const auto role = Config::RoleInfoConfigWrapper::FindByRoleId(1001);
    // Checked before the loop, so a missing growth record or role throws before any monster
    // exists.
    if (record == growth.end() || !role)
        throw Runtime::KeyNotFoundException("The given key '1001' was not present in the dictionary.");
    for (int i = 0; i < 1000; ++i) {
        const Ecs::Math::float2 pos{random.NextFloat(-25.0f, 25.0f), random.NextFloat(-25.0f, 25.0f)};
        const Entity unit = m_roleSpawner->SpawnMonster(role->prefabId, pos);
        // The growth is added as recorded, without ScaleGrowth, so propFactor has no effect on
        // these monsters.
        if (!unit.IsNull() && m_entityManager->HasComponent<PropertyAddBuffer>(unit))
            m_entityManager->GetBuffer<PropertyAddBuffer>(unit).Add({record->second});
    }
}

}  // namespace GameState::NormalMode
