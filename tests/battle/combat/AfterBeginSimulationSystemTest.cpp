/*
 * Drives the AfterBeginSimulationSystem hub one world update at a time and checks what it makes of
 * the event entities in the world. A case creates units and events, calls Frame, and then reads
 * the callback trace, the buffers on the event entity, the target tables and the statistics. The
 * hub's callbacks, flags, lists and tables are static, so the fixture's destructor has to put them
 * back. Events report damage already taken from the life, so a unit meant to die is created with
 * its life at or below 0. The last case tests HubEvent alone, from several threads.
 */
#include "battle/combat/AfterBeginSimulationSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/combat/BeforeBeginSimulationSystem.h"
#include "battle/combat/PropertyEnums.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/engine/Log.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Hub = AfterBeginSimulationSystem;

// The hub and the prevention countdown in a world on the sample battlefield, in battle, with the event
// entity of battle entry, run inline or on 4 workers (the parameter). Every callback appends a line to
// `m_trace`.
class AfterBeginSimulationSystemTest : public ::testing::TestWithParam<int> {
protected:
    // The hub gets its managers before OnEnterGame, and the callbacks are added last. The
    // in-battle flag is set first, since without it the hub raises only the update event.
    AfterBeginSimulationSystemTest() {
        BattleFlags::SetInGame(true);
        std::unique_ptr<Ecs::JobExecutor> executor = std::make_unique<Ecs::InlineExecutor>();
        if (GetParam() != 0)
            executor = std::make_unique<Ecs::WorkerPoolExecutor>(GetParam());
        m_world = DefaultWorld::Create(SystemList<BeforeBeginSimulationSystem, Hub>{}, std::move(executor));
        m_hub = m_world->GetExistingSystem<Hub>();
        m_hub->SetManagers(&m_spawnManager, nullptr);
        m_hub->OnEnterGame(EGameMode::NormalMode);
        // One entity holds the buffers the hub refills each update. LinkageTriggerEventBuffer is
        // left out: the case that checks it puts it on entities of its own.
        m_eventEntity = Em().CreateEntity();
        Em().AddBuffer<DamageEventBuffer>(m_eventEntity);
        Em().AddBuffer<DeadEventBuffer>(m_eventEntity);
        Em().AddBuffer<MissEventBuffer>(m_eventEntity);
        Em().AddBuffer<HealEventBuffer>(m_eventEntity);
        Em().AddBuffer<SpellEventBuffer>(m_eventEntity);
        Em().AddBuffer<AvoidDieEventBuffer>(m_eventEntity);
        Em().AddBuffer<TimerExpiredEventBuffer>(m_eventEntity);
        Em().AddBuffer<SummonDestroyEventBuffer>(m_eventEntity);
        Em().AddBuffer<SummonCreateEventBuffer>(m_eventEntity);
        // The callbacks are static and these handlers capture `this`, so they must be gone before
        // the fixture is; the destructor clears them.
        Hub::OnUpdateEvent.Add([this](float dt) { m_updates.push_back(dt); });
        Hub::OnEntityDamageEvent.Add([this](DamageEvent e) { Trace("damage", e.victim); });
        Hub::OnEntityHealEvent.Add([this](HealEvent e) { Trace("heal", e.patient); });
        Hub::OnEntityMissEvent.Add([this](MissEvent e) { Trace("miss", e.victim); });
        Hub::OnEntitySpellEvent.Add([this](SpellEvent e) { Trace("spell", e.self); });
        Hub::OnLinkageTriggerEvent.Add([this](LinkageTriggerEvent e) { Trace("linkage", e.domain); });
        Hub::OnEntityDeadEvent.Add([this](DamageEvent e) { Trace("dead", e.victim); });
        Hub::OnEntityReviveEvent.Add([this](Hub::ReviveEventData e) { Trace("revive", e.entity); });
        Hub::OnPickItemEvent.Add(
            [this](PickItemEvent e) { m_trace.push_back("item " + std::to_string(e.uid)); });
        Hub::OnPickResourceEvent.Add([this](PickResourceEvent e) {
            m_trace.push_back("resource " + std::to_string(e.type) + " " + std::to_string(e.value));
        });
    }
    // OnExitGame runs first, while the world and the spawn manager still exist. The callbacks are
    // cleared next, including those a case added with references to its own locals. Flags, maps
    // and game speed outlive a world, so they are put back for the next case; the statistics need
    // an explicit clear because leaving a battle keeps them.
    ~AfterBeginSimulationSystemTest() override {
        m_hub->OnExitGame();
        Hub::OnEntityDamageEvent.Clear();
        Hub::OnEntityDeadEvent.Clear();
        Hub::OnUpdateEvent.Clear();
        Hub::OnEntityHealEvent.Clear();
        Hub::OnEntityMissEvent.Clear();
        Hub::OnEntitySpellEvent.Clear();
        Hub::OnLinkageTriggerEvent.Clear();
        Hub::OnPickItemEvent.Clear();
        Hub::OnPickResourceEvent.Clear();
        Hub::OnEntityReviveEvent.Clear();
        Hub::s_undead = false;
        Hub::s_killAllWhenCaptainDead = false;
        Hub::s_reviveWhenFriendHeroDead = false;
        Hub::s_heroStatisticMap.clear();
        Hub::s_linkageStatisticMap.clear();
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetGameSpeed(1.0f);
        BattleFlags::SetInGame(false);
    }

    // Stands in for the spawn manager and notes which entities the hub hands back; it leaves the
    // entities themselves alone.
    struct SpawnManager final : ISpawnManager {
        void Recycle(Entity entity) override { recycled.push_back(entity); }
        std::vector<Entity> recycled;
    };

    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    // One update of both systems. dt is the plain frame time; the game speed is applied later, by
    // the code that wants scaled time.
    void Frame(float dt = 0.02f) { m_world->Update(dt); }
    static std::string Line(const char* what, Entity e) {
        return std::string(what) + " " + std::to_string(e.index);
    }
    void Trace(const char* what, Entity e) { m_trace.push_back(Line(what, e)); }

