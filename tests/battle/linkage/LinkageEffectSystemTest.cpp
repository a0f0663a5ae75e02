/*
 * Runs LinkageEffectSystem through whole frames and checks how domains are requested, built, aged
 * and ended. A request waits in a command buffer, becomes a SpawnDomainEvent entity at the next
 * frame's playback, and is replaced by a domain made from a template one frame after that. Endings
 * are deferred too: a domain that ends in one step still exists until the playback of the next, so
 * many tests take one step more than the event itself needs. The parameterised tests share the
 * LinkageBattle fixture, while the last test builds its own application, resource folder and world
 * to control which templates exist.
 */
#include "battle/linkage/LinkageEffectSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/BeforeBeginSimulationSystem.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/EntityDataKinds.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "battle/presentation/PresentationKinds.h"
#include "resources/AssetCacheManager.h"
#include "resources/ResourceMgr.h"
#include "resources/TavrixResourceMgr.h"
#include "tests/battle/linkage/LinkageBattle.h"
#include "tests/battle/world/PathTestSupport.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float4;

using namespace LinkageTesting;
using LinkageEffectSystemTest = LinkageBattle;

// Each parameterised test runs twice, once with 0 and once with 4, so a result that depends on the
// executor shows up as a failure of one of the two.
INSTANTIATE_TEST_SUITE_P(Executors, LinkageEffectSystemTest, ::testing::Values(0, 4), BattleWorldTestName);

// Works backwards from each table key to a request and checks that the request yields the same
// key. In a key, 100 marks the enemy side, the tens digit is the element and the ones digit is the
// domain type, plus 5 for a rectangle.
TEST_P(LinkageEffectSystemTest, EveryTemplateOfTheTableServesItsRequests) {
    Engine::LogCapture log;
    for (const auto& row : LinkageEffectSystem::s_domainTemplates) {
        const int32_t k = row.key % 100;
        // Key 17, for example, has ones digit 7, so it is a rectangle of type 2, and its tens
        // digit gives element 1.
        const bool isRect = k % 10 > 5;
        const auto type = EDomainType(isRect ? k % 10 - 5 : k % 10);
        DomainBuilder builder = DomainBuilder::Create(type, uint8_t(k / 10), row.key < 100, {}, Caster());
        builder = isRect ? builder.Rect(1.0f, 1.0f, 0.0f) : builder.Circle(1.0f);
        EXPECT_EQ(LinkageEffectSystem::TemplateKey(builder.FixedTime(5.0f).eventData), row.key) << row.path;
        Request(builder);
    }
    // The first step turns the requests into entities and the second turns those into domains. The
    // fixed life of 5 keeps them alive for the count.
    Step(0.1f, 2);
    EXPECT_EQ(Count<LinkageDomainData>(), 22);
    EXPECT_EQ(Count<SpawnDomainEvent>(), 0);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
}

