/*
 * Runs a battle from scene setup to its pass or fail result. OnBeforeCreate indexes the scene's
 * spawners by id and subscribes to deaths, and SpawnHeroes puts the team on the field. For
 * monsters, ReadyToSpawn resets the wave state, CountDownDelay runs the start delay, LoadSpawners
 * queues spawners, and RunWaves releases their groups over time through Spawn. OnEntityDeadEvent
 * then uses m_spawnEnd and the living units to decide the result, or passes the captaincy on.
 * Unsubscribe must run before the object goes away, because the event hub and the linkage system
 * both refer to it.
 */
#include "game/ModeState.h"

#include <cmath>
#include <string>
#include <utility>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/PropertyExtensions.h"
#include "battle/linkage/LinkageEffectSystem.h"
#include "battle/world/CameraController.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/UnitComponents.h"
#include "game/HeroInstance.h"
#include "game/HeroManager.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace GameState {

namespace {

using Ecs::Entity;
using Hub = AfterBeginSimulationSystem;

// Add and Remove both build their handler here, so the two describe the same object and method and
// the removal matches the subscription.
HubEvent<DamageEvent>::Handler DeathHandler(ModeState* state) {
    return HubEvent<DamageEvent>::Handler(state, &ModeState::OnEntityDeadEvent);
}

int32_t CountOf(const SpawnerData::Content& content, int32_t baseCount) {
    return content.spawnNum > 0 ? content.spawnNum
                                : int32_t(std::ceil(content.spawnPercent * float(baseCount)));
}

}  // namespace

// Covers a state that is dropped without OnDestroy. After OnDestroy both steps find nothing left
// to do.
ModeState::~ModeState() {
    Unsubscribe();
    if (m_validLinkageInfoMap.IsCreated())
        m_validLinkageInfoMap.Dispose();
}

// May be called repeatedly: the flag and the null pointer turn later calls into no-ops.
void ModeState::Unsubscribe() {
    if (m_subscribed)
        Hub::OnEntityDeadEvent.Remove(DeathHandler(this));
    m_subscribed = false;
    if (m_linkageSystem)
        m_linkageSystem->SetGameState(nullptr);
    m_linkageSystem = nullptr;
}

void ModeState::OnBeforeCreate(Manager::GameManager& manager, Ecs::World& world, EGameMode,
                               std::shared_ptr<Manager::IGameModeInitArgs> initArgs) {
    m_initArgs = std::move(initArgs);
    m_entityManager = &world.GetEntityManager();
    m_gameManager = &manager;
    m_heroManager = manager.Get<Manager::HeroManager>();
    // A unit counts as living while it carries LifeStateComp; the death handler takes an empty
    // hero query as defeat.
    m_aliveFriendQuery = m_entityManager->CreateQuery(Ecs::QueryDesc().All<HeroTag, LifeStateComp>());
    m_aliveMonsterQuery = m_entityManager->CreateQuery(Ecs::QueryDesc().All<MonsterTag, LifeStateComp>());
    m_roleSpawner = std::make_shared<NormalMode::RoleSpawner>(manager, *m_entityManager);
    m_roleSpawner->OnCreate();
    m_gameAssetManager = std::make_shared<NormalMode::GameAssetManager>(*this);
    m_gameAssetManager->OnCreate();

    Engine::Application* application = Engine::Application::Current();
    const Engine::Ptr<Engine::WorldObject> spawners = application ? application->Find("Spawner") : nullptr;
    // This and the checks in the loop throw before the hub subscription below, so a failed setup
    // leaves no death handler behind.
    if (!spawners)
        throw Runtime::NullReferenceException("The battle scene has no object \"Spawner\".");
    const Engine::Ptr<Engine::Transform> root = spawners->GetTransform();
    for (int i = 0; i < root->ChildCount(); ++i) {
        const Engine::Ptr<Engine::WorldObject> child = root->GetChild(i)->GetWorldObject();
        // The object's name is the spawner's id and must be a number: a child named "12" is what
        // LoadSpawners finds under 12.
        const int32_t id = Runtime::ParseInt32(child->Name());
        const Engine::Ptr<SpawnerData> spawner = child->GetComponent<SpawnerData>();
        if (!spawner)
            throw Runtime::NullReferenceException(
                Runtime::Format("The spawner \"{0}\" has no SpawnerData.", child->Name()));
        // emplace does not overwrite, so two children with the same number are reported instead of
        // one silently replacing the other. OnDestroy empties this map, without which a second
        // setup would fail here.
        if (!m_spawnerCacheDict.emplace(id, spawner).second)
            throw Runtime::ArgumentException(
                Runtime::Format("An item with the same key has already been added. Key: {0}", id));
    }

    // Persistent native memory, released by OnDestroy or, failing that, by the destructor.
    m_validLinkageInfoMap = LinkageInfoMap(16, Ecs::Allocator::Persistent);
    m_linkageSystem = world.GetExistingSystem<LinkageEffectSystem>();
    if (m_linkageSystem)
        m_linkageSystem->SetGameState(this);
    // These switches are static and outlive a battle, so they are put back here to keep one
    // battle's settings from leaking into the next.
    Hub::s_killAllWhenCaptainDead = false;
    Hub::s_reviveWhenFriendHeroDead = false;
    if (m_clearsUndead)
        Hub::s_undead = false;
    Hub::OnEntityDeadEvent.Add(DeathHandler(this));
    m_subscribed = true;
    CameraController::s_cameraYOffset = -2.5f;
}