    // A targetable unit of radius 0.5 with 100 life.
    template <class Side>
    Entity Unit(float2 pos, int32_t configId = 0) {
        const Entity e = Em().CreateEntity(
            Ecs::Archetype::Of<Side, Ecs::Translation, EulerAngle2D, LifeStateComp, ShapeComp, CommonData>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        Em().SetComponent(e, LifeStateComp{100.0f, 100.0f});
        Em().SetComponent(e, ShapeComp(0.5f));
        // Without a configId the unit gets no RoleData. With one, the role is the id without its
        // last digit: 1010 gives role 101.
        if (configId != 0) {
            Em().AddComponent(e, RoleData{.roleId = configId / 10, .configId = configId});
        }
        return e;
    }
    // A role unit at rest with 100 of final maximum life, `life` left, and its bars.
    template <class Side>
    Entity Fighter(float2 pos, float life = 100.0f, int32_t configId = 1010) {
        // `life` may be 0 or negative, for a unit that a damage event will find dead.
        // SharedStateComp has to name the state component the unit really carries, because a death
        // removes the previous state; the bars are entities of their own behind their carriers.
        const Entity e = Unit<Side>(pos, configId);
        Em().SetComponent(e, LifeStateComp{100.0f, life});
        Em().AddComponent<IdleState>(e);
        Em().AddComponent(e, SharedStateComp{.stateTypeIndex = Ecs::TypeOf<IdleState>()});
        PropertyComp property;
        property.finalProperty.maxLife = 100.0f;
        Em().AddComponent(e, property);
        Em().AddComponent(e, HPBarCarrier{Em().CreateEntity()});
        Em().AddComponent(e, MPBarCarrier{Em().CreateEntity()});
        return e;
    }
    // A unit of a team, lying dead on the revive wait.
    template <class Side>
    Entity Waiting(float2 pos, Entity captain, float totalTime) {
        // Brings a unit into the form a death leaves it in: DeadState instead of IdleState, with
        // the shared state to match, and no LifeStateComp. A null captain makes the unit its own
        // captain. The wait starts at 0 and lasts totalTime.
        const Entity e = Fighter<Side>(pos, 0.0f);
        Em().RemoveComponent<LifeStateComp>(e);
        Em().RemoveComponent<IdleState>(e);
        Em().AddComponent<DeadState>(e);
        Em().SetComponent(e, SharedStateComp{.stateTypeIndex = Ecs::TypeOf<DeadState>()});
        Em().AddComponent(e, TeamComp{0, captain.IsNull() ? e : captain});
        Em().AddComponent(e, WaitReviveComp{0.0f, totalTime});
        return e;
    }
    // Ability 301, index 2 and element 3 come back in the heal event of a rescue. The 5 seconds
    // outlast the frames of the cases that do not set a time of their own.
    AvoidDieComp Prevention(Entity doctor, Entity victim, float healPoint) {
        AvoidDieComp avoid;
        avoid.abilityId = 301;
        avoid.index = 2;
        avoid.srcEntity = doctor;
        avoid.victimEntity = victim;
        avoid.healPoint = healPoint;
        avoid.elementType = 3;
        avoid.remainingTime = 5.0f;
        return avoid;
    }
    // Both halves count: DeadState comes during the event pass and LifeStateComp goes at its end,
    // so a death that stopped halfway is not taken for a finished one.
    bool Dead(Entity e) { return Em().HasComponent<DeadState>(e) && !Em().HasComponent<LifeStateComp>(e); }
    // A friendly summon or projectile owned by `owner`.
    Entity Owned(Entity owner) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<FriendForcesTag, OwnerComp>());
        Em().SetComponent(e, OwnerComp{owner});
        return e;
    }
    // An event entity as the begin-simulation playback leaves it.
    template <class T>
    Entity Event(const T& event) {
        // Each event is an entity of its own with a single component, which is why consuming an
        // event can be checked by counting entities.
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<T>());
        Em().SetComponent(e, event);
        return e;
    }
    // The default source is not a linkage, so the damage counts for the murderer's hero; passing
    // kLinkage moves it to the linkage's account.
    static DamageEvent Hit(Entity murder, Entity victim, float damage, SourceData src = {}) {
        return DamageEvent{
            .murder = murder, .victim = victim, .rawLife = 100.0f, .damage = damage, .srcData = src};
    }
    static HealEvent Heal(Entity doctor, Entity patient, float healPoint, SourceData src = {}) {
        return HealEvent{
            .doctor = doctor, .patient = patient, .rawLife = 50.0f, .healPoint = healPoint, .srcData = src};
    }
    static MissEvent Miss(Entity murder, Entity victim) {
        MissEvent event;
        event.murder = murder;
        event.victim = victim;
        return event;
    }
    static SpellEvent Spell(Entity self, Ecs::BlobRef<AbilitySetting> setting = {}) {
        SpellEvent event;
        event.settingRef = setting;
        event.self = self;
        return event;
    }
    static LinkageTriggerEvent Trigger(Entity domain, Ecs::BlobRef<LinkageEffectSetting> setting = {}) {
        LinkageTriggerEvent event;
        event.settingRef = setting;
        event.domain = domain;
        return event;
    }
    template <class T>
    int Count() {
        return Em().CreateQuery(Ecs::QueryDesc().All<T>()).Count();
    }
    template <class Buffer>
    std::vector<Entity> Buffered() {
        std::vector<Entity> entities;
        for (const Buffer& element : Em().GetBuffer<Buffer>(m_eventEntity).AsSpan())
            entities.push_back(element.eventData.victim);
        return entities;
    }

    // The scene and the spawn manager stand before m_world because members are destroyed in
    // reverse order: the world goes first, while the manager the hub points to still exists.
    BattlefieldScene m_scene;
    SpawnManager m_spawnManager;
    std::unique_ptr<Ecs::World> m_world;
    Hub* m_hub = nullptr;
    Entity m_eventEntity;
    std::vector<float> m_updates;
    std::vector<std::string> m_trace;
};

// Id 42 is the key under which the statistics of this source are found in s_linkageStatisticMap.
constexpr SourceData kLinkage{uint8_t(EFromType::Linkage), 42, 0};

TEST_P(AfterBeginSimulationSystemTest, OutsideABattleOnlyTheUpdateEventIsRaised) {
    const Entity enemy = Unit<EnemyForcesTag>({0.0f, 0.0f});
    Event(Hit(Entity::Null(), enemy, 10.0f));
    BattleFlags::SetInGame(false);
    BattleFlags::SetGameSpeed(2.0f);
    Frame(0.25f);
    EXPECT_EQ(m_updates, std::vector<float>{0.25f});  // the plain frame time, not scaled
    EXPECT_TRUE(m_trace.empty());
    EXPECT_EQ(Count<DamageEvent>(), 1);
}

// Every kind of event in one frame: one callback each, in pass order, and every event entity gone.
TEST_P(AfterBeginSimulationSystemTest, RaisesEachCallbackInPassOrderAndConsumesTheEvents) {
    const Entity hero = Unit<FriendForcesTag>({0.0f, 0.0f}, 1010);
    const Entity enemy = Unit<EnemyForcesTag>({3.0f, 0.0f});
    const Entity dead = Unit<EnemyForcesTag>({6.0f, 0.0f});
    // The events are created in an order other than the pass order, so the trace shows the hub's
    // own order. The four resource pickups lie apart: type 2 is summed to 5 + 7 + 1 = 13 and
    // raised once, after type 1 with 4.
    Event(PickResourceEvent{2, 5});
    Event(Trigger(hero));
    Event(Spell(hero));
    Event(Miss(enemy, hero));
    Event(Heal(hero, hero, 5.0f));
    Event(Hit(hero, enemy, 10.0f));
    Event(DestroyEntityEvent{dead});
    Event(PickItemEvent{77});
    Event(PickResourceEvent{2, 7});
    Event(PickResourceEvent{1, 4});
    Event(PickResourceEvent{2, 1});
    Frame();
    const std::vector<std::string> expected = {
        Line("damage", enemy), Line("heal", hero), Line("miss", hero), Line("spell", hero),
        Line("linkage", hero), "item 77",          "resource 1 4",     "resource 2 13"};
    EXPECT_EQ(m_trace, expected);
    // A DestroyEntityEvent has no callback here: its target goes to the spawn manager, so recycled
    // is where it shows.
    EXPECT_EQ(m_spawnManager.recycled, std::vector<Entity>{dead});
    EXPECT_EQ(Em().CreateQuery(Ecs::QueryDesc()
                                   .Any<DamageEvent, HealEvent, MissEvent, SpellEvent, LinkageTriggerEvent,
                                        DestroyEntityEvent, PickItemEvent, PickResourceEvent>())
                  .Count(),
              0);
    Frame();
    EXPECT_EQ(m_trace.size(), expected.size());  // consumed once
}