// Follows one request at a time through its frames, then compares the finished domain with the
// event data still held by the builder.
TEST_P(LinkageEffectSystemTest, ARequestIsAnEntityInTheNextFrameAndADomainInTheOneAfter) {
    const Entity followed = Unit<FriendForcesTag>({5.0f, 5.0f});
    struct Case {
        const char* name;
        DomainBuilder builder;
        float4 scaleOffset;
        float alpha;
        bool isFriend;
        bool follows;
    };
    // The expected scale follows the shape: a circle uses its radius as it is, so 2 gives 2 by 2,
    // while a rectangle's arguments are doubled, so 1 by 2 gives 2 by 4. The enemy domain is drawn
    // at alpha 0.6, the friendly ones at 1.
    const Case cases[] = {
        {"enemy water ring",
         DomainBuilder::Create(EDomainType::Ring, 1, false, {1.0f, 2.0f}, Caster()).Circle(2.0f),
         {2.0f, 2.0f, 0.0f, 0.0f},
         0.6f,
         false,
         false},
        {"player fire rectangle",
         DomainBuilder::Create(EDomainType::Area, 2, true, {-3.0f, 0.5f}, Caster()).Rect(1.0f, 2.0f, 30.0f),
         {2.0f, 4.0f, 0.0f, 0.0f},
         1.0f,
         true,
         false},
        {"following dark magic",
         DomainBuilder::Create(EDomainType::Magic, 5, true, {0.0f, 0.0f}, Caster())
             .Circle(1.0f)
             .Follow(followed),
         {1.0f, 1.0f, 0.0f, 0.0f},
         1.0f,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const, so a copy of its builder takes the fixed time. Without a fixed life
        // or a dependency the domain would end in its first tick.
        const DomainBuilder builder = DomainBuilder(c.builder).FixedTime(5.0f);
        Request(builder);
        EXPECT_EQ(Count<SpawnDomainEvent>(), 0);  // frame N
        Step();
        EXPECT_EQ(Count<SpawnDomainEvent>(), 1);  // N + 1
        EXPECT_EQ(Count<LinkageDomainData>(), 0);
        Step();
        EXPECT_EQ(Count<SpawnDomainEvent>(), 0);  // N + 2
        ASSERT_EQ(Count<LinkageDomainData>(), 1);
        const Entity domain = First<LinkageDomainData>();
        const SpawnDomainEvent& r = builder.eventData;
        const LinkageDomainData data = Em().GetComponent<LinkageDomainData>(domain);
        EXPECT_EQ(data.elementType, r.elementType);
        EXPECT_EQ(data.domainType, r.domainType);
        EXPECT_EQ(data.effectShape.float2Params, r.effectShape.float2Params);
        EXPECT_TRUE(data.isFixedTime);
        // The step that makes the domain also ages it, so 5.0 less one step of 0.1 leaves 4.9.
        EXPECT_FLOAT_EQ(data.duration, 4.9f);  // aged once already
        EXPECT_EQ(Em().GetComponent<PropertyComp>(domain).finalProperty.attackDamage, 8.0f);
        EXPECT_EQ(Em().GetComponent<Ecs::Translation>(domain).Value.xy(), r.point);
        EXPECT_EQ(Em().GetComponent<EulerAngle2D>(domain).Value, r.eulerAngle);
        EXPECT_EQ(Em().GetComponent<MaterialScaleOffset>(domain).Value, c.scaleOffset);
        EXPECT_EQ(Em().GetComponent<MaterialMulColor>(domain).Value, float4(1.0f, 1.0f, 1.0f, c.alpha));
        EXPECT_EQ(Em().HasComponent<FriendForcesTag>(domain), c.isFriend);
        EXPECT_EQ(Em().HasComponent<EnemyForcesTag>(domain), !c.isFriend);
        EXPECT_EQ(Em().HasComponent<FollowComp>(domain), c.follows);
        if (c.follows) {
            EXPECT_EQ(Em().GetComponent<FollowComp>(domain).entity, followed);
        }
        // The next case expects no domain after its first step, and First must find the new one,
        // so this one has to go.
        Em().DestroyEntity(domain);
    }
}

// Three requests with two distinct keys give two errors. The request entities are consumed as
// well, so an unmatched request is not retried each frame.
TEST_P(LinkageEffectSystemTest, ARequestWithoutATemplateIsDroppedAndLoggedOncePerKey) {
    Engine::LogCapture log;
    const DomainBuilder stormRing =
        DomainBuilder::Create(EDomainType::Ring, 3, false, {}, Caster()).Circle(1.0f);
    const DomainBuilder rectRing =
        DomainBuilder::Create(EDomainType::Ring, 1, true, {}, Caster()).Rect(1, 1, 0);
    // 132 is 100 for the enemy side, 30 for element 3 and 2 for Ring; 17 is 10 for element 1, 2
    // for Ring and 5 for the rectangle.
    EXPECT_EQ(LinkageEffectSystem::TemplateKey(stormRing.eventData), 132);
    EXPECT_EQ(LinkageEffectSystem::TemplateKey(rectRing.eventData), 17);
    Request(stormRing);
    Request(stormRing);
    Request(rectRing);
    Step(0.1f, 3);
    EXPECT_EQ(Count<SpawnDomainEvent>(), 0);
    EXPECT_EQ(Count<LinkageDomainData>(), 0);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
}

// At game speed 2 a step of 0.5 takes 1.0 off the life, so ten steps bring 10 to exactly 0. These
// values are exact in binary, which allows the plain equality checks. A life of 0 still counts as
// alive.
TEST_P(LinkageEffectSystemTest, AFixedLifeCountsScaledTimeAndEndsBelowZero) {
    BattleFlags::SetGameSpeed(2.0f);
    const Entity domain = Domain({}, true, 10.0f);
    Step(0.5f, 10);  // 5 s of frame time
    EXPECT_EQ(Em().GetComponent<LinkageDomainData>(domain).duration, 0.0f);
    Step(0.5f);  // below 0: ends, removed at the next playback
    EXPECT_EQ(Em().GetComponent<LinkageDomainData>(domain).duration, -1.0f);
    Step(0.5f);
    EXPECT_FALSE(Em().Exists(domain));
}

// The pause holds back the system but not the command buffer: the request still becomes an entity,
// which then waits unspent until play resumes.
TEST_P(LinkageEffectSystemTest, PausedFramesNeitherAgeNorSpawn) {
    const Entity domain = Domain({}, true, 1.0f);
    Request(DomainBuilder::Create(EDomainType::Area, 1, true, {}, Caster()).Circle(1.0f).FixedTime(1.0f));
    BattleFlags::SetGamePaused(true);
    Step(0.1f, 3);
    EXPECT_EQ(Em().GetComponent<LinkageDomainData>(domain).duration, 1.0f);
    EXPECT_EQ(Count<SpawnDomainEvent>(), 1);
    BattleFlags::SetGamePaused(false);
    // The first domain loses only 0.2 of its life of 1.0 here, so it is still there beside the new
    // one.
    Step(0.1f, 2);
    EXPECT_EQ(Count<SpawnDomainEvent>(), 0);
    EXPECT_EQ(Count<LinkageDomainData>(), 2);
}

// A domain without a fixed time lives as long as the entity it depends on has a Translation. The
// summon itself stays in the world; losing the component is enough.
TEST_P(LinkageEffectSystemTest, ADependentDomainEndsInTheFirstAgeingAfterItsEntityLostItsPosition) {
    const Entity summon = Unit<FriendForcesTag>({1.0f, 0.0f});
    const Entity kept = Domain({}, false, 0.0f, summon);
    const Entity alone = Domain({}, false, 0.0f);
    Step(0.1f, 2);
    EXPECT_TRUE(Em().Exists(kept));
    EXPECT_FALSE(Em().Exists(alone));  // no dependency: ends in its first tick
    Em().RemoveComponent<Ecs::Translation>(summon);
    // The domain ends during this step, but its removal is only recorded, so it is gone one step
    // later.
    Step();
    EXPECT_TRUE(Em().Exists(kept));
    Step();
    EXPECT_FALSE(Em().Exists(kept));
}

// The friend at 0.5 is spared by its side and the enemy at 8 by its distance, leaving the enemy at
// 1 as the one victim. The second pass shows that the effect appears even when nobody is hit.
TEST_P(LinkageEffectSystemTest, AnEndingDomainStrikesTheOtherSideOnceAndShowsItsEffect) {
    for (const bool withEnemies : {true, false}) {
        SCOPED_TRACE(withEnemies ? "enemies near" : "no enemy");
        const Entity friendUnit = Unit<FriendForcesTag>({0.5f, 0.0f});
        const Entity enemy = withEnemies ? Unit<EnemyForcesTag>({1.0f, 0.0f}) : Entity{};
        const Entity farEnemy = withEnemies ? Unit<EnemyForcesTag>({8.0f, 0.0f}) : Entity{};
        // A life of 0.05 is shorter than one step, so the domain ends in the very next one.
        const Entity domain = Domain({}, true, 0.05f);
        // The 7 comes back as the source id in the damage event and the 33 as the id of the
        // spawned effect.
        Em().AddComponent(domain, DamageAfterDomainDestroyComp{7, EffectValue(1.0f, 0.0f, 0.0f), 33});
        Step();
        EXPECT_EQ(Life(friendUnit), 100.0f);
        if (withEnemies) {
            EXPECT_LT(Life(enemy), 100.0f);  // in place, at once
            EXPECT_EQ(Life(farEnemy), 100.0f);
        }
        // What the next frame's playback makes, before the hub consumes it.
        m_world->GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()->Playback();
        EXPECT_FALSE(Em().Exists(domain));
        ASSERT_EQ(Count<DamageEvent>(), withEnemies ? 1 : 0);
        if (withEnemies) {
            const DamageEvent event = Em().GetComponent<DamageEvent>(First<DamageEvent>());
            EXPECT_EQ(event.murder, domain);
            EXPECT_EQ(event.victim, enemy);
            // Life before the strike, although the unit's own life has already been lowered.
            EXPECT_EQ(event.rawLife, 100.0f);
            EXPECT_EQ(event.elementType, 2);
            EXPECT_TRUE(event.srcData.EqualTo(uint8_t(EFromType::Linkage), 7, 0));
        }
        ASSERT_EQ(Count<SpawnEffectEvent>(), 1);
        const Entity effect = First<SpawnEffectEvent>();
        EXPECT_EQ(Em().GetComponent<SpawnEffectEvent>(effect).id, 33);
        EXPECT_EQ(Em().GetComponent<SpawnEffectEvent>(effect).point, float2(0.0f, 0.0f));
        Em().DestroyEntity(effect);
        for (const Entity e : {friendUnit, enemy, farEnemy})
            if (!e.IsNull())
                Em().DestroyEntity(e);
        // Lets the leftover damage event be consumed, since the second pass expects to count none.
        Step();
    }
}

// With no active linkage both updaters stay untouched: the completed one is not removed and the
// running one's timer stays at 0. Once active, two steps of 0.25 bring the timer to 0.5.
TEST_P(LinkageEffectSystemTest, TheUpdaterTickRunsOnlyWithActiveLinkages) {
    // An updater whose id has no settings record is completed by the dispatcher, so id 1 needs one
    // to keep running. That id has no effect of its own, which leaves the timer to the tick alone.
    AddLinkageSetting(1);
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active ? "active table" : "empty table");
        // The entry stays in the table, so the pass with the empty table has to come first.
        if (active)
            m_gameState.Add(111, 1);
        const Ecs::Archetype& archetype = m_system->LinkageEffectUpdaterArchetype();
        const Entity done = Em().CreateEntity(archetype);
        LinkageEffectUpdateComp updater;
        updater.linkageId = 1;
        updater.isCompleted = true;
        Em().SetComponent(done, updater);
        updater.isCompleted = false;
        const Entity running = Em().CreateEntity(archetype);
        Em().SetComponent(running, updater);
        Step(0.25f, 2);
        EXPECT_EQ(Em().Exists(done), !active);
        EXPECT_EQ(Em().GetComponent<LinkageEffectUpdateComp>(running).timer, active ? 0.5f : 0.0f);
        Em().DestroyEntity(running);
        // In the active pass the system has already removed it.
        if (!active)
            Em().DestroyEntity(done);
    }
}