void ModeState::OnDestroy() {
    // The null checks matter when setup never ran or threw before these two were created.
    if (m_roleSpawner)
        m_roleSpawner->OnDestroy();
    if (m_gameAssetManager)
        m_gameAssetManager->OnDestroy();
    m_heroInstanceList.clear();
    m_heroInstanceDict.clear();
    m_spawnerCacheDict.clear();
    m_spawnerDataList.clear();
    m_spawnTimerList.clear();
    m_spawnMonsterIdSet.clear();
    m_spawnerSpawnSet.clear();
    // Comes before the queries are disposed, since the death handler reads them.
    Unsubscribe();
    if (m_aliveFriendQuery.IsCreated())
        m_aliveFriendQuery.Dispose();
    if (m_aliveMonsterQuery.IsCreated())
        m_aliveMonsterQuery.Dispose();
    m_heroEntityArr.clear();
    m_heroesOut = false;
    if (m_validLinkageInfoMap.IsCreated())
        m_validLinkageInfoMap.Dispose();
}

std::shared_ptr<Manager::HeroInstance> ModeState::FindRoleInstance(int32_t roleId) const {
    const auto found = m_heroInstanceDict.find(roleId);
    return found == m_heroInstanceDict.end() ? nullptr : found->second;
}

// By default no role has a position of its own; pos stays unset and callers must look at the
// result first.
bool ModeState::AssignedPosition(int32_t, Ecs::Math::float2&) const {
    return false;
}

Ecs::Math::float2 ModeState::CaptainPosition(int32_t) const {
    return {0.0f, 0.0f};
}

// The flag is raised by SpawnHeroes and lowered by ResetHeroes or OnDestroy, so a start is
// accepted once between resets.
bool ModeState::StartRefused() const {
    if (m_heroesOut)
        Engine::Debug::LogError(
            "GameState: a second start without a reset is refused; the heroes are out already");
    return m_heroesOut;
}

void ModeState::SpawnHeroes() {
    // Raised before the first spawn, so a start counts as used even if no hero could be created.
    m_heroesOut = true;
    m_heroEntityArr.clear();
    Entity captain = Entity::Null();
    for (const auto& [place, hero] : m_heroManager->HeroRelativeDataInTeamDict()) {
        if (!hero)
            continue;
        const int32_t roleId = hero->m_heroInfo->id;
        Ecs::Math::float2 pos;
        const bool assigned = AssignedPosition(roleId, pos);
        Entity unit;
        // The first hero that really spawns becomes captain. If the spawn fails, captain stays
        // null and the next hero is tried in that role.
        if (captain.IsNull()) {
            unit = m_roleSpawner->SpawnCaptain(hero, Manager::HeroManager::PLAYER_TEAM,
                                               assigned ? pos : CaptainPosition(roleId));
            captain = unit;
        } else {
            unit =
                m_roleSpawner->SpawnTeammate(hero, captain, Manager::HeroManager::PLAYER_TEAM, assigned, pos);
        }
        if (unit.IsNull())
            continue;
        // Failed spawns are skipped, so index 0 is the starting captain. OnEntityDeadEvent depends
        // on that order.
        m_heroEntityArr.push_back(unit);
        auto instance = std::make_shared<Manager::HeroInstance>(hero, unit);
        m_heroInstanceList.push_back(instance);
        m_heroInstanceDict[roleId] = std::move(instance);
        // Raised after registration, so a listener can already find the hero through
        // FindRoleInstance.
        if (OnHeroSpawnEvent)
            OnHeroSpawnEvent(unit);
    }
}

// Must come before LoadSpawners, because it empties the lists which that method fills.
void ModeState::ReadyToSpawn() {
    m_spawnTimerList.clear();
    m_spawnerSpawnSet.clear();
    m_spawnerDataList.clear();
    m_spawnMonsterIdSet.clear();
    m_spawnEnd = false;
    m_delayTimer = s_startSpawnDelayTime;
    m_delayArmed = true;
}