TEST_P(AfterBeginSimulationSystemTest, EventsOfGoneDeadOrDestroyedUnitsAreDroppedWithoutACallback) {
    const Entity hero = Unit<FriendForcesTag>({0.0f, 0.0f}, 1010);
    // Three ways for a unit to be out of play: the entity no longer exists, it has DeadState, or
    // it is a summon marked isDestroy. Damage and heals are tried on each of them.
    const Entity gone = Unit<EnemyForcesTag>({3.0f, 0.0f});
    Em().DestroyEntity(gone);
    const Entity dead = Unit<EnemyForcesTag>({4.0f, 0.0f});
    Em().AddComponent<DeadState>(dead);
    const Entity summon = Unit<EnemyForcesTag>({5.0f, 0.0f});
    Em().AddComponent(summon, SummonData{.isDestroy = true});
    for (const Entity victim : {gone, dead, summon}) {
        Event(Hit(hero, victim, 10.0f));
        Event(Heal(hero, victim, 10.0f));
    }
    Event(Miss(hero, gone));
    Event(Spell(gone));
    Event(DestroyEntityEvent{gone});
    Frame();
    EXPECT_TRUE(m_trace.empty());
    EXPECT_TRUE(m_spawnManager.recycled.empty());
    EXPECT_TRUE(Buffered<DamageEventBuffer>().empty());
    EXPECT_TRUE(Hub::s_heroStatisticMap.empty());
    // Dropped events are consumed as well; left in the world they would come up again in the next
    // update.
    EXPECT_EQ(Count<DamageEvent>() + Count<HealEvent>() + Count<MissEvent>() + Count<SpellEvent>() +
                  Count<DestroyEntityEvent>(),
              0);
}

// Damage counts for the hero at the root of the murderer's owner chain, or for the linkage effect,
// and only on units that are not friendly; heals count whatever the patient's side.
TEST_P(AfterBeginSimulationSystemTest, StatisticsCountPerHeroRootAndPerLinkage) {
    const Entity hero = Unit<FriendForcesTag>({0.0f, 0.0f}, 1010);
    const Entity other = Unit<FriendForcesTag>({1.0f, 0.0f}, 2020);
    const Entity enemy = Unit<EnemyForcesTag>({3.0f, 0.0f}, 9090);
    const Entity building = Unit<FriendForcesTag>({0.0f, 3.0f}, 3030);
    Em().AddComponent<BuildingTag>(building);
    const Entity projectile = Owned(Owned(hero));  // projectile of a summon of the hero
    Event(Hit(hero, enemy, 10.0f));
    Event(Hit(projectile, enemy, 5.0f));
    Event(Hit(hero, enemy, 7.0f, kLinkage));
    Event(Hit(enemy, other, 100.0f));      // on a friendly unit: nothing
    Event(Hit(enemy, enemy, 3.0f));        // by an enemy: nothing
    Event(Hit(building, enemy, 4.0f));     // a building is no hero
    Event(Heal(projectile, enemy, 2.0f));  // a heal counts whoever is healed
    Event(Heal(other, other, 6.0f));
    Event(Heal(enemy, hero, 50.0f));  // by an enemy: nothing
    Event(Heal(hero, hero, 8.0f, kLinkage));
    Frame();
    // The size is checked before the entries are read, since operator[] on a map adds a missing
    // key. The two heroes have entries, while building 3030 and enemy 9090 have none.
    ASSERT_EQ(Hub::s_heroStatisticMap.size(), 2u);
    EXPECT_EQ(Hub::s_heroStatisticMap[1010].damageValue, 15.0f);  // 10 + 5 through the summon
    EXPECT_EQ(Hub::s_heroStatisticMap[1010].healValue, 2.0f);
    EXPECT_EQ(Hub::s_heroStatisticMap[2020].damageValue, 0.0f);
    EXPECT_EQ(Hub::s_heroStatisticMap[2020].healValue, 6.0f);
    ASSERT_EQ(Hub::s_linkageStatisticMap.size(), 1u);
    EXPECT_EQ(Hub::s_linkageStatisticMap[42].damageValue, 7.0f);
    EXPECT_EQ(Hub::s_linkageStatisticMap[42].healValue, 8.0f);
    // These count hits by the victim's side, whoever struck: one on `other`, and on the enemy
    // those of the hero, the projectile, the linkage, the enemy itself and the building.
    EXPECT_EQ(Hub::s_friendBeHitCount, 1);
    EXPECT_EQ(Hub::s_enemyBeHitCount, 5);

    // The sums go on over the battle and start anew at the next entry.
    Event(Hit(hero, enemy, 1.0f));
    Frame();
    // 10 + 5 + 1 = 16: the sums carry over from frame to frame, while the two hit counters hold
    // only the current frame.
    EXPECT_EQ(Hub::s_heroStatisticMap[1010].damageValue, 16.0f);
    EXPECT_EQ(Hub::s_friendBeHitCount, 0);
    EXPECT_EQ(Hub::s_enemyBeHitCount, 1);
    m_hub->OnExitGame();
    EXPECT_EQ(Hub::s_heroStatisticMap[1010].damageValue, 16.0f);  // readable after the battle
    m_hub->OnEnterGame(EGameMode::NormalMode);
    EXPECT_TRUE(Hub::s_heroStatisticMap.empty());
}

TEST_P(AfterBeginSimulationSystemTest, OwnerChainClimbsStopAtACycleOrAfterSixteenSteps) {
    const Entity enemy = Unit<EnemyForcesTag>({3.0f, 0.0f});
    // A loop of two: the summon's owner owns the summon back. The climb stops at the owner.
    const Entity looped = Unit<FriendForcesTag>({0.0f, 0.0f}, 1010);
    // Starting at the summon, the climb reaches `looped` in one step and would go back to the
    // summon in the next; the damage is booked for 1010, where it stops.
    const Entity summon = Owned(looped);
    Em().AddComponent(looped, OwnerComp{summon});
    // A chain of 20 owners below a hero: the climb ends 16 steps up, at a unit that is no hero.
    const Entity deepHero = Unit<FriendForcesTag>({1.0f, 0.0f}, 2020);
    // Sixteen steps up from the lowest of 20 links end four links below deepHero, on an entity
    // without RoleData, so the 20 damage appears in no hero's sums.
    Entity deep = deepHero;
    for (int i = 0; i < 20; ++i)
        deep = Owned(deep);
    // A chain of 16 reaches its hero.
    const Entity hero = Unit<FriendForcesTag>({2.0f, 0.0f}, 3030);
    Entity sixteen = hero;
    for (int i = 0; i < 16; ++i)
        sixteen = Owned(sixteen);
    Event(Hit(summon, enemy, 10.0f));
    Event(Hit(deep, enemy, 20.0f));
    Event(Hit(sixteen, enemy, 30.0f));
    Frame();
    // at and contains leave the map as it is, so the lookup of 2020 cannot create the entry whose
    // absence is checked.
    EXPECT_EQ(Hub::s_heroStatisticMap.at(1010).damageValue, 10.0f);
    EXPECT_FALSE(Hub::s_heroStatisticMap.contains(2020));
    EXPECT_EQ(Hub::s_heroStatisticMap.at(3030).damageValue, 30.0f);
}