// Entering a battle takes one reference on the template's asset and leaving gives it back. The
// test's own asset pointer holds another, so the cache entry can still be read after the exit.
TEST_P(LinkageEffectSystemTest, TheTemplatesGiveTheirReferencesBackAtBattleExit) {
    const auto asset = TavrixResourceMgr::Load<Engine::WorldObject>(
        LinkageEffectSystem::s_domainTemplates[6].path, NsLib::ResMgr::ResourceCacheType::rctNone);
    ASSERT_TRUE(asset);
    const auto cache = NsLib::ResMgr::AssetCacheManager::Instance().FindOrgObjCache(asset.get());
    ASSERT_TRUE(cache);
    const int32_t held = cache->RefCount();
    m_system->OnExitGame();
    EXPECT_EQ(cache->RefCount(), held - 1);
    // Takes the reference again, which also leaves the system entered for the fixture's teardown.
    m_system->OnEnterGame(EGameMode::NormalMode);
    EXPECT_EQ(cache->RefCount(), held);
}

TEST_P(LinkageEffectSystemTest, ABattleResetDropsPendingRequests) {
    Request(DomainBuilder::Create(EDomainType::Area, 1, true, {}, Caster()).Circle(1.0f).FixedTime(5.0f));
    // A reset plays back the pending commands first.
    m_world->GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()->Playback();
    // Proves there is a request to drop; otherwise the zero counts below would say nothing about
    // the reset.
    ASSERT_EQ(Count<SpawnDomainEvent>(), 1);
    m_system->OnResetGame();
    Step(0.1f, 2);
    EXPECT_EQ(Count<SpawnDomainEvent>(), 0);
    EXPECT_EQ(Count<LinkageDomainData>(), 0);
}

}  // namespace