// Returns true exactly once per arming, on the call that takes the timer below zero. From 1.0 with
// steps of 0.4 the timer goes 0.6, 0.2, -0.2, so the third call returns true. The timer then stays
// negative, which is what opens RunWaves.
bool ModeState::CountDownDelay(float dt) {
    if (m_spawnEnd || !m_delayArmed || m_delayTimer < 0.0f)
        return false;
    m_delayTimer -= dt;
    if (!(m_delayTimer < 0.0f))
        return false;
    m_delayArmed = false;
    return true;
}

void ModeState::LoadSpawners(const std::vector<int32_t>& ids) {
    // Stored in reverse because RunWaves walks from the back: ids 3, 7 are stored as 7, 3 and so
    // run as 3, then 7.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        const auto found = m_spawnerCacheDict.find(*id);
        if (found == m_spawnerCacheDict.end())
            throw Runtime::KeyNotFoundException(
                Runtime::Format("The given key '{0}' was not present in the dictionary.", *id));
        const Engine::Ptr<SpawnerData>& spawner = found->second;
        for (const SpawnerData::Timeline& timeline : spawner->timelines) {
            for (const SpawnerData::Content& content : timeline.content)
                m_spawnMonsterIdSet.insert(content.monsterId);
        }
        m_spawnerDataList.push_back(spawner);
        // The timer at an index belongs to the spawner at the same index, so both lists must grow
        // and shrink together.
        m_spawnTimerList.push_back(0.0f);
    }
}

void ModeState::RunWaves(float dt) {
    if (!(m_delayTimer < 0.0f) || m_spawnEnd)
        return;
    // With nothing queued the waves count as finished, so spawners have to be loaded before the
    // first call after the delay has run out.
    if (m_spawnerDataList.empty()) {
        m_spawnEnd = true;
        return;
    }
    bool running = false;
    // Going backwards lets the erase below remove index i without shifting the entries still to be
    // visited.
    for (int i = int(m_spawnerDataList.size()) - 1; i >= 0; --i) {
        // A spawner whose scene object went away releases nothing more.
        const Engine::Ptr<SpawnerData> spawner = m_spawnerDataList[size_t(i)];
        if (!spawner)
            continue;
        const float t = m_spawnTimerList[size_t(i)];
        const float total = spawner->totalTime;
        // A finished timed spawner stays in the list but no longer sets running. Only t is
        // compared, so the tick that crosses the end still releases what is due at 1.0.
        if (total != 0.0f && t > total)
            continue;
        if (total != 0.0f) {
            for (const SpawnerData::Timeline& timeline : spawner->timelines) {
                // percent is a fraction of the total time. With a total of 10, t at 4.75 and dt at
                // 0.5, progress is 0.525 and a group at 0.5 is due. The set remembers groups by
                // address to release each once, so the timelines must not be reallocated while
                // waves run.
                if (!m_spawnerSpawnSet.contains(&timeline) && timeline.percent <= (t + dt) / total) {
                    Spawn(timeline.content);
                    m_spawnerSpawnSet.insert(&timeline);
                }
            }
            m_spawnTimerList[size_t(i)] = t + dt;
            running = true;
        } else {
            // A total time of zero means everything at once, which also avoids dividing by zero.
            // The spawner is then removed so that it does not fire again next tick.
            for (const SpawnerData::Timeline& timeline : spawner->timelines)
                Spawn(timeline.content);
            m_spawnerDataList.erase(m_spawnerDataList.begin() + i);
            m_spawnTimerList.erase(m_spawnTimerList.begin() + i);
        }
    }
    // From here on the death handler may declare victory. A timed spawner still sets running in
    // its last tick, so this follows one tick later.
    if (!running)
        m_spawnEnd = true;
}