TEST_P(AfterBeginSimulationSystemTest, FriendlySpellsAndEveryLinkageTriggerAreListedForTheFrame) {
    Ecs::BlobStore store;
    const auto ability =
        store.Create<AbilitySetting>([](Ecs::BlobBuilder&, AbilitySetting& s) { s.id = 501; });
    const auto linkage =
        store.Create<LinkageEffectSetting>([](Ecs::BlobBuilder&, LinkageEffectSetting& s) { s.id = 61; });
    const Entity hero = Unit<FriendForcesTag>({1.0f, 2.0f}, 1010);
    const Entity enemy = Unit<EnemyForcesTag>({3.0f, 0.0f});
    Event(Spell(hero, ability));
    // The same ability cast by the enemy must not reach s_friendSpellList, which ends with one
    // entry: the hero's, with role 1010 / 10 = 101 and the hero's position.
    Event(Spell(enemy, ability));
    LinkageTriggerEvent trigger = Trigger(enemy, linkage);
    trigger.domainType = EDomainType::Ring;
    trigger.triggerPos = {4.0f, 5.0f};
    Event(trigger);
    Frame();
    ASSERT_EQ(Hub::s_friendSpellList.size(), 1u);
    EXPECT_EQ(Hub::s_friendSpellList[0].abilityId, 501);
    EXPECT_EQ(Hub::s_friendSpellList[0].roleId, 101);
    EXPECT_EQ(Hub::s_friendSpellList[0].spellPos, Ecs::Math::float3(1.0f, 2.0f, 0.0f));
    ASSERT_EQ(Hub::s_friendLinkageTriggerList.size(), 1u);  // an enemy domain's trigger too
    EXPECT_EQ(Hub::s_friendLinkageTriggerList[0].linkageId, 61);
    EXPECT_EQ(Hub::s_friendLinkageTriggerList[0].domainType, EDomainType::Ring);
    EXPECT_EQ(Hub::s_friendLinkageTriggerList[0].domain, enemy);
    EXPECT_EQ(Hub::s_friendLinkageTriggerList[0].triggerPos, float2(4.0f, 5.0f));
    Frame();
    EXPECT_TRUE(Hub::s_friendSpellList.empty());
    EXPECT_TRUE(Hub::s_friendLinkageTriggerList.empty());
}

// The event entity's buffers hold exactly this frame's records; the linkage triggers go to every
// entity that carries their buffer.
TEST_P(AfterBeginSimulationSystemTest, RefillsTheBuffersWithTheFramesRecords) {
    const Entity hero = Unit<FriendForcesTag>({0.0f, 0.0f}, 1010);
    const Entity enemy = Unit<EnemyForcesTag>({3.0f, 0.0f});
    const Entity gone = Unit<EnemyForcesTag>({4.0f, 0.0f});
    Em().DestroyEntity(gone);
    // The two holders are separate from the event entity, so the check covers a refill that has to
    // find its targets by their buffer.
    std::vector<Entity> holders;
    for (int i = 0; i < 2; ++i) {
        holders.push_back(Em().CreateEntity());
        Em().AddBuffer<LinkageTriggerEventBuffer>(holders.back());
    }
    Event(Hit(hero, enemy, 10.0f));
    // A hit on a destroyed unit is left out of the buffer too, so `enemy` is the one victim in it.
    Event(Hit(hero, gone, 10.0f));
    Event(Heal(hero, hero, 3.0f));
    Event(Miss(enemy, hero));
    Event(Spell(enemy));
    Event(Trigger(hero));
    Event(Trigger(enemy));
    Frame();
    EXPECT_EQ(Buffered<DamageEventBuffer>(), std::vector<Entity>{enemy});
    EXPECT_TRUE(Buffered<DeadEventBuffer>().empty());
    EXPECT_EQ(Em().GetBuffer<HealEventBuffer>(m_eventEntity).Length(), 1);
    EXPECT_EQ(Em().GetBuffer<HealEventBuffer>(m_eventEntity)[0].eventData.healPoint, 3.0f);
    EXPECT_EQ(Buffered<MissEventBuffer>(), std::vector<Entity>{hero});
    EXPECT_EQ(Em().GetBuffer<SpellEventBuffer>(m_eventEntity)[0].eventData.self, enemy);
    EXPECT_TRUE(Em().GetBuffer<AvoidDieEventBuffer>(m_eventEntity).IsEmpty());
    for (const Entity holder : holders) {
        const auto triggers = Em().GetBuffer<LinkageTriggerEventBuffer>(holder);
        ASSERT_EQ(triggers.Length(), 2);
        // Which trigger comes first is left open; the check is only that both domains are present
        // and not one of them twice.
        EXPECT_NE(triggers[0].eventData.domain, triggers[1].eventData.domain);
    }
    // With no new events the buffers come out empty, so the records of one update do not linger
    // into the next.
    Frame();
    EXPECT_TRUE(Buffered<DamageEventBuffer>().empty());
    EXPECT_TRUE(Buffered<MissEventBuffer>().empty());
    EXPECT_TRUE(Em().GetBuffer<HealEventBuffer>(m_eventEntity).IsEmpty());
    EXPECT_TRUE(Em().GetBuffer<LinkageTriggerEventBuffer>(holders[0]).IsEmpty());
}

std::vector<Entity> Targets(const Ecs::NativeArray<ValidTargetData>& targets) {
    std::vector<Entity> entities;
    for (const ValidTargetData& target : targets)
        entities.push_back(target.entity);
    return entities;
}

// Units that move, die or revive are seen by the next unpaused update; a pause keeps the last tables,
// though the events are still consumed and the buffers refilled.
TEST_P(AfterBeginSimulationSystemTest, TargetTablesFollowTheUnitsAndStandStillWhilePaused) {
    const Entity hero = Unit<FriendForcesTag>({0.0f, 0.0f}, 1010);
    const Entity enemy = Unit<EnemyForcesTag>({3.0f, 0.0f});
    const Entity walker = Unit<EnemyForcesTag>({5.0f, 0.0f});
    // VillageTag keeps a unit out of the enemy targets: walker is alive and placed, yet the list
    // below holds only `enemy`.
    Em().AddComponent<VillageTag>(walker);
    EXPECT_FALSE(Hub::s_validFriendTargets.IsCreated());  // none before the first update
    Frame();
    EXPECT_EQ(Targets(Hub::s_validFriendTargets), std::vector<Entity>{hero});
    EXPECT_EQ(Targets(Hub::s_validEnemyTargets), std::vector<Entity>{enemy});
    EXPECT_EQ(Hub::s_baseComponentData.validEnemyTargets.Length(), 1);

    // The move to (10, 4) happens before a paused frame, so the tables have to keep showing (3, 0)
    // until the pause ends.
    Em().SetComponent(enemy, Ecs::Translation{{10.0f, 4.0f, 0.0f}});
    BattleFlags::SetGamePaused(true);
    Event(Hit(hero, enemy, 10.0f));
    Frame();
    EXPECT_EQ(m_trace, std::vector<std::string>{Line("damage", enemy)});
    EXPECT_EQ(Buffered<DamageEventBuffer>(), std::vector<Entity>{enemy});
    EXPECT_EQ(Hub::s_validEnemyTargets[0].pos, float2(3.0f, 0.0f));
    EXPECT_EQ(Hub::s_baseComponentData.validEnemyTargets[0].pos, float2(3.0f, 0.0f));

    BattleFlags::SetGamePaused(false);
    Frame();
    EXPECT_EQ(Hub::s_validEnemyTargets[0].pos, float2(10.0f, 4.0f));
    EXPECT_EQ(Hub::s_validEnemyTargetWithGridMap.Count(),
              Hub::s_baseComponentData.validEnemyTargetWithGridMap.Count());

    // Losing LifeStateComp is enough to leave the tables, without DeadState, and getting it back
    // is enough to return.
    Em().RemoveComponent<LifeStateComp>(enemy);  // died
    Frame();
    EXPECT_TRUE(Targets(Hub::s_validEnemyTargets).empty());
    EXPECT_EQ(Hub::s_validEnemyTargetWithGridMap.Count(), 0);
    Em().AddComponent(enemy, LifeStateComp{100.0f, 100.0f});  // revived
    Frame();
    EXPECT_EQ(Targets(Hub::s_validEnemyTargets), std::vector<Entity>{enemy});
}