// Templates of a resource folder of the test's own: a Water Area without its property, a whole Fire Area
// and none of the other twenty.
TEST(LinkageEffectSystemTemplateTest, ATemplateLackingWhatADomainNeedsIsDroppedAtBattleEntry) {
    // This test has no fixture, so it registers the component kinds itself before the prefabs name
    // them by type.
    RegisterEntityDataKinds();
    Engine::Testing::TempFolder folder;
    const std::filesystem::path resources = folder.Path() / "res";
    std::filesystem::create_directories(resources / "Area" / "@circle");
    // Everything the two prefabs have in common. PropertyComp is left out here and added to the
    // Fire Area alone, so it is the only difference between them.
    const std::string parts = R"({"type": "CommonConverter", "addEntityStorageBuffer": true},
        {"type": "LinkageAreaTag"}, {"type": "LinkageDomainData"}, {"type": "EulerAngle2D"},
        {"type": "MaterialScaleOffset"}, {"type": "MaterialMulColor"})";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before any template is loaded.
    std::ofstream(resources / "Area" / "@circle" / "WaterArea.prefab")
        << R"({"name": "WaterArea", "components": [)" << parts << "]}";
    std::ofstream(resources / "Area" / "@circle" / "FireArea.prefab")
        << R"({"name": "FireArea", "components": [{"type": "PropertyComp"}, )" << parts << "]}";
    Engine::Settings settings = Engine::Testing::TestSettings(folder.Path());
    settings.resourcesPath = resources;
    Engine::Application app(settings);
    BattleFlags::SetInGame(true);
    {
        // The inner scope destroys the world before the flag is reset and the resource manager is
        // shut down.
        const auto world = DefaultWorld::Create(
            SystemList<AfterCoreSystemGroup, LinkageEffectSystemGroup, LinkageEffectSystem>{});
        auto* system = world->GetExistingSystem<LinkageEffectSystem>();
        Engine::LogCapture log;
        system->OnEnterGame(EGameMode::NormalMode);
        // Of the 22 templates, twenty have no file and one lacks its property, giving 21 errors;
        // only the Fire Area loads.
        EXPECT_EQ(log->Count(Engine::LogType::Error), 21u);
        EXPECT_TRUE(log->Contains("Area/@circle/WaterArea.prefab lacks PropertyComp"));
        EXPECT_FALSE(log->Contains("Area/@circle/FireArea.prefab"));
        Ecs::EntityManager& em = world->GetEntityManager();
        CreateEventEntity(em);
        Ecs::CommandBuffer ecb =
            world->GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()->CreateCommandBuffer();
        // Element 1 asks for the dropped Water Area and element 2 for the Fire Area, so one domain
        // is expected, with element 2.
        for (const uint8_t element : {uint8_t(1), uint8_t(2)})
            DomainBuilder::Create(EDomainType::Area, element, true, {}, Caster())
                .Circle(1.0f)
                .FixedTime(5.0f)
                .Build(ecb);
        // Lets go of this handle to the buffer before the update that plays it back.
        ecb = {};
        world->Update(0.1f);
        world->Update(0.1f);
        const Ecs::Query domains = em.CreateQuery(Ecs::QueryDesc().All<LinkageDomainData>());
        ASSERT_EQ(domains.Count(), 1);
        EXPECT_EQ(em.GetComponent<LinkageDomainData>(domains.FirstEntity()).elementType, 2);
        // Gives the template references back while the world and the application still exist.
        system->OnExitGame();
    }
    BattleFlags::SetInGame(false);
    NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
}