void ModeState::Spawn(const std::vector<SpawnerData::Content>& contents) {
    Ecs::Math::Random random(Ecs::Math::Random::GenerateSeed());
    int32_t baseCount = 0;
    // Also fills baseCount, so it must run before any call to CountOf.
    const std::unordered_map<int32_t, PropertyAdd> growth = GrowthRecords(baseCount);
    std::vector<Entity> units;
    size_t total = 0;
    for (const SpawnerData::Content& content : contents)
        total += size_t(std::max(0, CountOf(content, baseCount))) * content.entries.size();
    units.reserve(total);
    for (auto content = contents.rbegin(); content != contents.rend(); ++content) {
        const auto record = growth.find(content->monsterId);
        if (record == growth.end())
            throw Runtime::KeyNotFoundException(Runtime::Format(
                "The given key '{0}' was not present in the dictionary.", content->monsterId));
        // A copy, so that scaling leaves the record alone and another group with the same monster
        // starts from unscaled values.
        PropertyAdd scaled = record->second;
        ScaleGrowth(scaled);
        const Config::RoleInfoConfigWrapper::Ptr role =
            Config::RoleInfoConfigWrapper::FindByRoleId(content->monsterId);
        if (!role)
            throw Runtime::NullReferenceException(
                Runtime::Format("GameState: monster {0} has no role record", content->monsterId));
        const int32_t count = CountOf(*content, baseCount);
        for (auto entry = content->entries.rbegin(); entry != content->entries.rend(); ++entry) {
            for (int32_t n = 0; n < count; ++n) {
                // Spreads monsters sharing an entry by up to 2 on each axis: an entry at (5, 1)
                // puts them at x from 3 to 7 and y from -1 to 3.
                const Ecs::Math::float2 offset{random.NextFloat(-2.0f, 2.0f), random.NextFloat(-2.0f, 2.0f)};
                const Entity unit = m_roleSpawner->SpawnMonster(
                    role->prefabId, {entry->position.x + offset.x, entry->position.y + offset.y});
                if (unit.IsNull())
                    continue;
                if (m_entityManager->HasComponent<PropertyAddBuffer>(unit))
                    m_entityManager->GetBuffer<PropertyAddBuffer>(unit).Add({scaled});
                units.push_back(unit);
            }
        }
    }
    // Raised once per call with the units that did spawn, and the list may be empty.
    if (OnMonstersSpawnEvent)
        OnMonstersSpawnEvent(units);
}

void ModeState::OnEntityDeadEvent(DamageEvent event) {
    if (m_gameEnd)
        return;
    Ecs::EntityManager& em = *m_entityManager;
    const bool heroesLeft = !m_aliveFriendQuery.IsEmpty();
    // Defeat is tested first, so if the last hero and the last monster are both gone the battle is
    // lost. Victory also needs m_spawnEnd, otherwise a pause between two waves would count as a
    // win.
    if (!heroesLeft || (m_spawnEnd && !HasLivingMonster())) {
        const Manager::IGameState::Callback& result = heroesLeft ? OnGamePass : OnGameFail;
        if (result)
            result();
        m_gameEnd = true;
        OnGameEnded();
        return;
    }
    const Entity victim = event.victim;
    // Only the death of a friendly captain needs a successor; other deaths end here.
    if (!em.Exists(victim) || !em.HasComponent<FriendForcesTag>(victim) ||
        !em.HasComponent<CaptainTag>(victim))
        return;
    Entity captain = Entity::Null();
    // Starts at 1 to pass over the starting captain, then takes the first hero in spawn order that
    // still has LifeStateComp.
    for (size_t i = 1; i < m_heroEntityArr.size(); ++i) {
        if (em.Exists(m_heroEntityArr[i]) && em.HasComponent<LifeStateComp>(m_heroEntityArr[i])) {
            captain = m_heroEntityArr[i];
            break;
        }
    }
    if (captain.IsNull())
        return;
    m_roleSpawner->ChangeCaptain(captain, victim);
    if (OnCaptainChangeEvent)
        OnCaptainChangeEvent(captain);
    // Points the team at the new captain, whose own components are included if present. They are
    // read as copies, so each has to be written back with SetComponent.
    for (size_t i = 1; i < m_heroEntityArr.size(); ++i) {
        const Entity hero = m_heroEntityArr[i];
        if (!em.Exists(hero))
            continue;
        if (em.HasComponent<FollowAndPatrolBehaviour>(hero)) {
            FollowAndPatrolBehaviour follow = em.GetComponent<FollowAndPatrolBehaviour>(hero);
            follow.followedEntity = captain;
            em.SetComponent(hero, follow);
        }
        if (em.HasComponent<TeamComp>(hero)) {
            TeamComp team = em.GetComponent<TeamComp>(hero);
            team.captain = captain;
            em.SetComponent(hero, team);
        }
    }
}

// Needs a completed OnBeforeCreate, since both helpers are used unchecked. Subscriptions and
// cached spawners remain, so the heroes can be spawned again without a new setup.
void ModeState::ResetHeroes() {
    m_heroInstanceList.clear();
    m_heroInstanceDict.clear();
    m_heroEntityArr.clear();
    m_heroesOut = false;
    m_gameAssetManager->OnReset();
    m_roleSpawner->OnReset();
}

// ECSUtility::CreateCommonQuery decides which entities go; a kind it does not match survives this
// call.
void ModeState::DestroyTransientEntities() {
    m_entityManager->DestroyEntity(m_entityManager->CreateQuery(ECSUtility::CreateCommonQuery()));
}

}  // namespace GameState