TEST_P(AfterBeginSimulationSystemTest, AResetLeavesEmptyTablesUntilTheNextUnpausedUpdate) {
    Unit<FriendForcesTag>({0.0f, 0.0f}, 1010);
    Unit<EnemyForcesTag>({3.0f, 0.0f});
    Frame();
    ASSERT_EQ(Hub::s_validEnemyTargets.Length(), 1);
    m_hub->OnResetGame();
    // After a reset the tables are there with length 0; after OnExitGame IsCreated is false. The
    // paused frame in between must not fill them, as rebuilding waits for an unpaused update.
    EXPECT_EQ(Hub::s_validFriendTargets.Length(), 0);
    EXPECT_EQ(Hub::s_validEnemyTargetWithGridMap.Count(), 0);
    EXPECT_EQ(Hub::s_baseComponentData.validEnemyTargets.Length(), 0);
    BattleFlags::SetGamePaused(true);
    Frame();
    EXPECT_EQ(Hub::s_baseComponentData.validEnemyTargets.Length(), 0);
    BattleFlags::SetGamePaused(false);
    Frame();
    EXPECT_EQ(Hub::s_baseComponentData.validEnemyTargets.Length(), 1);
    m_hub->OnExitGame();
    EXPECT_FALSE(Hub::s_validEnemyTargets.IsCreated());
}

// A lethal hit switches the unit to dead at once, paused or not; its life, bars and previous state go at
// the end of the event pass, before the dead callback. A second lethal hit of the same update is dropped.
TEST_P(AfterBeginSimulationSystemTest, ALethalHitKillsOnceAndTheDeadCallbackSeesTheLifeGone) {
    // Starts as true, so the case fails if the callback is not raised at all as well as when the
    // life is still there.
    bool lifeAtCallback = true;
    Hub::OnEntityDeadEvent.Add(
        [&](DamageEvent e) { lifeAtCallback = Em().HasComponent<LifeStateComp>(e.victim); });
    const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f});
    // Both rounds run in the same world, so recyclers and ring keep what the first round put in.
    // The expectations are therefore taken relative to the counts noted before the hit.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        m_trace.clear();
        lifeAtCallback = true;
        const int enemyBars = Hub::s_enemyHpBarRecycler.Count();
        const int mpBars = Hub::s_mpBarRecycler.Count();
        const size_t ring = Hub::GetDeadEnemyCachePos().size();
        const float2 pos(3.0f, paused ? 5.0f : 4.0f);
        // Life -5 stands for a hit already taken off. The event then makes the hub see that the
        // unit is dead.
        const Entity enemy = Fighter<EnemyForcesTag>(pos, -5.0f, 9090);
        const Entity hpBar = Em().GetComponent<HPBarCarrier>(enemy).hpBar;
        const Entity mpBar = Em().GetComponent<MPBarCarrier>(enemy).mpBar;
        BattleFlags::SetGamePaused(paused);
        Event(Hit(hero, enemy, 10.0f));
        Event(Hit(hero, enemy, 10.0f));
        Frame();
        EXPECT_EQ(m_trace, (std::vector<std::string>{Line("damage", enemy), Line("dead", enemy)}));
        EXPECT_FALSE(lifeAtCallback);
        EXPECT_TRUE(Dead(enemy));
        EXPECT_FALSE(Em().HasComponent<IdleState>(enemy));
        EXPECT_FALSE(Em().HasComponent<HPBarCarrier>(enemy));
        EXPECT_FALSE(Em().HasComponent<MPBarCarrier>(enemy));
        // The bars are switched off and handed to a recycler, not destroyed; the side decides
        // which one, so the player recycler stays at 0 for an enemy.
        EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(hpBar));
        EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(mpBar));
        EXPECT_EQ(Hub::s_enemyHpBarRecycler.Count(), enemyBars + 1);
        EXPECT_EQ(Hub::s_playerHpBarRecycler.Count(), 0);
        EXPECT_EQ(Hub::s_mpBarRecycler.Count(), mpBars + 1);
        EXPECT_EQ(Buffered<DeadEventBuffer>(), std::vector<Entity>{enemy});
        EXPECT_EQ(Buffered<DamageEventBuffer>(), std::vector<Entity>{enemy});
        ASSERT_EQ(Hub::GetDeadEnemyCachePos().size(), ring + 1);
        // The ring holds fewer than ten entries here, so the new position lands right behind the
        // old ones, at index `ring`.
        EXPECT_EQ(Hub::GetDeadEnemyCachePos()[ring], pos);
        if (!paused) {
            EXPECT_TRUE(Targets(Hub::s_validEnemyTargets).empty());  // the rebuild of the same update
        }
    }
}

TEST_P(AfterBeginSimulationSystemTest, UndeadKeepsFriendlyUnitsAtOneLifeAndLeavesTheirPreventionUnused) {
    Hub::s_undead = true;
    const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f}, -10.0f);
    // The undead rule comes before the prevention: the life goes from -10 to 1, not to what a
    // 50-point rescue would give, and the AvoidDieComp is still there for later.
    Em().AddComponent(hero, Prevention(hero, hero, 50.0f));
    const Entity enemy = Fighter<EnemyForcesTag>({3.0f, 0.0f}, -1.0f, 9090);
    Event(Hit(enemy, hero, 20.0f));
    Event(Hit(hero, enemy, 20.0f));
    Frame();
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(hero).currentLife, 1.0f);
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(hero).maxLife, 100.0f);
    EXPECT_TRUE(Em().HasComponent<AvoidDieComp>(hero));
    EXPECT_FALSE(Em().HasComponent<DeadState>(hero));
    EXPECT_TRUE(Dead(enemy));  // only friendly units are undead
}

// Life -30 and a prevention of 100: the unit is left with 100, and the heal reports the 130 it took.
TEST_P(AfterBeginSimulationSystemTest, APreventionSavesOnceWithAHealOfTheSameUpdate) {
    // The doctor is a hero of its own, 2020, so the sums can show that the rescue's heal is booked
    // for the one who gave the prevention and not for the one saved.
    const Entity doctor = Fighter<FriendForcesTag>({1.0f, 0.0f}, 100.0f, 2020);
    const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f}, -30.0f);
    Em().AddComponent(hero, Prevention(doctor, hero, 100.0f));
    const Entity enemy = Fighter<EnemyForcesTag>({3.0f, 0.0f}, 100.0f, 9090);
    std::vector<HealEvent> heals;
    Hub::OnEntityHealEvent.Add([&](HealEvent e) { heals.push_back(e); });
    Event(Hit(enemy, hero, 20.0f));
    Event(Hit(enemy, hero, 500.0f));  // later hits of the update are ignored
    Frame();
    EXPECT_EQ(m_trace, (std::vector<std::string>{Line("damage", hero), Line("heal", hero)}));
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_EQ(heals[0].doctor, doctor);
    EXPECT_EQ(heals[0].rawLife, -30.0f);
    EXPECT_EQ(heals[0].healPoint, 130.0f);
    EXPECT_EQ(heals[0].elementType, 3);
    EXPECT_TRUE(heals[0].srcData.EqualTo(uint8_t(EFromType::Ability), 301, 2));
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(hero).currentLife, 100.0f);
    EXPECT_FALSE(Em().HasComponent<AvoidDieComp>(hero));
    EXPECT_FALSE(Em().HasComponent<DeadState>(hero));
    // The rescue's heal is raised in the update that saved the unit; no HealEvent entity is left
    // over to raise it a second time.
    EXPECT_EQ(Count<HealEvent>(), 0);
    const auto saved = Em().GetBuffer<AvoidDieEventBuffer>(m_eventEntity);
    ASSERT_EQ(saved.Length(), 1);
    EXPECT_EQ(saved[0].eventData.victimEntity, hero);
    EXPECT_EQ(Hub::s_heroStatisticMap[2020].healValue, 130.0f);
}

// Heal points that could never lift the life above 0 are refused: the unit dies and loses the prevention.
TEST_P(AfterBeginSimulationSystemTest, PreventionsThatCannotSaveAreRefusedWithALogLine) {
    // Infinity is above 0, so a test of the sign alone would let it through; the refusal has to
    // cover points that are not finite too.
    for (const float healPoint :
         {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(healPoint);
        // Captured anew in each round, so the count of 1 error belongs to this healPoint alone.
        const Engine::LogCapture log;
        m_trace.clear();
        const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f}, -30.0f);
        Em().AddComponent(hero, Prevention(hero, hero, healPoint));
        Event(Hit(Entity::Null(), hero, 40.0f));
        Frame();
        EXPECT_EQ(m_trace, (std::vector<std::string>{Line("damage", hero), Line("dead", hero)}));
        EXPECT_TRUE(Dead(hero));
        EXPECT_FALSE(Em().HasComponent<AvoidDieComp>(hero));
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
        EXPECT_TRUE(log->Contains("death prevention of ability 301 refused"));
    }
}

// The ring keeps the last ten enemies killed by friendly units, overwriting its oldest slot.
TEST_P(AfterBeginSimulationSystemTest, TheDeadEnemyRingHoldsTheLastTenKillsByFriendlyUnits) {
    const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f});
    const Entity other = Fighter<EnemyForcesTag>({0.0f, 9.0f}, 100.0f, 9090);
    Event(Hit(other, Fighter<EnemyForcesTag>({50.0f, 0.0f}, 0.0f, 9090), 5.0f));  // by an enemy: not kept
    Frame();
    EXPECT_TRUE(Hub::GetDeadEnemyCachePos().empty());
    // Twelve kills for ten slots: kills 11 and 12 overwrite 1 and 2, which leaves x from 3 to 12.
    for (int i = 1; i <= 12; ++i)
        Event(Hit(hero, Fighter<EnemyForcesTag>({float(i), 0.0f}, -1.0f, 9090), 5.0f));
    Frame();
    const auto ring = Hub::GetDeadEnemyCachePos();
    ASSERT_EQ(ring.size(), 10u);
    std::vector<float> xs;
    for (const float2 pos : ring)
        xs.push_back(pos.x);
    std::sort(xs.begin(), xs.end());  // the slot order follows the pass order, which storage decides
    EXPECT_EQ(xs, (std::vector<float>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// The captain loses its life at the end of the update it dies in; the others follow in the next one,
// without a dead callback. Buildings stay.
// Life and energy regenerate by the scaled frame time, up to their maxima, and stand still while paused.
TEST_P(AfterBeginSimulationSystemTest, RegenerationScalesWithTheGameSpeedAndStopsWhilePaused) {
    const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f}, 50.0f);
    PropertyComp property = Em().GetComponent<PropertyComp>(hero);
    property.finalProperty.lifeRegen = 10.0f;
    property.finalProperty.energyRegen = 20.0f;
    Em().SetComponent(hero, property);
    Em().AddComponent(hero, EnergyComp{0.0f, 100.0f});
    BattleFlags::SetGameSpeed(2.0f);
    // 0.25 s at speed 2 is 0.5 s of game time: life 50 + 10 × 0.5 = 55, energy 0 + 20 × 0.5 = 10.
    Frame(0.25f);
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(hero).currentLife, 55.0f);
    EXPECT_EQ(Em().GetComponent<EnergyComp>(hero).point, 10.0f);
    BattleFlags::SetGamePaused(true);
    Frame(0.25f);
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(hero).currentLife, 55.0f);
    BattleFlags::SetGamePaused(false);
    // 5 s at speed 2 is 10 s, enough for 100 life and 200 energy; both stop at their maximum of
    // 100.
    Frame(5.0f);
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(hero).currentLife, 100.0f);
    EXPECT_EQ(Em().GetComponent<EnergyComp>(hero).point, 100.0f);
    EXPECT_TRUE(m_trace.empty());  // regeneration makes no heal events
}

// The heal-on-hit properties heal the attacker's root (crit, then precise, then every hit) and a blocking
// victim; each heal is a heal event of the next update, rawLife the life before it.
TEST_P(AfterBeginSimulationSystemTest, HealsOnHitGoToTheRootInOrderAndOnBlockToTheVictim) {
    // Element 4 marks the unit's own property. The expected table uses it to tell block and dodge
    // heals, which take the victim's element, from attack heals, which take the element 2 of the
    // hit.
    const auto healing = [&](Entity e, float crit, float precise, float hit, float block, float dodge) {
        PropertyComp property = Em().GetComponent<PropertyComp>(e);
        property.finalProperty.healWhenCrit = crit;
        property.finalProperty.healWhenPrecise = precise;
        property.finalProperty.healWhenHit = hit;
        property.finalProperty.healWhenBlock = block;
        property.finalProperty.healWhenDodge = dodge;
        property.finalProperty.elementType = 4;
        Em().SetComponent(e, property);
    };
    const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f}, 92.0f, 1010);
    healing(hero, 5.0f, 3.0f, 2.0f, 0.0f, 0.0f);
    const Entity summon = Owned(hero);
    const Entity faint = Fighter<FriendForcesTag>({1.0f, 0.0f}, 50.0f, 2020);
    healing(faint, 0.0f, 0.0f, 0.004f, 0.0f, 0.0f);  // below the threshold
    const Entity wall = Fighter<EnemyForcesTag>({3.0f, 0.0f}, 1000.0f, 9090);
    // A maximum of 2000 leaves room above 1000, so the wall's heals of 7 and 6 are not capped and
    // both show in its life.
    Em().SetComponent(wall, LifeStateComp{2000.0f, 1000.0f});
    healing(wall, 0.0f, 0.0f, 0.0f, 7.0f, 6.0f);
    // The summon strikes, yet the heals go to its owner `hero`. One hit with the three flags
    // brings the crit, precise and plain heals and the block heal of the wall.
    DamageEvent both = Hit(summon, wall, 10.0f);
    both.isCrit = both.isPrecise = both.isBlocked = true;
    both.elementType = 2;
    Event(both);
    Event(Hit(faint, wall, 10.0f));
    // Blocked, but without an attacker: the wall's life shows one block heal of 7, from the hit
    // above, and none from this one.
    DamageEvent blocked = Hit(Entity::Null(), wall, 10.0f);  // no attacker: no heal at all
    blocked.isBlocked = true;
    Event(blocked);
    Event(Miss(hero, wall));
    std::vector<HealEvent> heals;
    Hub::OnEntityHealEvent.Add([&](HealEvent e) { heals.push_back(e); });
    Frame();
    // 92 + 5 + 3, then the hit's 2 is capped at 100.
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(hero).currentLife, 100.0f);
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(faint).currentLife, 50.0f);
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(wall).currentLife, 1000.0f + 7.0f + 6.0f);
    EXPECT_TRUE(heals.empty());
    Frame();
    struct Expected {
        Entity patient;
        float rawLife, healPoint;
        uint8_t element;
        int32_t property;
    };
    // The hero's rawLife climbs by the heal before it: 92, 97, then 100. The third heal still
    // reports its 2 points though none of them fits, so healPoint is what was computed and not
    // what was gained.
    const Expected expected[] = {
        {hero, 92.0f, 5.0f, 2, int32_t(EPropertyType::HealWhenCrit)},
        {hero, 97.0f, 3.0f, 2, int32_t(EPropertyType::HealWhenPrecise)},
        {hero, 100.0f, 2.0f, 2, int32_t(EPropertyType::HealWhenHit)},
        {wall, 1000.0f, 7.0f, 4, int32_t(EPropertyType::HealWhenBlock)},
        {wall, 1007.0f, 6.0f, 4, int32_t(EPropertyType::HealWhenDodge)},
    };
    ASSERT_EQ(heals.size(), std::size(expected));
    for (size_t i = 0; i < heals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heals[i].doctor, expected[i].patient);
        EXPECT_EQ(heals[i].patient, expected[i].patient);
        EXPECT_EQ(heals[i].rawLife, expected[i].rawLife);
        EXPECT_EQ(heals[i].healPoint, expected[i].healPoint);
        EXPECT_FALSE(heals[i].isCrit);
        EXPECT_EQ(heals[i].elementType, expected[i].element);
        EXPECT_TRUE(heals[i].srcData.EqualTo(uint8_t(EFromType::Property), expected[i].property, 0));
    }
    // Paused, the frame's hits heal nobody.
    heals.clear();
    // Back to 50, with room to heal, since at 100 an unwanted heal would be capped and go unseen.
    // Two frames follow because the heal events would come one update after the hit.
    Em().SetComponent(hero, LifeStateComp{100.0f, 50.0f});
    Event(both);
    BattleFlags::SetGamePaused(true);
    Frame();
    Frame();
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(hero).currentLife, 50.0f);
    EXPECT_TRUE(heals.empty());
}

// Equip and unequip requests reach the unit's item list and ask for a property rebuild; a request the
// unit cannot take is consumed with an error line.
TEST_P(AfterBeginSimulationSystemTest, ItemEventsEquipAndUnequipAndRefuseWhatTheUnitCannotTake) {
    Ecs::BlobStore store;
    // The map is static with persistent memory, so the case has to dispose of it and put an empty
    // one back at the end; leaving it would hand later cases a map whose settings belonged to the
    // local `store`.
    CoreData::ItemSettingMap = CoreData::SettingMap<ItemSetting>(2, Ecs::Allocator::Persistent);
    const Ecs::BlobRef<ItemSetting> setting =
        store.Create<ItemSetting>([](Ecs::BlobBuilder&, ItemSetting& s) { s.id = 40; });
    CoreData::ItemSettingMap.TryAdd(40, setting);
    const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f});
    Em().AddBuffer<ItemBuffer>(hero);
    const Entity bare = Fighter<FriendForcesTag>({1.0f, 0.0f});  // no item list
    const auto equip = [](Entity unit, uint64_t uid, int32_t itemId) {
        EquipItemEvent event{unit, uid, itemId, {}};
        // defence takes the uid as a marker, so the item list can be checked for having stored the
        // property of the right request.
        event.perperty.defence = float(uid);
        return event;
    };
    const Engine::LogCapture log;
    Event(equip(hero, 1, 40));
    Event(equip(hero, 2, 41));  // no such setting: equipped all the same, without its ability
    Event(equip(bare, 3, 40));
    Frame();
    const auto items = Em().GetBuffer<ItemBuffer>(hero);
    ASSERT_EQ(items.Length(), 2);
    ASSERT_TRUE(items[0].itemInstance.settingRef.IsCreated());
    EXPECT_EQ(items[0].itemInstance.settingRef->id, 40);
    EXPECT_FALSE(items[1].itemInstance.settingRef.IsCreated());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i].itemInstance.uid, uint64_t(i + 1));
        EXPECT_EQ(items[i].itemInstance.property.defence, float(i + 1));
        EXPECT_TRUE(items[i].itemInstance.isBeginEquip);
        EXPECT_FALSE(items[i].itemInstance.isBeginUnequip);
    }
    EXPECT_TRUE(Em().GetComponent<RoleData>(hero).isItemDirty);
    EXPECT_FALSE(Em().GetComponent<RoleData>(bare).isItemDirty);
    // Two errors for three requests: item 41 without a setting, which is equipped anyway, and
    // `bare`, which has no list to take item 40.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("item 41 has no setting"));
    EXPECT_TRUE(log->Contains(std::to_string(bare.index) + "不存在物品栏 或 不是一个有效角色"));

    RoleData role = Em().GetComponent<RoleData>(hero);
    // Cleared by hand so that the flag seen afterwards comes from the unequip and not from the
    // equip before.
    role.isItemDirty = false;
    Em().SetComponent(hero, role);
    Event(UnequipItemEvent{hero, 2});
    // Uid 9 is in no item of the hero. The request for uid 2 is carried out all the same, and its
    // item stays in the list with isBeginUnequip set.
    Event(UnequipItemEvent{hero, 9});
    Frame();  // the equip events are gone with this update's playback
    EXPECT_EQ(Count<EquipItemEvent>(), 0);
    EXPECT_FALSE(items[0].itemInstance.isBeginUnequip);
    EXPECT_TRUE(items[1].itemInstance.isBeginUnequip);
    EXPECT_TRUE(Em().GetComponent<RoleData>(hero).isItemDirty);
    EXPECT_TRUE(log->Contains(std::to_string(hero.index) + "找不到对应的物品: 9"));
    // The item event entities go one update later than they are handled, hence the extra frame
    // before the count.
    Frame();
    EXPECT_EQ(Count<UnequipItemEvent>(), 0);
    CoreData::ItemSettingMap.Dispose();
    CoreData::ItemSettingMap = {};
}

TEST_P(AfterBeginSimulationSystemTest, RememberedEntitiesWithoutAPositionAreForgotten) {
    const Entity keeper = Em().CreateEntity();
    const Entity placed = Unit<EnemyForcesTag>({3.0f, 0.0f});
    const Entity gone = Unit<EnemyForcesTag>({4.0f, 0.0f});
    const Entity unplaced = Em().CreateEntity();
    auto storage = Em().AddBuffer<EntityStorageBuffer>(keeper);
    // gone stands first and last, with unplaced just before the last, so the clean-up has to cope
    // with two removals in a row as well as at both ends. unplaced is alive but has no
    // Translation.
    for (const Entity e : {gone, placed, unplaced, gone}) {
        StorageData data;
        data.entity = e;
        storage.Add(EntityStorageBuffer{data});
    }
    Em().DestroyEntity(gone);
    BattleFlags::SetGamePaused(true);  // the clean-up goes on
    Frame();
    storage = Em().GetBuffer<EntityStorageBuffer>(keeper);
    ASSERT_EQ(storage.Length(), 1);
    EXPECT_EQ(storage[0].storageData.entity, placed);
}

TEST_P(AfterBeginSimulationSystemTest, WhenTheCaptainDiesTheTeamDiesInTheNextUpdate) {
    Hub::s_killAllWhenCaptainDead = true;
    const Entity captain = Fighter<FriendForcesTag>({0.0f, 0.0f}, -1.0f);
    Em().AddComponent<CaptainTag>(captain);
    Em().AddComponent(captain, TeamComp{0, captain});
    // The mate has full life and is not hit, so its death can come only from the captain's. The
    // building shares the team as well, and BuildingTag is what spares it.
    const Entity mate = Fighter<FriendForcesTag>({2.0f, 0.0f});
    Em().AddComponent(mate, TeamComp{0, captain});
    const Entity building = Fighter<FriendForcesTag>({4.0f, 0.0f});
    Em().AddComponent(building, TeamComp{0, captain});
    Em().AddComponent<BuildingTag>(building);
    const Entity enemy = Fighter<EnemyForcesTag>({3.0f, 0.0f}, 100.0f, 9090);
    Event(Hit(enemy, captain, 10.0f));
    Frame();
    EXPECT_TRUE(Dead(captain));
    EXPECT_FALSE(Dead(mate));
    m_trace.clear();
    Frame();
    EXPECT_TRUE(Dead(mate));
    EXPECT_FALSE(Dead(building));
    EXPECT_TRUE(m_trace.empty());
    EXPECT_TRUE(Buffered<DeadEventBuffer>().empty());
}

// Waits of 0.05 s at frames of 0.02 s and game speed 2 pass in the second frame (0.04, then 0.08).
TEST_P(AfterBeginSimulationSystemTest, TheReviveWaitRevivesBesideTheCaptainOnceTheFlagIsCleared) {
    BattleFlags::SetGameSpeed(2.0f);
    const Entity captain = Fighter<FriendForcesTag>({10.0f, 5.0f});
    Em().AddComponent<CaptainTag>(captain);
    Em().AddComponent(captain, TeamComp{0, captain});
    // mate and enemy wait equally long in the same team, so side alone explains why the flag holds
    // one and not the other.
    const Entity mate = Waiting<FriendForcesTag>({14.0f, 5.0f}, captain, 0.05f);
    const Entity enemy = Waiting<EnemyForcesTag>({30.0f, 5.0f}, captain, 0.05f);
    Hub::s_reviveWhenFriendHeroDead = true;
    Frame();
    EXPECT_TRUE(Dead(enemy));
    Frame();
    EXPECT_FALSE(Dead(enemy));  // not friendly: the flag does not hold it, and it gets no callback
    EXPECT_TRUE(m_trace.empty());
    // Three more frames take the mate far past its 0.05 s, so what keeps it dead is the flag and
    // not the wait.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(Dead(mate));
    BattleFlags::SetGamePaused(true);
    Hub::s_reviveWhenFriendHeroDead = false;
    Frame();
    EXPECT_TRUE(Dead(mate));  // paused: the wait stands still
    BattleFlags::SetGamePaused(false);
    Frame();
    EXPECT_EQ(m_trace, std::vector<std::string>{Line("revive", mate)});
    EXPECT_FALSE(Em().HasComponent<DeadState>(mate));
    EXPECT_TRUE(Em().HasComponent<IdleState>(mate));
    EXPECT_FALSE(Em().HasComponent<WaitReviveComp>(mate));
    EXPECT_EQ(Em().GetComponent<LifeStateComp>(mate).currentLife, 100.0f);
    // 4 to the right of the captain, both of radius 0.5 (no collider): 1.2 × (0.5 + 0.5) to the right.
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(mate).Value, Ecs::Math::float3(11.2f, 5.0f, 0.0f));
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(enemy).Value, Ecs::Math::float3(30.0f, 5.0f, 0.0f));
    const std::vector<Entity> friends = Targets(Hub::s_validFriendTargets);
    EXPECT_NE(std::find(friends.begin(), friends.end(), mate), friends.end());  // in the same update's tables
}

TEST_P(AfterBeginSimulationSystemTest, ARevivedCaptainStandsAtTheStartPoint) {
    // A null captain makes the unit its own captain, and a wait of 0 passes in the first frame. It
    // cannot be placed beside itself, so the position expected is a fixed point (0, -2) and not
    // one near (7, 7).
    const Entity captain = Waiting<FriendForcesTag>({7.0f, 7.0f}, Entity::Null(), 0.0f);
    Em().AddComponent<CaptainTag>(captain);
    Frame();
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(captain).Value, Ecs::Math::float3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(m_trace, std::vector<std::string>{Line("revive", captain)});
}

// The countdown runs on the plain frame time, paused or not: 0.05 s left, frames of 0.02 s at speed 2.
TEST_P(AfterBeginSimulationSystemTest, ThePreventionCountdownIgnoresPauseAndSpeed) {
    const Entity hero = Fighter<FriendForcesTag>({0.0f, 0.0f});
    AvoidDieComp avoid = Prevention(hero, hero, 10.0f);
    avoid.remainingTime = 0.05f;
    Em().AddComponent(hero, avoid);
    BattleFlags::SetGamePaused(true);
    BattleFlags::SetGameSpeed(2.0f);
    Frame();
    Frame();
    ASSERT_TRUE(Em().HasComponent<AvoidDieComp>(hero));
    // 0.05 - 2 × 0.02 = 0.01, compared with a tolerance for rounding. Scaled by the speed it would
    // have run out in the second frame; held by the pause it would still be 0.05.
    EXPECT_NEAR(Em().GetComponent<AvoidDieComp>(hero).remainingTime, 0.01f, 1e-6f);
    Frame();
    EXPECT_FALSE(Em().HasComponent<AvoidDieComp>(hero));  // removed in the frame it ran out
}

// Each case runs twice, with parameter 0 for the inline executor and 4 for that many workers, so
// results must not depend on how the jobs are spread.
INSTANTIATE_TEST_SUITE_P(Executors, AfterBeginSimulationSystemTest, ::testing::Values(0, 4),
                         [](const auto& info) { return info.param == 0 ? "Inline" : "Workers"; });

}  // namespace

// Handlers come and go from several threads at once; none is lost or kept twice.
TEST(HubEventTest, SubscriptionsFromSeveralThreadsAreAllKept) {
    HubEvent<int> event;
    std::atomic<int> calls = 0;
    // The delegates are kept so that Remove gets the same one that was added; a new delegate from
    // an equal lambda need not match.
    std::vector<Runtime::Delegate<void(int)>> handlers;
    for (int i = 0; i < 400; ++i)
        handlers.emplace_back([&calls](int n) { calls += n; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Thread t owns handlers t × 100 to t × 100 + 99, so no two threads touch the same
            // one, and t is captured by value since the loop changes it. The first 50 are removed
            // again while other threads may still be adding.
            for (int i = t * 100; i < t * 100 + 100; ++i)
                event.Add(handlers[size_t(i)]);
            for (int i = t * 100; i < t * 100 + 50; ++i)
                EXPECT_TRUE(event.Remove(handlers[size_t(i)]));
        });
    for (std::thread& thread : threads)
        thread.join();
    // Invoke comes after the joins, when no thread changes the list; each handler left adds 1.
    event.Invoke(1);
    EXPECT_EQ(calls, 200);  // 4 × (100 added - 50 removed)
}
